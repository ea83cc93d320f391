/*
 * Drives the object streams from both sides: objects written to bytes, and bytes, valid or
 * damaged, read back into objects. Small classes defined here are registered by static objects
 * before the tests run, and reading finds their builders by the class name in the record. Written
 * objects are numbered from 0 in the order they start, so a second mention becomes a
 * back-reference to that number. Expected bytes come from helpers that mirror the classes' write
 * methods. The test classes count live instances in one global, which the fixture compares with
 * zero after a test.
 */
#include <valdemo/objects/stream.h>

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include <valdemo/objects/collection.h>
#include <valdemo/objects/object.h>
#include "support/stream_bytes.h"
#include "support/string_list.h"

using namespace valdemo;
using namespace valdemo::stream_bytes;

namespace {

// Live instances of the test classes below: every test must end with none left.
int gLive = 0;

class TItem : public TObject, public TStreamable {
  public:
    TItem() { ++gLive; }
    ~TItem() override {
        delete[] label;
        --gLive;
    }
    // The fields carry no tags, so read must take them in exactly this order.
    void write(opstream& os) override {
        os.writeWord(word);
        os.writeLong(value);
        os.writeDouble(real);
        os.writeString(label);
    }
    // Replaces label without freeing an old one, so it expects a freshly built object; returning
    // this accepts the record, and null refuses it.
    void* read(ipstream& is) override {
        word = is.readWord();
        value = is.readLong();
        real = is.readDouble();
        label = is.readString();
        return this;
    }
    const char* streamableName() const override { return "TTestItem"; }
    static TStreamable* build() { return new (std::nothrow) TItem; }

    ushort word = 0;
    std::uint32_t value = 0;
    double real = 0;
    char* label = nullptr;
};

// Owns one item and refers to another object of the stream without owning it.
class TBox : public TItem {
  public:
    // ref is left alone: it may point at the item just destroyed or at this very box, and
    // destroying it would free the object twice.
    ~TBox() override { TObject::destroy(owned); }
    void write(opstream& os) override {
        TItem::write(os);
        // owned goes before ref, so a ref to the same item is written as a back-reference to an
        // object already in the stream. In the other order the full record would land in ref, and
        // the reader, whose readOwned takes new objects and whose readRef takes back-references,
        // would refuse it.
        os.writeObject(owned);
        os.writeObject(ref);
    }
    void* read(ipstream& is) override {
        TItem::read(is);
        owned = is.readOwned<TItem>();
        ref = is.readRef<TItem>();
        return this;
    }
    const char* streamableName() const override { return "TTestBox"; }
    static TStreamable* build() { return new (std::nothrow) TBox; }

    TItem* owned = nullptr;
    TItem* ref = nullptr;
};

// Reads its fields, then refuses the record.
class TRefuser : public TItem {
  public:
    // By the time it refuses, the object already owns a label, so the reader must destroy the
    // object and not merely drop it.
    void* read(ipstream& is) override {
        TItem::read(is);
        return nullptr;
    }
    const char* streamableName() const override { return "TTestRefuser"; }
    static TStreamable* build() { return new (std::nothrow) TRefuser; }
};

// Puts the TStreamable part of the classes below at a non-zero offset.
struct Padding {
    virtual ~Padding() = default;
    long pad[3] = {1, 2, 3};
};

// Streamable but not a TObject: destroyed with delete.
class TPlain : public Padding, public TStreamable {
  public:
    TPlain() { ++gLive; }
    ~TPlain() override { --gLive; }
    void write(opstream& os) override { os.writeWord(tag); }
    void* read(ipstream& is) override {
        tag = is.readWord();
        return this;
    }
    const char* streamableName() const override { return "TTestPlain"; }
    static TStreamable* build() { return new (std::nothrow) TPlain; }

