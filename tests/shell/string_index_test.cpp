// The checker's string index against the lookup validators it stands in for: the same answers
// for every text, on lists the validators can hold, and on a list of a million entries against a
// plain model of the same rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <valdemo/custom/picture_variants.h>
#include <valdemo/objects/collection.h>
#include <valdemo/objects/strutil.h>
#include <valdemo/validation/lookup_validator.h>
#include "shell/string_index.h"

using namespace valdemo;

namespace {

using Strings = std::vector<std::string>;

// A string list as the checker's loader fills one: heap copies, a duplicate refused and freed.
TStringCollection* newList(const Strings& entries) {
    auto* list = new TStringCollection(64, 64);
    for (const std::string& e : entries) {
        char* copy = newStr(e.c_str());
        if (list->insert(copy) < 0) delete[] copy;
    }
    return list;
}

StringIndex newIndex(const Strings& entries, StringIndex::Mode mode) {
    StringIndex index(mode);
    for (const std::string& e : entries) EXPECT_TRUE(index.add(e)) << e;
    EXPECT_TRUE(index.seal());
    return index;
}

// Bytes for the random lists: letters of both cases, the neighbours of the letter ranges ('@',
// '[', '`', '{'), digits and bytes above 127 (Latin-1 and CP437 letters that must not fold).
constexpr char kAlphabet[] = "aAbBzZ@[`{09-\x80\xe9\xc9\x82\x90\xff";

std::string randomText(std::mt19937& rng, std::size_t maxLength, std::size_t letters) {
    std::uniform_int_distribution<std::size_t> length(0, maxLength);
    std::uniform_int_distribution<std::size_t> byte(0, letters - 1);
    std::string s(length(rng), ' ');
    for (char& c : s) c = kAlphabet[byte(rng)];
    return s;
}

// Each letter of s in the other case.
std::string swapCase(std::string s) {
    for (char& c : s) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 32);
        } else if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c + 32);
        }
    }
    return s;
}

// The texts asked about a list: random ones, and for each of the first sampled entries the
// entry, its prefixes, their case swapped and one byte more.
Strings textsFor(const Strings& entries, std::size_t sampled, std::mt19937& rng,
                 std::size_t maxLength, std::size_t letters, std::size_t randomCount) {
    Strings texts{""};
    for (std::size_t i = 0; i < randomCount; ++i)
        texts.push_back(randomText(rng, maxLength + 1, letters));
    for (std::size_t i = 0; i < std::min(sampled, entries.size()); ++i) {
        const std::string& e = entries[i];
        for (std::size_t n = 0; n <= e.size(); ++n) {
            texts.push_back(e.substr(0, n));
            texts.push_back(swapCase(e.substr(0, n)));
        }
        texts.push_back(e + "a");
        texts.push_back(swapCase(e) + "A");
    }
    return texts;
}

std::string folded(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return out;
}

// The entries that complete text, walked through the validator's list: their count, and the
// first few in the index's order (byte order is the list's; for the folded order the folded
// bytes are compared, since entries that fold alike may come in either order).
void expectSameCompletions(const StringIndex& index, TStringLookupValidator& list,
                           const std::string& text, bool fold) {
    std::vector<std::string> model;
    for (ccIndex i = 0; i < list.stringList->getCount(); ++i) {
        const std::string_view e(static_cast<const char*>(list.stringList->at(i)));
        if (e.size() <= text.size()) continue;
        const std::string_view head = e.substr(0, text.size());
        if (fold ? folded(head) == folded(text) : head == text) model.emplace_back(e);
    }
    if (fold) {
        // Bytes compare unsigned, as strcmp does.
        const auto below = [](char p, char q) {
            return static_cast<unsigned char>(p) < static_cast<unsigned char>(q);
        };
        std::stable_sort(
            model.begin(), model.end(), [&](const std::string& a, const std::string& b) {
                const std::string x = folded(a);
                const std::string y = folded(b);
                return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(), below);
            });
    }
    std::string_view shown[3];
    ASSERT_EQ(index.completions(text, shown), model.size()) << "'" << text << "'";
    for (std::size_t i = 0; i < std::min<std::size_t>(3, model.size()); ++i) {
        EXPECT_EQ(fold ? folded(shown[i]) : std::string(shown[i]),
                  fold ? folded(model[i]) : model[i])
            << "'" << text << "' " << i;
    }
}

