/*
 * Checks pointer collections and their sorted string variant: inserting, growing, indexing,
 * iterating, freeing and the stream form. The plain-collection tests store small integers cast to
 * pointers, so items can be compared by value and nothing is allocated for them. The string tests
 * store heap copies, which pass to the collection when an insert succeeds and stay with the caller
 * when it returns -1. The stream tests build records by hand and compare them with what is
 * written, or feed them to a reader and look at the collection that comes back.
 */
#include <valdemo/objects/collection.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "support/stream_bytes.h"
#include "support/string_list.h"

using namespace valdemo;
using namespace valdemo::stream_bytes;

namespace {

void* tok(std::intptr_t v) {
    return reinterpret_cast<void*>(v);
}

std::vector<std::string> strings(TNSCollection& c) {
    std::vector<std::string> out;
    for (ccIndex i = 0; i < c.getCount(); ++i) out.emplace_back(static_cast<char*>(c.at(i)));
    return out;
}

std::vector<std::intptr_t> tokens(TNSCollection& c) {
    std::vector<std::intptr_t> out;
    for (ccIndex i = 0; i < c.getCount(); ++i)
        out.push_back(reinterpret_cast<std::intptr_t>(c.at(i)));
    return out;
}

// Records what it frees; frees in its own destructor as an owning collection must.
class TCounting : public TNSCollection {
  public:
    TCounting(std::vector<void*>& freed) : TNSCollection(4, 4), freed_(freed) {}
    // Freeing has to happen here: once the base destructor runs, the object is no longer a
    // TCounting and a virtual call would not reach this class's freeItem.
    ~TCounting() override {
        if (shouldDelete) freeAll();
    }

