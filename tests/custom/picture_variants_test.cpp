// The empty-accepting and custom-message pictures and the case-insensitive string list.
#include <valdemo/custom/picture_variants.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/report_log.h"
#include "support/string_list.h"
#include "support/typing.h"

using namespace valdemo;

namespace {

// Puts the picture and list validators through whole-text checks (isValid, validate),
// per-keystroke checks (isValidInput) and simulated typing. typeInto returns the text left after a
// series of keys, so one comparison covers autofill, refused keys and changes of case. Tests that
// expect a message create a ReportLog before the validator acts and then compare the collected
// boxes, text and button, in order. A call that should stay silent is checked through that same
// list, because an extra box would make it differ.
TStringCollection* cities() {
    return stringList({"Spokane", "Seattle", "Tacoma", "Olympia", "Boise", "Portland", "Las Vegas",
                       "Dallas", "Houston"});
}

// ---- TEmptyPXValidator ------------------------------------------------------------------------

TEST(EmptyPXValidator, AcceptsTheEmptyFieldOrAWholeForm) {
    // The two answers differ in the first row alone. A space passes where the picture has '-', but
    // a digit there does not, so "123 4567" is valid and "1234567" is not.
    struct {
        const char* text;
        bool stock;  // the stock picture validator's answer
        bool empty;  // the empty-accepting one's
    } const cases[] = {{"", false, true},         {"123-4567", true, true},
                       {"123 4567", true, true},  {"123-45", false, false},
                       {"1234567", false, false}, {"123-45678", false, false}};
    TPXPictureValidator stock("###-####", True);
    TEmptyPXValidator empty("###-####", True);
    for (const auto& c : cases) {
        // A writable copy, so that a validator changing the text in place would be noticed below.
        // The longest case, "123-45678", needs 10 of the 16 bytes.
        char text[16];
        std::strcpy(text, c.text);
        EXPECT_EQ(stock.isValid(text), c.stock) << "'" << c.text << "'";
        EXPECT_EQ(empty.isValid(text), c.empty) << "'" << c.text << "'";
        EXPECT_STREQ(text, c.text) << "the caller's text is not rewritten";
    }
    // Null gets the same answer as the empty text.
    EXPECT_TRUE(empty.isValid(nullptr));
    // With its terminator this takes 257 bytes, one more than a 256-byte text buffer holds; the
    // answer has to be a plain refusal.
    const std::string tooLong(256, '1');
    EXPECT_FALSE(empty.isValid(tooLong.c_str()));
}

TEST(EmptyPXValidator, BadPictureRefusesEvenTheEmptyField) {
    // Two brackets are opened and one is closed, so the constructor leaves vsSyntax in status.
    // That has to outweigh the rule that accepts the empty field.
    TEmptyPXValidator v("[.[#]", True);
    EXPECT_EQ(v.status, vsSyntax);
    EXPECT_FALSE(v.isValid(""));
}

TEST(EmptyPXValidator, TypesAndReportsAsThePicture) {
    ReportLog log;
    TEmptyPXValidator v("###-####", True);
    // Filling is on, so the '-' is supplied after the third digit and the remaining four digits
    // follow it.
    EXPECT_EQ(typeInto(v, "1234567"), "123-4567");
    EXPECT_FALSE(v.validate("123-45"));
    EXPECT_TRUE(v.validate(""));
    // One box for two validate calls: "123-45" is reported with the picture in the text, the empty
    // field is not reported.
    const std::vector<ReportLog::Box> expected = {
        {"Error in picture format.\n ###-####", ErrorButton::ok}};
    EXPECT_EQ(log.boxes, expected);
}

// ---- TPXCustMsgValidator ----------------------------------------------------------------------

TEST(PXCustMsgValidator, ShowsItsOwnTextInACancelBox) {
    ReportLog log;
    const char* message =
        "You can't press OK until you enter the data correctly.  Here's an example: 123-1234";
    std::string owned = message;
    TPXCustMsgValidator v("###-####", True, owned.c_str());
    owned.assign(owned.size(), 'x');  // the validator keeps its own copy
    EXPECT_EQ(typeInto(v, "123"), "123-");
    EXPECT_FALSE(v.validate("12"));
    EXPECT_TRUE(v.validate("123-1234"));
    // Typing and the accepted text add no box; the one entry comes from "12".
    const std::vector<ReportLog::Box> expected = {{message, ErrorButton::cancel}};
    EXPECT_EQ(log.boxes, expected);
}

TEST(PXCustMsgValidator, TextIsNeverAFormat) {
    ReportLog log;
    // Used as a printf format, this text would read arguments that were not passed, and %n would
    // even write through one.
    TPXCustMsgValidator v("#", False, "100% wrong: %s %d %n");
    v.error();
    ASSERT_EQ(log.boxes.size(), 1u);
    EXPECT_EQ(log.boxes[0].text, "100% wrong: %s %d %n");
}

TEST(PXCustMsgValidator, LongTextIsCutAndNoTextShowsNothing) {
    ReportLog log;
    const std::string longText(400, 'a');
    TPXCustMsgValidator longOne("#", False, longText.c_str());
    // With no text the refusal of "x" still stands but opens no box, so the single box counted
    // below belongs to longOne.
    TPXCustMsgValidator silent("#", False, nullptr);
    EXPECT_EQ(silent.errorText, nullptr);
    EXPECT_FALSE(silent.validate("x"));
    longOne.error();
    ASSERT_EQ(log.boxes.size(), 1u);
    EXPECT_EQ(log.boxes[0].text, longText.substr(0, 255));
}

// ---- TICStringLookupValidator -----------------------------------------------------------------

struct Typing {
    // The keys as pressed, and the text the field should hold afterwards.
    const char* keys;
    const char* text;
};

class CityTyping : public testing::TestWithParam<Typing> {};

TEST_P(CityTyping, TakesTheCaseOfTheList) {
    TICStringLookupValidator v(cities());
    EXPECT_EQ(typeInto(v, GetParam().keys), GetParam().text) << GetParam().keys;
}

// Text already typed is rewritten to the list's case, and a key that fits no entry is dropped:
// "dx" gives "D", since nothing in the list begins with "dx" in either case.
INSTANTIATE_TEST_SUITE_P(Table, CityTyping,
                         testing::Values(Typing{"boise", "Boise"}, Typing{"s", "S"},
                                         Typing{"SE", "Se"}, Typing{"sP", "Sp"}, Typing{"x", ""},
                                         Typing{"las ", "Las "}, Typing{"BOISEX", "Boise"},
                                         Typing{"las vegas", "Las Vegas"},
                                         Typing{"HOUSTON", "Houston"}, Typing{"dx", "D"}));

TEST(ICStringLookupValidator, ExactBeginningWinsThenListOrder) {
    // In list (byte) order "ABD" comes before "abc".
    TICStringLookupValidator v(stringList({"abc", "ABD"}));
    // "ab" begins "abc" exactly and stays, although "ABD" is earlier in the list. "Ab" begins
    // neither exactly, so the earlier "ABD" decides and gives "AB". In "aBc" the second key gives
    // "AB" the same way, then 'c' leaves "abc" as the one match and the whole text is rewritten.
    EXPECT_EQ(typeInto(v, "ab"), "ab");
    EXPECT_EQ(typeInto(v, "AB"), "AB");
    EXPECT_EQ(typeInto(v, "Ab"), "AB");
    EXPECT_EQ(typeInto(v, "aBc"), "abc");
}

TEST(ICStringLookupValidator, FoldsAsciiLettersOnly) {
    // '@' / '`' and '[' / '{' differ by 32 like the letters; so do 0xC4 and 0xE4.
    TICStringLookupValidator v(stringList({"`x", "[y", "\xE4z"}));
    // A fold that merely flipped the bit worth 32 would turn this key into '`' and find the first
    // entry. The next two keys test the same for '[' and for a byte above 127.
    EXPECT_EQ(typeInto(v, "@"), "");
    EXPECT_EQ(typeInto(v, "{"), "");
    EXPECT_EQ(typeInto(v, "\xC4"), "");
    EXPECT_EQ(typeInto(v, "`X"), "`x");
}

TEST(ICStringLookupValidator, NoListOrEmptyListRefuses) {
    TICStringLookupValidator none(nullptr);
    TICStringLookupValidator empty(stringList({}));
    // The empty text is a beginning of any entry, so the full list below accepts it; without
    // entries there is nothing it could begin.
    char buf[256] = "";
    EXPECT_FALSE(none.isValidInput(buf, False));
    EXPECT_FALSE(empty.isValidInput(buf, False));
    EXPECT_FALSE(none.isValidInput(nullptr, False));
    TICStringLookupValidator full(cities());
    EXPECT_TRUE(full.isValidInput(buf, False));
    // None of the 256 bytes is zero, so the search for the end of the text has to be bounded by
    // the buffer size.
    char unterminated[256];
    std::memset(unterminated, 'S', sizeof unterminated);
    EXPECT_FALSE(full.isValidInput(unterminated, False));
}

TEST(ICStringLookupValidator, WholeTextMustBeAnEntryExactly) {
    ReportLog log;
    TICStringLookupValidator v(cities());
    // A correct beginning is enough while typing but not for the finished text, and the case
    // folding of isValidInput does not apply here either.
    EXPECT_FALSE(v.validate("Sea"));
    EXPECT_FALSE(v.validate("seattle"));
    EXPECT_TRUE(v.validate("Seattle"));
    const std::vector<ReportLog::Box> expected(
        2, ReportLog::Box{"Input is not in list of valid strings", ErrorButton::ok});
    EXPECT_EQ(log.boxes, expected);
}

}  // namespace