// The index's answers to text equal those of both validators over the same list: the exact
// lookup, the case-insensitive retyping (answer and resulting text) and the checker's answer
// after it. The exact mode retypes nothing.
void expectSameAnswers(const StringIndex& exact, const StringIndex& folded,
                       TStringLookupValidator& plain, TICStringLookupValidator& ic,
                       const std::string& text) {
    const bool member = plain.isValid(text.c_str()) != False;
    EXPECT_EQ(exact.contains(text), member) << "'" << text << "'";
    EXPECT_EQ(folded.contains(text), member) << "'" << text << "'";
    EXPECT_EQ(ic.isValid(text.c_str()) != False, member) << "'" << text << "'";

    char byValidator[kEditBufferSize] = {};
    char byIndex[kEditBufferSize] = {};
    text.copy(byValidator, text.size());
    text.copy(byIndex, text.size());
    const bool accepted = ic.isValidInput(byValidator, False) != False;
    EXPECT_EQ(folded.retype(byIndex, text.size()), accepted) << "'" << text << "'";
    EXPECT_STREQ(byIndex, byValidator) << "'" << text << "'";
    EXPECT_EQ(folded.contains(byIndex), ic.isValid(byValidator) != False) << "'" << text << "'";

    bool begins = false;
    for (ccIndex i = 0; i < plain.stringList->getCount() && !begins; ++i)
        begins = std::string_view(static_cast<const char*>(plain.stringList->at(i)))
                     .substr(0, text.size()) == text;
    char unchanged[kEditBufferSize] = {};
    text.copy(unchanged, text.size());
    EXPECT_EQ(exact.begins(text), begins) << "'" << text << "'";
    EXPECT_EQ(folded.begins(text), begins) << "'" << text << "'";
    EXPECT_EQ(exact.retype(unchanged, text.size()), begins) << "'" << text << "'";
    EXPECT_EQ(std::string(unchanged), text);
    expectSameCompletions(exact, plain, text, false);
    expectSameCompletions(folded, plain, text, true);
}

struct ListCase {
    const char* name;
    std::uint32_t seed;
    std::size_t entries;    // drawn at random, before the duplicates
    std::size_t maxLength;  // of an entry
    std::size_t letters;    // how many bytes of kAlphabet are drawn from
    bool empty;             // with the empty entry
    bool stem;              // each entry begins with kStem in some letter case
};

// Longer than the eight bytes the index compares as a number.
constexpr char kStem[] = "stemmedword";

const ListCase kLists[] = {
    {"empty list", 1, 0, 4, 6, false, false},
    {"only the empty entry", 2, 0, 4, 6, true, false},
    {"one entry", 3, 1, 6, 6, false, false},
    {"letters, short", 4, 40, 3, 6, false, false},
    {"letters and the empty entry", 5, 40, 3, 6, true, false},
    {"every byte, short", 6, 200, 4, sizeof kAlphabet - 1, false, false},
    {"every byte, long", 7, 300, 12, sizeof kAlphabet - 1, true, false},
    {"two letters, dense", 8, 500, 6, 4, false, false},
    {"a long common beginning", 10, 300, 3, 6, false, true},
    {"at the validators' limit", 9, 16000, 10, sizeof kAlphabet - 1, false, false},
};

TEST(StringIndex, AnswersAsTheLookupValidators) {
    for (const ListCase& c : kLists) {
        SCOPED_TRACE(c.name);
        std::mt19937 rng(c.seed);
        Strings entries;
        for (std::size_t i = 0; i < c.entries; ++i) {
            std::string stem = c.stem ? std::string(kStem) : std::string();
            for (char& ch : stem)
                if (rng() % 4 == 0) ch = static_cast<char>(ch - 32);
            entries.push_back(stem + randomText(rng, c.maxLength, c.letters));
        }
        // Duplicates, some of them next to each other.
        for (std::size_t i = 0; i < c.entries / 4; ++i)
            entries.push_back(entries[i * 3 % c.entries]);
        if (c.empty) entries.push_back("");
        std::shuffle(entries.begin(), entries.end(), rng);

        TStringLookupValidator plain(newList(entries));
        TICStringLookupValidator ic(newList(entries));
        ASSERT_LT(plain.stringList->getCount(), maxCollectionSize);
        const StringIndex exact = newIndex(entries, StringIndex::Mode::exact);
        const StringIndex folded = newIndex(entries, StringIndex::Mode::ignoreCase);
        EXPECT_EQ(exact.size(), static_cast<std::size_t>(plain.stringList->getCount()));
        EXPECT_EQ(folded.size(), exact.size());

        const bool large = c.entries > 1000;
        for (const std::string& text : textsFor(entries, large ? 300 : entries.size(), rng,
                                                c.maxLength, c.letters, large ? 2000 : 500)) {
            expectSameAnswers(exact, folded, plain, ic, text);
            if (testing::Test::HasFailure()) return;  // one text's report is enough
        }
    }
}

