/*
 * Checks validators that look a text up in a string list they own: isValid and lookup accept exact
 * entries, isValidInput lets any typing through unchanged, and validate reports a failure in a
 * message box. Each list is created with new, filled by fillList and handed to a validator, which
 * deletes it when another list replaces it or when it is itself destroyed. The tests therefore
 * free no list, and WatchedList shows when the deletion happens.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

#include <valdemo/validation/lookup_validator.h>
#include "support/report_log.h"
#include "support/string_list.h"

using namespace valdemo;

namespace {

// A string list that reports its destruction.
class WatchedList : public TStringCollection {
  public:
    explicit WatchedList(bool* destroyed) : TStringCollection(10, 5), destroyed_(destroyed) {}
    ~WatchedList() override { *destroyed_ = true; }

  private:
    // Not owned. The flag must outlive the list, since the destructor writes through it.
    bool* destroyed_;
};

// Returns a new list on each call, because the validator that receives it deletes it.
TStringCollection* processors() {
    return fillList(new TStringCollection(10, 5),
                    {"8086", "8088", "80186", "Intel286", "Intel386", "Intel486", "Pentium"});
}

TEST(StringLookupValidator, ExactMembership) {
    struct Case {
        const char* text;
        bool valid;
    };
    // The near misses differ by letter case, one missing or extra character, no text at all, or a
    // leading space.
    const Case cases[] = {
        {"Intel386", true}, {"8086", true},       {"Pentium", true}, {"intel386", false},
        {"Intel38", false}, {"Intel3866", false}, {"", false},       {" 8086", false},
    };
    TStringLookupValidator v(processors());
    for (const Case& c : cases) {
        EXPECT_EQ(v.isValid(c.text), c.valid) << c.text;
        EXPECT_EQ(v.lookup(c.text), c.valid) << c.text;
    }
    EXPECT_FALSE(v.isValid(nullptr));

    // An empty text is valid once the list holds an empty entry.
    TStringLookupValidator withEmpty(fillList(new TStringCollection(10, 5), {"", "x"}));
    EXPECT_TRUE(withEmpty.isValid(""));
}

TEST(StringLookupValidator, TypingIsNeverRefused) {
    TStringLookupValidator v(processors());
    for (const char* text : {"", "z", "Intel38", "~!@#"}) {
        char buf[256] = {};
        std::strcpy(buf, text);
        EXPECT_TRUE(v.isValidInput(buf, False)) << text;
        EXPECT_TRUE(v.isValidInput(buf, True)) << text;
        EXPECT_STREQ(buf, text);
    }
}

TEST(StringLookupValidator, WithoutAListNothingIsFound) {
    TStringLookupValidator v(nullptr);
    EXPECT_FALSE(v.isValid(""));
    EXPECT_FALSE(v.isValid("8086"));
}

TEST(StringLookupValidator, OwnsItsList) {
    bool firstGone = false;
    bool secondGone = false;
    {
        TStringLookupValidator v(fillList(new WatchedList(&firstGone), {"a"}));
        v.setStringList(v.stringList);  // the list already held: nothing happens
        EXPECT_FALSE(firstGone);
        EXPECT_TRUE(v.isValid("a"));
        // Replacing the list deletes the old one at once, while the validator lives on.
        v.setStringList(fillList(new WatchedList(&secondGone), {"b"}));
        EXPECT_TRUE(firstGone);
        EXPECT_FALSE(v.isValid("a"));
        EXPECT_TRUE(v.isValid("b"));
        EXPECT_FALSE(secondGone);
    }
    EXPECT_TRUE(secondGone);
}

TEST(LookupValidators, Messages) {
    ReportLog log;
    TStringLookupValidator v(processors());
    EXPECT_FALSE(v.validate("intel386"));
    EXPECT_TRUE(v.validate("Intel386"));
    // An assertion, because boxes[0] is read next. The successful validate added no box.
    ASSERT_EQ(log.boxes.size(), 1u);
    EXPECT_EQ(log.boxes[0].text, "Input is not in list of valid strings");
    EXPECT_EQ(log.boxes[0].button, ErrorButton::ok);

    TLookupValidator plain;
    for (const char* text : {"", "anything"}) EXPECT_TRUE(plain.validate(text));
    plain.error();
    EXPECT_EQ(log.boxes.size(), 1u);  // the plain lookup shows nothing
}

}  // namespace