  private:
    void freeItem(void* item) override { freed_.push_back(item); }
    std::vector<void*>& freed_;
};

TEST(StringCollection, SortsByUnsignedBytesAndRefusesDuplicates) {
    TStringCollection c(4, 4);
    // The string starting with \x80 tests the byte order: unsigned, 0x80 is 128 and sorts after
    // 'P' (80), where a signed comparison would put it at the front.
    for (const char* s : {"8086", "Pentium", "80186", "\x80x", "Intel386", "", "8088", "Intel286"})
        ASSERT_GE(c.insert(heapCopy(s)), 0) << s;
    EXPECT_EQ(strings(c), (std::vector<std::string>{"", "80186", "8086", "8088", "Intel286",
                                                    "Intel386", "Pentium", "\x80x"}));

    char* again = heapCopy("8086");
    EXPECT_EQ(c.insert(again), -1);  // stays ours
    EXPECT_EQ(c.getCount(), 8);
    EXPECT_EQ(c.indexOf(again), 2);  // found by key
    // A failed search still sets at, to the place where the key would go: "8087" falls between
    // "8086" at 2 and "8088" at 3, so 3.
    ccIndex at = -1;
    EXPECT_FALSE(c.search(const_cast<char*>("8087"), at));
    EXPECT_EQ(at, 3);
    EXPECT_TRUE(c.search(const_cast<char*>("Pentium"), at));
    EXPECT_EQ(at, 6);

    // free() by an equal key frees the collection's own copy, never the argument.
    c.free(again);
    EXPECT_EQ(c.getCount(), 7);
    EXPECT_EQ(c.indexOf(again), -1);
    // The collection freed its own "8086" above, so this separate copy is still valid and has to
    // be deleted here.
    delete[] again;

    EXPECT_EQ(c.insert(nullptr), -1);
    EXPECT_EQ(c.getCount(), 7);
}

TEST(StringCollection, DuplicatesKeepInsertionOrderAndIdentity) {
    TStringCollection c(2, 2);
    c.duplicates = true;
    char* b1 = heapCopy("b");
    char* b2 = heapCopy("b");
    char* a = heapCopy("a");
    // Inserting b, b, a returns 0, 1, 0: the second b goes after its equal, and a then moves both
    // up by one, to 1 and 2.
    ASSERT_EQ(c.insert(b1), 0);
    ASSERT_EQ(c.insert(b2), 1);
    ASSERT_EQ(c.insert(a), 0);
    EXPECT_EQ(c.at(1), b1);
    EXPECT_EQ(c.at(2), b2);
    // Both b items compare equal, so indexOf has to go by pointer to return 2 for the second one
    // rather than 1.
    EXPECT_EQ(c.indexOf(b2), 2);
    char* other = heapCopy("b");
    EXPECT_EQ(c.indexOf(other), -1);  // equal key, but not an item of the collection
    delete[] other;
}

TEST(Collection, GrowsByDeltaUpToTheMaximum) {
    TNSCollection c(2, 3);
    c.shouldDelete = false;
    std::vector<ccIndex> limits;
    // The limit rises by the delta of 3 when an insert finds the array full: the third insert
    // takes 2 to 5 and the sixth takes 5 to 8.
    for (int i = 0; i < 7; ++i) {
        ASSERT_EQ(c.insert(tok(i + 1)), i);
        limits.push_back(c.getLimit());
    }
    EXPECT_EQ(limits, (std::vector<ccIndex>{2, 2, 5, 5, 5, 8, 8}));

    TNSCollection fixed(2, 0);
    EXPECT_EQ(fixed.insert(tok(1)), 0);
    EXPECT_EQ(fixed.insert(tok(2)), 1);
    EXPECT_EQ(fixed.insert(tok(3)), -1);
    EXPECT_FALSE(fixed.atInsert(0, tok(3)));
    EXPECT_EQ(tokens(fixed), (std::vector<std::intptr_t>{1, 2}));

    // Starts with no room and grows in steps of 1000; the final limit must be exactly
    // maxCollectionSize, even if a whole step would pass it.
    TNSCollection big(0, 1000);
    for (int i = 0; i < maxCollectionSize; ++i) ASSERT_EQ(big.insert(tok(i)), i);
    EXPECT_EQ(big.insert(tok(1)), -1);
    EXPECT_EQ(big.getCount(), maxCollectionSize);
    EXPECT_EQ(big.getLimit(), maxCollectionSize);

    // setLimit stays within [count, maxCollectionSize].
    TNSCollection s(10, 0);
    s.insert(tok(1));
    s.insert(tok(2));
    s.setLimit(1);
    EXPECT_EQ(s.getLimit(), 2);
    s.setLimit(maxCollectionSize * 4);
    EXPECT_EQ(s.getLimit(), maxCollectionSize);
    EXPECT_EQ(tokens(s), (std::vector<std::intptr_t>{1, 2}));
}

TEST(Collection, IndexedAccessIgnoresBadIndices) {
    TNSCollection c(4, 4);
    for (int i = 1; i <= 3; ++i) c.insert(tok(i));
    EXPECT_EQ(c.at(-1), nullptr);
    EXPECT_EQ(c.at(3), nullptr);
    // An index equal to the count is valid for atInsert, where it appends, but not for at, atPut
    // or atRemove; with three items 3 would be accepted here and 4 is not.
    EXPECT_FALSE(c.atInsert(-1, tok(9)));
    EXPECT_FALSE(c.atInsert(4, tok(9)));
    c.atPut(3, tok(9));
    c.atRemove(3);
    c.atRemove(-1);
    c.atFree(7);
    EXPECT_EQ(tokens(c), (std::vector<std::intptr_t>{1, 2, 3}));

    // Step by step: 1 2 3 becomes 0 1 2 3, then 0 1 2 3 4, and atPut replaces the 2 with 7 without
    // moving anything.
    EXPECT_TRUE(c.atInsert(0, tok(0)));
    EXPECT_TRUE(c.atInsert(4, tok(4)));
    c.atPut(2, tok(7));
    EXPECT_EQ(tokens(c), (std::vector<std::intptr_t>{0, 1, 7, 3, 4}));
    EXPECT_EQ(c.indexOf(tok(3)), 3);
    EXPECT_EQ(c.indexOf(tok(2)), -1);
    c.atRemove(0);
    c.remove(tok(3));
    c.remove(tok(42));
    EXPECT_EQ(tokens(c), (std::vector<std::intptr_t>{1, 7, 4}));

    // Leaves 1, null, 4, null, 5, from which pack drops the nulls and keeps the order of the rest.
    c.atPut(1, nullptr);
    c.insert(nullptr);
    c.insert(tok(5));
    c.pack();
    EXPECT_EQ(tokens(c), (std::vector<std::intptr_t>{1, 4, 5}));
    c.removeAll();
    EXPECT_EQ(c.getCount(), 0);
}

TEST(Collection, IterationVisitsInOrder) {
    TNSCollection c(8, 8);
    for (int i = 1; i <= 6; ++i) c.insert(tok(i));
    auto above = [](void* item, void* arg) {
        return reinterpret_cast<std::intptr_t>(item) > *static_cast<std::intptr_t*>(arg);
    };
    auto even = [](void* item, void*) { return reinterpret_cast<std::intptr_t>(item) % 2 == 0; };
    std::intptr_t bound = 3;
    EXPECT_EQ(c.firstThat(above, &bound), tok(4));
    EXPECT_EQ(c.lastThat(even, nullptr), tok(6));
    EXPECT_EQ(c.firstThat(even, nullptr), tok(2));
    bound = 6;
    EXPECT_EQ(c.firstThat(above, &bound), nullptr);
    EXPECT_EQ(c.lastThat(above, &bound), nullptr);

    std::vector<std::intptr_t> seen;
    c.forEach(
        [](void* item, void* arg) {
            static_cast<std::vector<std::intptr_t>*>(arg)->push_back(
                reinterpret_cast<std::intptr_t>(item));
        },
        &seen);
    EXPECT_EQ(seen, (std::vector<std::intptr_t>{1, 2, 3, 4, 5, 6}));
}

TEST(Collection, FreeingFollowsOwnership) {
    enum class End { destroy, deleteIt, atFree, freeOne, freeMissing, freeAll, notOwnedDestroy };
    struct Case {
        const char* what;
        End end;
        std::vector<std::intptr_t> freed;
    } cases[] = {
        {"TObject::destroy frees all", End::destroy, {1, 2, 3}},
        {"delete frees all", End::deleteIt, {1, 2, 3}},
        {"atFree frees one", End::atFree, {2}},
        {"free frees the item", End::freeOne, {3}},
        {"free of a stranger frees nothing", End::freeMissing, {}},
        {"freeAll frees all", End::freeAll, {1, 2, 3}},
        {"without shouldDelete nothing", End::notOwnedDestroy, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        std::vector<void*> freed;
        // On the heap because some cases end the object through destroy or delete; those set c to
        // null so the checks below skip it.
        auto* c = new TCounting(freed);
        for (int i = 1; i <= 3; ++i) c->insert(tok(i));
        switch (k.end) {
            case End::destroy:
                TObject::destroy(c);
                c = nullptr;
                break;
            case End::deleteIt:
                delete c;
                c = nullptr;
                break;
            case End::atFree:
                c->atFree(1);
                break;
            case End::freeOne:
                c->free(tok(3));
                break;
            case End::freeMissing:
                c->free(tok(9));
                break;
            case End::freeAll:
                c->freeAll();
                break;
            case End::notOwnedDestroy:
                c->shouldDelete = false;
                TObject::destroy(c);
                c = nullptr;
                break;
        }
        std::vector<std::intptr_t> got;
        for (void* p : freed) got.push_back(reinterpret_cast<std::intptr_t>(p));
        EXPECT_EQ(got, k.freed);
        if (c != nullptr) {
            // The count must drop by the number freed, so a freed item does not stay in the
            // collection.
            EXPECT_EQ(c->getCount(), 3 - static_cast<ccIndex>(k.freed.size()));
            c->shouldDelete = false;
            delete c;
        }
    }
}

// ---- stream form ----

// A string collection's record: count, limit, delta, then the items.
Bytes record(ushort count, ushort limit, ushort delta, const Bytes& items) {
    // The qualifier reaches the two-argument helper that adds the class name and framing; the same
    // name in this namespace hides it from ordinary lookup.
    return stream_bytes::record("TStringCollection",
                                word(count) + word(limit) + word(delta) + items);
}

TEST(StringCollectionStream, WritesCountLimitDeltaThenStrings) {
    TStringCollection c(3, 5);
    c.insert(heapCopy("b"));
    c.insert(heapCopy("a"));
    opstream os;
    os.writeObject(&c);
    ASSERT_TRUE(os.good());
    EXPECT_EQ(os.bytes(), record(2, 3, 5, str("a") + str("b")));

    ipstream is(os.bytes().data(), os.bytes().size());
    auto* back = is.readOwned<TStringCollection>();
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(is.good());
    EXPECT_EQ(strings(*back), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(back->getLimit(), 3);
    TObject::destroy(back);
}

TEST(StringCollectionStream, ReadingSortsAndDropsNullsAndDuplicates) {
    // The count of 5 covers the null string (the byte 255) and the second z; dropping both leaves
    // three items and does not fail the stream.
    const Bytes bytes = record(5, 5, 0, str("z") + Bytes{255} + str("m") + str("z") + str("a"));
    ipstream is(bytes.data(), bytes.size());
    auto* c = is.readOwned<TStringCollection>();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(is.good());
    EXPECT_EQ(strings(*c), (std::vector<std::string>{"a", "m", "z"}));
    delete c;  // the destructor alone frees the strings
}

TEST(StringCollectionStream, RefusesInconsistentHeaders) {
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"count beyond the maximum", record(maxCollectionSize + 1, maxCollectionSize + 1, 0, {})},
        {"limit beyond the maximum", record(0, maxCollectionSize + 1, 0, {})},
        {"delta beyond the maximum", record(0, 0, maxCollectionSize + 1, {})},
        {"limit below count", record(2, 1, 0, str("a") + str("b"))},
        {"count beyond the bytes left", record(1000, 1000, 0, str("a"))},
        {"count beyond the items", record(3, 3, 0, str("a") + str("b"))},
        {"item longer than the input", record(1, 1, 0, Bytes{100, 'a'})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // With a count of 3 and two strings, the third read meets the closing ']' (0x5D) as a
        // length of 93 with nothing after it.
        ipstream is(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(is.readOwned<TStringCollection>(), nullptr);
        EXPECT_TRUE(is.fail());
    }
}

}  // namespace