// Lists chosen for the order the case-insensitive validator takes the first match in, and for
// the folding, which covers 'a' to 'z' and nothing else.
TEST(StringIndex, CaseInsensitiveRetyping) {
    struct Case {
        Strings list;
        const char* text;
        bool accepted;
        const char* retyped;
        bool member;  // the checker's answer
    };
    const Case cases[] = {
        {{"Vexel C", "Vexel C++"}, "vexel c++", true, "Vexel C++", true},
        {{"Vexel C", "Vexel C++"}, "vex", true, "Vex", false},
        {{"Vexel C", "Vexel C++"}, "vexel d", false, "vexel d", false},
        // An entry the text begins exactly keeps it as it is: no entry, though "ABC" is one.
        {{"ABC", "abcd"}, "abc", true, "abc", false},
        // The first entry in byte order lends its case, even when a later one would fit whole.
        {{"ABCD", "abc"}, "aBc", true, "ABC", false},
        {{"aBc", "Abc", "abC"}, "ABC", true, "Abc", true},
        {{"ab", "ABz"}, "Ab", true, "AB", false},
        // Bytes beside the letters, and above 127, match only themselves.
        {{"@[`{"}, "`[@{", false, "`[@{", false},
        {{"\xe9t\xe9"}, "\xc9T\xc9", false, "\xc9T\xc9", false},
        {{"\xe9t\xe9"}, "\xe9T\xe9", true, "\xe9t\xe9", true},
        {{"x"}, "", true, "", false},
        {{}, "", false, "", false},
    };
    for (const Case& c : cases) {
        const StringIndex folded = newIndex(c.list, StringIndex::Mode::ignoreCase);
        TICStringLookupValidator ic(newList(c.list));
        char byIndex[kEditBufferSize] = {};
        char byValidator[kEditBufferSize] = {};
        std::strcpy(byIndex, c.text);
        std::strcpy(byValidator, c.text);
        EXPECT_EQ(folded.retype(byIndex, std::strlen(byIndex)), c.accepted) << c.text;
        EXPECT_STREQ(byIndex, c.retyped) << c.text;
        EXPECT_EQ(folded.contains(byIndex), c.member) << c.text;
        EXPECT_EQ(ic.isValidInput(byValidator, False) != False, c.accepted) << c.text;
        EXPECT_STREQ(byValidator, c.retyped) << c.text;
        EXPECT_EQ(ic.isValid(byValidator) != False, c.member) << c.text;
    }
}

TEST(StringIndex, RetypeTouchesOnlyTheBytesGiven) {
    const StringIndex folded = newIndex({"Seattle", "sea"}, StringIndex::Mode::ignoreCase);
    char text[] = "SEATTLE!";
    EXPECT_TRUE(folded.retype(text, 4));  // "SEAT": "Seattle" begins with it, folded
    EXPECT_STREQ(text, "SeatTLE!");
    char none[] = "xyz";
    EXPECT_FALSE(folded.retype(none, 3));
    EXPECT_STREQ(none, "xyz");
    EXPECT_FALSE(folded.retype(nullptr, 0));
    std::string tooLong(StringIndex::kMaxEntry + 1, 's');
    EXPECT_FALSE(folded.retype(tooLong.data(), tooLong.size()));
    EXPECT_EQ(tooLong, std::string(StringIndex::kMaxEntry + 1, 's'));
}