    ushort tag = 0;
};

// Registered below with a wrong adjustment.
class TSkewed : public TPlain {
  public:
    const char* streamableName() const override { return "TTestSkewed"; }
    static TStreamable* build() { return new (std::nothrow) TSkewed; }
};

// Registered below under a name its objects do not report.
class TMisnamed : public TItem {
  public:
    static TStreamable* build() { return new (std::nothrow) TMisnamed; }
};

// Objects in one source file are constructed in the order of their definitions, which fixes the
// registry order that the first test checks and makes RItem precede RItemAgain.
const TStreamableClass RItem("TTestItem", TItem::build, streamableDelta<TItem>());
const TStreamableClass RBox("TTestBox", TBox::build, streamableDelta<TBox>());
const TStreamableClass RRefuser("TTestRefuser", TRefuser::build, streamableDelta<TRefuser>());
const TStreamableClass RPlain("TTestPlain", TPlain::build, streamableDelta<TPlain>());
// TSkewed inherits the non-zero offset of TPlain, so an adjustment of 0 contradicts its objects.
const TStreamableClass RSkewed("TTestSkewed", TSkewed::build, 0);
const TStreamableClass RMisnamed("TTestMisnamed", TMisnamed::build, streamableDelta<TMisnamed>());
const TStreamableClass RNoBuild("TTestNoBuild", nullptr, 0);
const TStreamableClass RItemAgain("TTestItem", TPlain::build, streamableDelta<TPlain>());

// ---- the test classes' records ----

const Bytes kNullRef{0};
Bytes backRef(ushort index) {
    // Tag 1, then the object's number as a little-endian word: backRef(2) is the bytes 1, 2, 0.
    return Bytes{1} + word(index);
}
// TItem fields: word 7, long 9, double 0.0, label "x".
Bytes itemFields() {
    // 16 bytes: 2 for the word, 4 for the long, 8 for the double and 2 for the string, its length
    // and one character.
    return word(7) + lng(9) + Bytes(8, 0) + str("x");
}
Bytes item() {
    return record("TTestItem", itemFields());
}
Bytes box(const Bytes& owned, const Bytes& ref) {
    // Same order as TBox::write. The box takes the next free number first, then its owned item, so
    // in a lone box they are 0 and 1.
    return record("TTestBox", itemFields() + owned + ref);
}

Bytes written(const TStreamable* obj) {
    opstream os;
    os.writeObject(obj);
    EXPECT_TRUE(os.good());
    return os.bytes();
}

class StreamTest : public ::testing::Test {
  protected:
    // Runs after the locals of the test body are gone. The counter is not reset, so an imbalance
    // in one test also fails the ones after it.
    void TearDown() override { EXPECT_EQ(gLive, 0) << "test objects leaked or freed twice"; }
};

// ---- registration ----

TEST_F(StreamTest, RegistryKeepsCreationOrderAndFindsTheFirstOfAName) {
    std::vector<const TStreamableClass*> ours;
    for (std::size_t i = 0; i < TStreamableClass::count(); ++i) {
        const TStreamableClass* c = TStreamableClass::at(i);
        ASSERT_NE(c, nullptr);
        if (c == &RItem || c == &RBox || c == &RRefuser || c == &RPlain || c == &RItemAgain)
            ours.push_back(c);
    }
    EXPECT_EQ(ours, (std::vector<const TStreamableClass*>{&RItem, &RBox, &RRefuser, &RPlain,
                                                          &RItemAgain}));
    EXPECT_EQ(TStreamableClass::at(TStreamableClass::count()), nullptr);
    EXPECT_EQ(TStreamableClass::lookup("TTestItem"), &RItem);
    EXPECT_EQ(TStreamableClass::lookup("TTestBox"), &RBox);
    EXPECT_NE(TStreamableClass::lookup("TStringCollection"), nullptr);
    EXPECT_EQ(TStreamableClass::lookup("TTestIte"), nullptr);
    EXPECT_EQ(TStreamableClass::lookup(""), nullptr);
    EXPECT_EQ(TStreamableClass::lookup(nullptr), nullptr);
}

TEST_F(StreamTest, DeltaIsTheOffsetOfTheStreamablePart) {
    {
        TPlain plain;
        auto* self = reinterpret_cast<unsigned char*>(&plain);
        auto* part = reinterpret_cast<unsigned char*>(static_cast<TStreamable*>(&plain));
        EXPECT_EQ(streamableDelta<TPlain>(), part - self);
        EXPECT_GT(streamableDelta<TPlain>(), 0);
    }
    {
        TBox b;
        auto* self = reinterpret_cast<unsigned char*>(&b);
        auto* part = reinterpret_cast<unsigned char*>(static_cast<TStreamable*>(&b));
        EXPECT_EQ(streamableDelta<TBox>(), part - self);
    }
}

// ---- scalars and strings ----

TEST_F(StreamTest, ScalarsAreLittleEndian) {
    opstream os;
    os.writeByte(0xAB);
    os.writeWord(0x1234);
    os.writeLong(0x89ABCDEFu);
    os << static_cast<short>(-2) << static_cast<std::int32_t>(-3);
    os.writeDouble(1.0);
    os.writeDouble(-2.5);
    // The negative numbers are two's complement: -2 is 0xFFFE, stored FE FF, and -3 is 0xFFFFFFFD.
    // The doubles are IEEE 754 with the low byte first: 1.0 is 0x3FF0000000000000 and -2.5 is
    // 0xC004000000000000.
    const Bytes expected = Bytes{0xAB} + word(0x1234) + lng(0x89ABCDEFu) + Bytes{0xFE, 0xFF} +
                           Bytes{0xFD, 0xFF, 0xFF, 0xFF} + Bytes{0, 0, 0, 0, 0, 0, 0xF0, 0x3F} +
                           Bytes{0, 0, 0, 0, 0, 0, 0x04, 0xC0};
    ASSERT_EQ(os.bytes(), expected);

    ipstream is(expected.data(), expected.size());
    EXPECT_EQ(is.readByte(), 0xAB);
    EXPECT_EQ(is.readWord(), 0x1234);
    EXPECT_EQ(is.readLong(), 0x89ABCDEFu);
    short s = 0;
    std::int32_t l = 0;
    is >> s >> l;
    EXPECT_EQ(s, -2);
    EXPECT_EQ(l, -3);
    EXPECT_EQ(is.readDouble(), 1.0);
    EXPECT_EQ(is.readDouble(), -2.5);
    EXPECT_TRUE(is.good());
    EXPECT_EQ(is.remaining(), 0u);
}

TEST_F(StreamTest, StringsRoundTripWithinTheirLimit) {
    // The length is one byte and 255 marks the null string, so 254 is the longest that fits. A
    // longer string is cut there: of 300 characters the 254 b's stay and the 46 c's are lost.
    const std::string s254(254, 'a');
    const std::string s300 = std::string(254, 'b') + std::string(46, 'c');
    struct Case {
        const char* in;
        Bytes bytes;
        const char* out;  // null: the null string
    } cases[] = {
        {nullptr, {255}, nullptr},
        {"", {0}, ""},
        {"abc", str("abc"), "abc"},
        {s254.c_str(), str(s254), s254.c_str()},
        {s300.c_str(), str(std::string(254, 'b')), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in == nullptr ? std::string("null") : std::to_string(std::strlen(c.in)));
        opstream os;
        os.writeString(c.in);
        ASSERT_EQ(os.bytes(), c.bytes);
        ipstream is(c.bytes.data(), c.bytes.size());
        char* back = is.readString();
        EXPECT_TRUE(is.good());
        if (c.in == nullptr) {
            EXPECT_EQ(back, nullptr);
        } else {
            ASSERT_NE(back, nullptr);
            EXPECT_EQ(std::string(back), c.out != nullptr ? c.out : std::string(254, 'b'));
        }
        delete[] back;
    }
}

TEST_F(StreamTest, StringIntoBufferIsCutAndTheRestSkipped) {
    const Bytes bytes = str("hello") + Bytes{255} + Bytes{0x42};
    ipstream is(bytes.data(), bytes.size());
    char buf[4] = {'z', 'z', 'z', 'z'};
    // The buffer takes three characters and the terminator. The unread "lo" is consumed as well,
    // otherwise the next read would take 'l' for a length.
    EXPECT_EQ(is.readString(buf, sizeof buf), buf);
    EXPECT_STREQ(buf, "hel");
    EXPECT_EQ(is.readString(buf, sizeof buf), nullptr);  // the null string
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(is.readByte(), 0x42);
    EXPECT_TRUE(is.good());
    EXPECT_EQ(is.readString(buf, 0), nullptr);
    EXPECT_TRUE(is.fail());
}

// ---- object framing ----

TEST_F(StreamTest, KnownObjectHasExactFraming) {
    TItem it;
    it.word = 0x0102;
    it.value = 0x03040506;
    it.real = 0.5;
    it.label = heapCopy("ab");
    opstream os;
    os.writeObject(&it);
    os.writeObject(nullptr);
    os.writeObject(&it);
    // The object is 30 bytes: tag 2, '[' (0x5B), the name with its length 9, the fields 2 + 4 + 8
    // + 3, and ']' (0x5D). Null is the single byte 0, and the second mention of the object is a
    // back-reference to number 0.
    const Bytes expected =
        Bytes{0x02, 0x5B, 9,    'T', 'T', 'e', 's', 't', 'I', 't',  'e',  'm', 0x02, 0x01, 0x06,
              0x05, 0x04, 0x03, 0,   0,   0,   0,   0,   0,   0xE0, 0x3F, 2,   'a',  'b',  0x5D} +
        Bytes{0x00} + Bytes{0x01, 0x00, 0x00};
    EXPECT_EQ(os.bytes(), expected);
    EXPECT_TRUE(os.good());
}

TEST_F(StreamTest, UnregisteredObjectFailsTheWriter) {
    struct TUnknown : TPlain {
        const char* streamableName() const override { return "TTestUnknown"; }
    } u;
    opstream os;
    os.writeObject(&u);
    // The failure must leave no partial record, and the failed writer ignores the next write, so
    // the output stays empty.
    EXPECT_TRUE(os.fail());
    os.writeByte(1);
    EXPECT_TRUE(os.bytes().empty());
}

TEST_F(StreamTest, ObjectsRoundTripWithBackReferences) {
    // A box owning an item and referring to it, then a box referring to itself, then the first
    // box again, then a non-TObject whose streamable part is not at its start.
    auto* inner = new TItem;
    inner->word = 11;
    inner->label = heapCopy("inn");
    TBox first;
    first.word = 1;
    first.value = 0xFFFFFFFFu;
    first.real = -0.125;
    first.owned = inner;
    first.ref = inner;
    TBox self;
    self.ref = &self;
    TPlain plain;
    plain.tag = 0xBEEF;

    opstream os;
    // The numbers given are first 0, inner 1, self 2 and plain 3, so first.ref is written as 1,
    // self.ref as 2 and the second first as 0.
    os << &first << &self << &first << &plain;
    ASSERT_TRUE(os.good());

    ipstream is(os.bytes().data(), os.bytes().size());
    auto* a = is.readOwned<TBox>();
    auto* b = is.readOwned<TBox>();
    // readObject accepts a back-reference, which readOwned would refuse. The result is the same
    // object as a, so it is not destroyed separately.
    TStreamable* again = is.readObject();
    auto* p = is.readOwned<TPlain>();
    ASSERT_TRUE(is.good());
    EXPECT_EQ(is.remaining(), 0u);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(p, nullptr);

    EXPECT_EQ(a->word, 1);
    EXPECT_EQ(a->value, 0xFFFFFFFFu);
    EXPECT_EQ(a->real, -0.125);
    EXPECT_EQ(a->label, nullptr);
    ASSERT_NE(a->owned, nullptr);
    EXPECT_EQ(a->owned->word, 11);
    EXPECT_STREQ(a->owned->label, "inn");
    EXPECT_EQ(dynamic_cast<TBox*>(a->owned), nullptr);  // read back as the class it was written as
    EXPECT_EQ(a->ref, a->owned);
    EXPECT_EQ(b->owned, nullptr);
    // A box can refer to itself because it gets its number before its fields are read.
    EXPECT_EQ(b->ref, b);
    EXPECT_EQ(again, static_cast<TStreamable*>(a));
    EXPECT_EQ(p->tag, 0xBEEF);

    TObject::destroy(a);
    TObject::destroy(b);
    destroyStreamable(p);
}

TEST_F(StreamTest, BackReferenceIndicesStopAtSixteenBits) {
    // One object more than can be numbered: the last valid number is 0xFFFF, so the limit is 65536
    // objects.
    std::vector<TPlain> objs(opstream::kMaxObjects + 1);
    opstream os;
    for (std::size_t i = 0; i < opstream::kMaxObjects; ++i) os.writeObject(&objs[i]);
    os.writeObject(&objs[opstream::kMaxObjects - 1]);
    ASSERT_TRUE(os.good());
    const Bytes tail(os.bytes().end() - 3, os.bytes().end());
    EXPECT_EQ(tail, backRef(0xFFFF));

    ipstream is(os.bytes().data(), os.bytes().size());
    std::vector<TStreamable*> back;
    for (std::size_t i = 0; i < opstream::kMaxObjects; ++i) back.push_back(is.readOwned<TPlain>());
    EXPECT_EQ(is.readObject(), back.back());
    EXPECT_TRUE(is.good());
    for (TStreamable* s : back) destroyStreamable(s);

    // One object more cannot be numbered: the writer fails rather than wrap the index.
    os.writeObject(&objs[opstream::kMaxObjects]);
    EXPECT_TRUE(os.fail());
}

// ---- hostile input ----

struct Hostile {
    const char* what;
    Bytes bytes;
};

// Each input holds one object record that must be refused, leaving nothing alive.
TEST_F(StreamTest, HostileRecordsFailCleanly) {
    // A lone box is number 0 and its owned item 1, so backRef(2) points at nothing. An owned
    // back-reference is refused because it would give an object a second owner, or make a box own
    // itself. A ref must be a back-reference or null, and its target must be of the asked class:
    // where a TPlain record comes first, number 0 is that TPlain and not a TItem.
    const Hostile cases[] = {
        {"empty input", {}},
        {"tag beyond 2", {3}},
        {"no '['", Bytes{2, '('} + str("TTestItem") + itemFields() + Bytes{']'}},
        {"unknown class", record("TTestNope", {})},
        {"null class name", Bytes{2, '[', 255, ']'}},
        {"name longer than the input", Bytes{2, '[', 40, 'T', 'I'}},
        {"registered without a builder", record("TTestNoBuild", {})},
        {"wrong adjustment", record("TTestSkewed", word(1))},
        {"builder of another class", record("TTestMisnamed", itemFields())},
        {"missing ']'", Bytes{2, '['} + str("TTestItem") + itemFields() + Bytes{'x'}},
        {"truncated field", record("TTestItem", word(7) + Bytes{9, 0})},
        {"oversized string field", Bytes{2, '['} + str("TTestItem") + word(7) + lng(9) +
                                       Bytes(8, 0) + Bytes{200, 'a', 'b', 'c'}},
        {"read refuses", record("TTestRefuser", itemFields())},
        {"back-reference at the top", backRef(0)},
        {"back-reference out of range", box(item(), backRef(2))},
        {"owned back-reference to itself", box(backRef(0), kNullRef)},
        {"owned back-reference to a sibling", box(item(), kNullRef) + box(backRef(1), kNullRef)},
        {"reference to a new object", box(kNullRef, item())},
        {"owned object of the wrong class", box(record("TTestPlain", word(1)), kNullRef)},
        {"referred object of the wrong class",
         record("TTestPlain", word(1)) + box(kNullRef, backRef(0))},
        {"inner object truncated", box(Bytes{2, '['} + str("TTestItem") + word(7), {})},
    };
    for (const Hostile& c : cases) {
        SCOPED_TRACE(c.what);
        ipstream is(c.bytes.data(), c.bytes.size());
        std::vector<TStreamable*> got;
        // Some inputs start with a valid record, so reading goes on until the stream fails or runs
        // out; the body must run once for the empty input.
        do {
            got.push_back(is.readOwned<TStreamable>());
        } while (is.good() && is.remaining() > 0);
        EXPECT_TRUE(is.fail());
        EXPECT_EQ(got.back(), nullptr);
        // Once failed: zero/null and nothing consumed.
        std::size_t left = is.remaining();
        EXPECT_EQ(is.readByte(), 0);
        EXPECT_EQ(is.readWord(), 0);
        EXPECT_EQ(is.readObject(), nullptr);
        EXPECT_EQ(is.readString(), nullptr);
        EXPECT_EQ(is.remaining(), left);
        for (TStreamable* s : got) destroyStreamable(s);
        EXPECT_EQ(gLive, 0);
    }
}

TEST_F(StreamTest, OwnedObjectsAreNeverBackReferencesAndRefsNeverNew) {
    TItem it;
    // The second record points at the item read first, which already has an owner; the refusal
    // leaves that item intact and still to be destroyed by the test.
    const Bytes twice = written(&it) + backRef(0);
    ipstream is(twice.data(), twice.size());
    TItem* first = is.readOwned<TItem>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(is.readOwned<TItem>(), nullptr);
    EXPECT_TRUE(is.fail());
    TObject::destroy(first);

    const Bytes fresh = item();
    ipstream js(fresh.data(), fresh.size());
    // An object first met through a ref would have no owner, so a full record is refused here.
    EXPECT_EQ(js.readRef<TItem>(), nullptr);
    EXPECT_TRUE(js.fail());
}

TEST_F(StreamTest, EveryTruncationOfAValidRecordFails) {
    // A box owning an item and referring to itself, then a string collection.
    Bytes full;
    {
        auto* b = new TBox;
        b->owned = new TItem;
        b->owned->label = heapCopy("hi");
        b->ref = b;
        b->label = heapCopy("L");
        auto* list = new TStringCollection(4, 4);
        for (const char* s : {"8086", "80186", "Intel286"}) ASSERT_GE(list->insert(heapCopy(s)), 0);
        opstream os;
        os << b << static_cast<const TStreamable*>(list);
        ASSERT_TRUE(os.good());
        TObject::destroy(b);
        TObject::destroy(list);
        // Copied out because os ends with this block; the source objects are already destroyed, so
        // the loop below can expect gLive to be 0.
        full = os.bytes();
    }

    for (std::size_t len = 0; len < full.size(); ++len) {
        SCOPED_TRACE(len);
        ipstream is(full.data(), len);
        auto* box1 = is.readOwned<TBox>();
        auto* strings = is.readOwned<TStringCollection>();
        EXPECT_TRUE(is.fail());
        EXPECT_EQ(strings, nullptr);
        // A cut inside the list leaves the box complete, so it is destroyed here; with an earlier
        // cut box1 is null.
        TObject::destroy(box1);
        EXPECT_EQ(gLive, 0);
    }
    ipstream is(full.data(), full.size());
    auto* box1 = is.readOwned<TBox>();
    auto* strings = is.readOwned<TStringCollection>();
    ASSERT_TRUE(is.good());
    ASSERT_NE(box1, nullptr);
    ASSERT_NE(strings, nullptr);
    EXPECT_STREQ(box1->owned->label, "hi");
    EXPECT_EQ(box1->ref, box1);
    EXPECT_EQ(strings->getCount(), 3);
    TObject::destroy(box1);
    TObject::destroy(strings);
}

TEST_F(StreamTest, NestingIsBoundedAtTheLimit) {
    // depth nested boxes, each owning the next, the innermost owning nothing.
    auto nested = [](int depth) {
        Bytes b = kNullRef;
        // Builds from the inside out: depth 2 gives box(box(null, null), null).
        for (int i = 0; i < depth; ++i) b = box(b, kNullRef);
        return b;
    };
    // The limit itself must still be read, and one level more must be refused with nothing left
    // alive.
    for (int depth : {ipstream::kMaxNesting, ipstream::kMaxNesting + 1, 1000}) {
        SCOPED_TRACE(depth);
        const Bytes bytes = nested(depth);
        ipstream is(bytes.data(), bytes.size());
        TBox* outer = is.readOwned<TBox>();
        if (depth <= ipstream::kMaxNesting) {
            ASSERT_NE(outer, nullptr);
            EXPECT_TRUE(is.good());
            EXPECT_EQ(gLive, depth);
        } else {
            EXPECT_EQ(outer, nullptr);
            EXPECT_TRUE(is.fail());
        }
        // Destroying the outer box takes the inner ones with it through owned, and a refused read
        // passes null.
        TObject::destroy(outer);
        EXPECT_EQ(gLive, 0);
    }
}

}  // namespace