TEST(StringIndex, EntriesItRefuses) {
    StringIndex index;
    const std::string longest(StringIndex::kMaxEntry, 'x');
    EXPECT_TRUE(index.add(longest));
    EXPECT_FALSE(index.add(longest + "x"));
    EXPECT_FALSE(index.add(std::string_view("a\0b", 3)));
    EXPECT_TRUE(index.add(""));
    EXPECT_TRUE(index.add(std::string_view()));
    EXPECT_TRUE(index.add("\xff\x80"));
    EXPECT_EQ(index.size(), 4u);

    // Nothing is answered before the index is sealed.
    EXPECT_FALSE(index.sealed());
    EXPECT_FALSE(index.contains(""));
    EXPECT_FALSE(index.begins("x"));
    char text[] = "x";
    EXPECT_FALSE(index.retype(text, 1));

    ASSERT_TRUE(index.seal());
    EXPECT_TRUE(index.seal());
    EXPECT_TRUE(index.sealed());
    EXPECT_EQ(index.size(), 3u) << "the empty entry once";
    EXPECT_FALSE(index.add("y")) << "a sealed index takes no more";
    EXPECT_FALSE(index.contains("y"));

    struct Case {
        std::string text;
        bool contains;
        bool begins;
    };
    const Case cases[] = {
        {longest, true, true},
        {longest + "x", false, false},
        {std::string(StringIndex::kMaxEntry - 1, 'x'), false, true},
        {"", true, true},
        {"\xff\x80", true, true},
        {"\xff", false, true},
        {"\x80", false, false},
        {std::string("a\0b", 3), false, false},
        // A NUL byte is no end of the text: it ends no entry.
        {std::string("\xff\x80\0", 3), false, false},
        {std::string(8, 'x') + '\0', false, false},
        {std::string(1, '\0'), false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(index.contains(c.text), c.contains) << c.text.size();
        EXPECT_EQ(index.begins(c.text), c.begins) << c.text.size();
    }
}

TEST(StringIndex, MovedFromIndexIsEmpty) {
    StringIndex a = newIndex({"one", "two"}, StringIndex::Mode::ignoreCase);
    StringIndex b(std::move(a));
    EXPECT_TRUE(b.contains("two"));
    char text[] = "ONE";
    EXPECT_TRUE(b.retype(text, 3));
    EXPECT_STREQ(text, "one");
    EXPECT_EQ(a.size(), 0u);  // NOLINT(bugprone-use-after-move): the state promised
    EXPECT_FALSE(a.sealed());
    EXPECT_FALSE(a.contains("two"));
    EXPECT_TRUE(a.add("three"));
    EXPECT_TRUE(a.seal());
    EXPECT_TRUE(a.contains("three"));
    EXPECT_FALSE(a.contains("two"));
}

// The validators hold 16,384 entries at most; beyond, the index is held to a plain model of the
// same rules: a sorted vector for the exact answers, and for a folded key the first entry in
// byte order that begins with it.
TEST(StringIndex, MillionEntries) {
    constexpr std::size_t kEntries = 1000000;
    std::mt19937 rng(2024);
    Strings entries;
    entries.reserve(kEntries);
    for (std::size_t i = 0; i < kEntries; ++i)
        entries.push_back(randomText(rng, 1 + i % 12, sizeof kAlphabet - 1));
    StringIndex exact(StringIndex::Mode::exact);
    StringIndex folded(StringIndex::Mode::ignoreCase);
    for (const std::string& e : entries) {
        ASSERT_TRUE(exact.add(e));
        ASSERT_TRUE(folded.add(e));
    }
    ASSERT_TRUE(exact.seal());
    ASSERT_TRUE(folded.seal());

    // std::string compares through char_traits<char>, which orders bytes as unsigned char.
    Strings sorted = entries;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    EXPECT_EQ(exact.size(), sorted.size());
    EXPECT_EQ(folded.size(), sorted.size());

    Strings texts = textsFor({}, 0, rng, 12, sizeof kAlphabet - 1, 20000);
    for (std::size_t i = 0; i < 20000; ++i) {
        const std::string& e = entries[rng() % kEntries];
        const std::string prefix = e.substr(0, rng() % (e.size() + 1));
        texts.push_back(prefix);
        texts.push_back(swapCase(prefix));
        texts.push_back(e);
    }

    // The model of the case-insensitive step: for each folded text asked about, the first n bytes
    // of the first entry in byte order whose first n bytes fold to it.
    const auto foldKey = [](std::string s) {
        for (char& c : s)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        return s;
    };
    std::unordered_map<std::string, std::string> firstByFold;
    for (const std::string& t : texts) firstByFold.emplace(foldKey(t), std::string());
    std::unordered_map<std::string, bool> seen;
    for (const std::string& e : sorted) {
        for (std::size_t n = 0; n <= e.size(); ++n) {
            const auto it = firstByFold.find(foldKey(e.substr(0, n)));
            if (it == firstByFold.end() || seen[it->first]) continue;
            seen[it->first] = true;
            it->second = e.substr(0, n);
        }
    }

    for (const std::string& t : texts) {
        const auto at = std::lower_bound(sorted.begin(), sorted.end(), t);
        const bool member = at != sorted.end() && *at == t;
        const bool begins = at != sorted.end() && at->compare(0, t.size(), t) == 0;
        EXPECT_EQ(exact.contains(t), member) << t;
        EXPECT_EQ(folded.contains(t), member) << t;
        EXPECT_EQ(exact.begins(t), begins) << t;

        const std::string key = foldKey(t);
        const bool anyFolded = seen.count(key) != 0;
        const std::string expected = begins ? t : anyFolded ? firstByFold[key] : t;
        char text[kEditBufferSize] = {};
        t.copy(text, t.size());
        EXPECT_EQ(folded.retype(text, t.size()), begins || anyFolded) << t;
        EXPECT_EQ(std::string(text), expected) << t;
        if (testing::Test::HasFailure()) return;
    }
}

}  // namespace
