// The Picture and More pictures dialogs: the typing examples key by key into the real lines,
// what the lines then show and whether their text passes OK; the order of the reports on OK; and
// the line lengths.
#include <cstring>
#include <string>

#include <valdemo/framework/msgbox.h>
#include <valdemo/validation/validator.h>
#include "shell/myapp.h"
#include "support/message_log.h"
#include "support/top_dialog.h"
#include "support/ui_harness.h"

using namespace valdemo;

using namespace shell_ui;

namespace {

// Drives the two picture dialogs through scripted sessions and compares the real input lines with
// tables of expected results. A test queues a command, keys and checks on a ui::Session, and the
// script is played when run starts the application, so the lambdas may capture locals of the test
// by reference. Rows count from 1, where the focus starts, so row n is reached with n - 1 Tabs.
// Tests that look at error reports declare a MessageLog, which collects the boxes for the checks
// to count.
struct Example {
    ushort dialog;
    int row;
    const char* keys;
    const char* shows;
    bool passes;
};

// googletest prints the parameter of a failing case with this operator. It has to stay in the
// namespace of Example, because it is found there by argument-dependent lookup.
std::ostream& operator<<(std::ostream& os, const Example& e) {
    return os << "dialog " << e.dialog << " row " << e.row << " keys '" << e.keys << "'";
}

// The text shown and the verdict on OK are separate expectations, since a line may hold a text
// that is acceptable so far but not complete. A refused key leaves no trace: "ab c1" shows "ABC".
// Separators can decide how digits are split: "34/99" gives 3/4/99, but in "3499" the 4 and the 9
// both go to the middle part, which leaves one digit for the last part and an incomplete 3/49/9.
const Example kExamples[] = {
    {cmPictureDialog, 1, "abc 1", "ABC 1", true},
    {cmPictureDialog, 2, "ab c1", "ABC", true},
    {cmPictureDialog, 3, "aB c1", "aBc", true},
    {cmPictureDialog, 4, "abc", "Abc", true},
    {cmPictureDialog, 5, "hello world", "Hello world", true},
    {cmPictureDialog, 6, "hello big world", "Hello Big World", true},
    {cmPictureDialog, 7, "jean-luc o.neil", "Jean-Luc O.Neil", true},
    {cmPictureDialog, 8, "-12.3", "-12.3", false},
    {cmPictureDialog, 8, "-12.34", "-12.34", true},
    {cmPictureDialog, 9, "12.3", "12.3", true},
    {cmPictureDialog, 9, "12.", "12.", false},
    {cmPictureDialog, 10, "1-3 5-7", "1-3,5-7", true},
    {cmPictureDialog, 11, "c:\\dos\\x.bat", "C:\\DOS\\X.BAT", true},

    {cmMorePicturesDialog, 1, "123456", "12345", true},
    {cmMorePicturesDialog, 1, "12345-6789", "12345-6789", true},
    {cmMorePicturesDialog, 2, "k1a2b3", "K1A2B3", true},
    {cmMorePicturesDialog, 3, "123456789", "123-45-6789", true},
    {cmMorePicturesDialog, 4, "1234", "123", false},
    {cmMorePicturesDialog, 4, "123 45 6789", "123-45-6789", true},
    {cmMorePicturesDialog, 5, "5551234", "555-1234", true},
    {cmMorePicturesDialog, 5, "(5551234567", "(555)123-4567", true},
    {cmMorePicturesDialog, 6, "5551234x12", "555-1234x12", true},
    {cmMorePicturesDialog, 7, "15551234", "1-800-555-1234", true},
    {cmMorePicturesDialog, 8, "1234", "12:34", true},
    {cmMorePicturesDialog, 8, "1234:56", "12:34:56", true},
    {cmMorePicturesDialog, 8, "9", "", false},
    {cmMorePicturesDialog, 9, "1030p", "10:30 PM", true},
    {cmMorePicturesDialog, 9, "930a", "9:30 AM", true},
    {cmMorePicturesDialog, 10, "123199", "12/31/99", true},
    {cmMorePicturesDialog, 10, "34/99", "3/4/99", true},
    {cmMorePicturesDialog, 10, "3499", "3/49/9", false},
    {cmMorePicturesDialog, 11, "1299", "12/01/99", true},
    {cmMorePicturesDialog, 12, "jul", "Jul", true},
    {cmMorePicturesDialog, 12, "mr", "Mar", true},
    {cmMorePicturesDialog, 12, "x", "", false},
    {cmMorePicturesDialog, 13, "2", "2nd item", true},
    {cmMorePicturesDialog, 13, "4", "", false},
    {cmMorePicturesDialog, 14, "mrs", "Mrs.", true},
    {cmMorePicturesDialog, 15, "mr. ", "Mr. & Mrs.", true},
    {cmMorePicturesDialog, 15, "msg", "Msgr.", true},
    {cmMorePicturesDialog, 15, "p", "Pastor", true},
    // Row 16 wants the bar first; both fill in only the bar after the first character, since
    // nothing is filled inside a repetition.
    {cmMorePicturesDialog, 16, "a", "", false},
    {cmMorePicturesDialog, 16, "|b", "|b|", true},
    {cmMorePicturesDialog, 16, "|bc", "|b|c", false},
    {cmMorePicturesDialog, 16, "|bc|", "|b|c|", true},
    {cmMorePicturesDialog, 17, "a", "a|", true},
    {cmMorePicturesDialog, 17, "ab", "a|b", false},
    {cmMorePicturesDialog, 17, "ab|", "a|b|", true},
};

class PictureExample : public testing::TestWithParam<Example> {};

TEST_P(PictureExample, TypedKeyByKey) {
    const Example& e = GetParam();
    MessageLog log;
    ui::Session s;
    s.command(e.dialog).then([&](const TMemoryScreen&) {
        // An ASSERT inside a check returns from that lambda alone; the rest of the script still
        // runs. Here it keeps text from being asked for a line that does not exist.
        ASSERT_NE(line(e.row), nullptr);
        EXPECT_EQ(text(e.row), "");
    });
    for (int n = 1; n < e.row; ++n) s.key(kbTab);
    // One type call per character, so the line handles every key on its own and a fill after one
    // key is in place before the next arrives. With "1234" in row 8, the colon of "12:34" has to
    // appear without being typed.
    for (const char* k = e.keys; *k != '\0'; ++k) s.type(std::string(1, *k));
    s.then([&](const TMemoryScreen& scr) {
        ASSERT_EQ(focusedLine(), e.row);
        EXPECT_EQ(text(e.row), e.shows);
        const TPoint at = screenOrigin(line(e.row));
        // Looks for the text within the cells of the line itself, so the same characters elsewhere
        // on the screen cannot satisfy it. For an expected empty text find succeeds at position 0,
        // and the comparison of the line's text above is what decides.
        EXPECT_NE(scr.text(at.x, at.y, line(e.row)->size.x).find(e.shows), std::string::npos)
            << scr.screenText();
        // The line's own check on OK, and its message when it refuses.
        EXPECT_EQ(line(e.row)->valid(cmOK), e.passes);
        // The valid call above is the first thing in the script that may report, so the log holds
        // exactly the boxes of that one check: none for an accepted text, one for a refused text.
        if (e.passes) {
            EXPECT_TRUE(log.boxes.empty());
        } else {
            ASSERT_EQ(log.boxes.size(), 1u);
            // rfind with start position 0 is a prefix test: it gives 0 if the message begins with
            // this string and npos otherwise. The rest of the message is left open here and is
            // compared in full by OkReportsTheLastRowFirst.
            EXPECT_EQ(log.boxes[0].text.rfind("Error in picture format.\n ", 0), 0u)
                << log.boxes[0].text;
            EXPECT_EQ(log.boxes[0].options, mfError | mfOKButton);
        }
    });
    s.key(kbEsc);
    s.run<TMyApp>();
}

INSTANTIATE_TEST_SUITE_P(Examples, PictureExample, testing::ValuesIn(kExamples));

// OK on the untouched dialog: no picture accepts the empty text, and the line inserted last is
// asked first.
struct Untouched {
    ushort dialog;
    // Doubles as the number of rows: the test expects rows 1 to lastRow to be empty and row
    // lastRow + 1 not to exist. A row added to a dialog needs a new value here as well as a new
    // lastPicture.
    int lastRow;
    const char* lastPicture;
};

class PictureUntouched : public testing::TestWithParam<Untouched> {};

TEST_P(PictureUntouched, OkReportsTheLastRowFirst) {
    const Untouched& u = GetParam();
    MessageLog log;
    ui::Session s;
    s.command(u.dialog).then([&](const TMemoryScreen&) {
        EXPECT_EQ(focusedLine(), 1);
        for (int n = 1; n <= u.lastRow; ++n) EXPECT_EQ(text(n), "") << "row " << n;
        EXPECT_EQ(line(u.lastRow + 1), nullptr);
    });
    s.alt('k').then([&](const TMemoryScreen&) {
        // Every line is empty and would fail, yet one box is expected, so the check has to stop at
        // the first refusal. The focus, which was on row 1, must have moved to the row that
        // refused.
        ASSERT_EQ(log.boxes.size(), 1u);
        EXPECT_EQ(log.boxes[0].text, std::string("Error in picture format.\n ") + u.lastPicture);
        EXPECT_EQ(focusedLine(), u.lastRow);
        EXPECT_NE(topDialog(), nullptr);
    });
    s.key(kbEsc).then([](const TMemoryScreen&) { EXPECT_EQ(topDialog(), nullptr); });
    s.run<TMyApp>();
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, PictureUntouched,
    testing::Values(
        Untouched{
            cmPictureDialog, 11,
            "{&:,{\\,#,&,;#,;?,;@,;&,;!,;;,;*,;{,;},$,%,(,),-,^,_,~}}*[{\\,#,&,;#,;?,;@,;&,;!,"
            ";;,;*,;{,;},$,%,(,),-,.,^,_,~}]"},
        Untouched{cmMorePicturesDialog, 17, "@|*{@|}"}));

// OK closes the dialog once every line holds a complete text.
struct Complete {
    ushort dialog;
    // Entries left out of an initializer become null pointers, and the loops take the first null
    // as the end of the list. The Picture dialog fills 11 of the 17 places.
    const char* texts[17];
};

class PictureComplete : public testing::TestWithParam<Complete> {};

TEST_P(PictureComplete, OkClosesWhenEveryLineIsComplete) {
    const Complete& c = GetParam();
    MessageLog log;
    ui::Session s;
    s.command(c.dialog).then(nullptr);
    for (const char* t : c.texts) {
        if (t == nullptr) break;
        // The Tab after the last text moves the focus off the last line, which does no harm
        // because Alt-K presses OK wherever the focus is.
        s.type(t).key(kbTab);
    }
    s.then([&](const TMemoryScreen&) {
        // The bound is tested before the array is read, so a full list of 17 texts is not read
        // past its end. Asking each validator directly names the failing row, where the OK step
        // below would show no more than that the dialog stayed open.
        for (int n = 1; n <= 17 && c.texts[n - 1] != nullptr; ++n)
            EXPECT_TRUE(line(n)->validator->isValid(line(n)->data))
                << "row " << n << " '" << text(n) << "'";
    });
    s.alt('k').then([&](const TMemoryScreen&) {
        EXPECT_EQ(topDialog(), nullptr);
        // The streamed message is evaluated only when the expectation fails, so front is not
        // called on an empty list.
        EXPECT_TRUE(log.boxes.empty()) << log.boxes.front().text;
    });
    s.run<TMyApp>();
}

// These are the keys to type, not the finished texts, so several rows depend on auto-fill to
// become complete. In the second dialog "123456789" turns into 123-45-6789, "1299" into 12/01/99,
// and "|b" and "a" in the last two rows gain their closing bar.
INSTANTIATE_TEST_SUITE_P(
    Dialogs, PictureComplete,
    testing::Values(Complete{cmPictureDialog,
                             {"x", "A", "b", "Cd", "E f", "G h", "I-j", "1", "2.5", "3", "a.b"}},
                    Complete{cmMorePicturesDialog,
                             {"12345", "k1a2b3", "123456789", "123-45-6789", "5551234", "5551234",
                              "15551234", "1234", "930a", "123199", "1299", "dec", "3", "ms.", "f",
                              "|b", "a"}}));

// However much the picture would still take, a line holds at most L - 1 characters.
struct Capacity {
    ushort dialog;
    int row;
    const char* keys;
    const char* shows;
};

std::ostream& operator<<(std::ostream& os, const Capacity& c) {
    return os << "dialog " << c.dialog << " row " << c.row;
}

// Characters added by auto-fill use up room like typed ones. Row 6 ends as 555-1234x plus eleven
// digits, 9 + 11 = 20, with the dash counted although it was not typed. A cut may fall inside a
// group: the row 10 list stops after "13-", its 30th character.
const Capacity kCapacity[] = {
    {cmPictureDialog, 1, "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
     "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"},
    {cmPictureDialog, 3, "abcdefghijklmnopqrstuvwxyzabcdefghij", "abcdefghijklmnopqrstuvwxyzabcd"},
    {cmPictureDialog, 8, "1234567890123456789012345678901234", "123456789012345678901234567890"},
    {cmPictureDialog, 10, "1-2,3-4,5-6,7-8,9-10,11-12,13-14,15", "1-2,3-4,5-6,7-8,9-10,11-12,13-"},
    {cmPictureDialog, 11, "c:abcdefghijklmnopqrstuvwxyzabcdefg", "C:ABCDEFGHIJKLMNOPQRSTUVWXYZAB"},
    {cmMorePicturesDialog, 6, "5551234x123456789012345", "555-1234x12345678901"},
    {cmMorePicturesDialog, 16, "|ab|c|d|e|f|g|h|i|j|k|l", "|a|b|c|d|e|f|g|h|i|j"},
    {cmMorePicturesDialog, 17, "ab|c|d|e|f|g|h|i|j|k|", "a|b|c|d|e|f|g|h|i|j|"},
    {cmMorePicturesDialog, 15, "mr. ", "Mr. & Mrs."},
    {cmMorePicturesDialog, 3, "1234567890", "123-45-6789"},
};

class PictureCapacity : public testing::TestWithParam<Capacity> {};

TEST_P(PictureCapacity, LineStopsAtItsLength) {
    const Capacity& c = GetParam();
    ui::Session s;
    s.command(c.dialog).then(nullptr);
    for (int n = 1; n < c.row; ++n) s.key(kbTab);
    s.type(c.keys).then([&](const TMemoryScreen&) {
        ASSERT_EQ(focusedLine(), c.row);
        EXPECT_EQ(text(c.row), c.shows);
        // Guards the table itself: an expected text must fill the line exactly, or the case would
        // show where the picture stopped and not where the length did.
        EXPECT_EQ(static_cast<int>(std::strlen(c.shows)), line(c.row)->maxLen);
    });
    s.key(kbEsc);
    s.run<TMyApp>();
}

INSTANTIATE_TEST_SUITE_P(Lines, PictureCapacity, testing::ValuesIn(kCapacity));

// The lengths given to the lines (L - 1 characters each) and the auto-fill option of their
// validators, which only the number rows of the Picture dialog and every More pictures row have.
TEST(PictureDialogs, LineLengthsAndAutoFill) {
    // Indexed by row - 1. Many values equal the longest form of the row's picture, such as 10 for
    // 12345-6789, 13 for (555)123-4567 and 3 for a month; rows 6, 16 and 17 can go on repeating
    // and are simply cut at 20.
    const int more[] = {10, 10, 11, 11, 13, 20, 14, 8, 8, 8, 8, 3, 8, 4, 10, 20, 20};
    ui::Session s;
    s.command(cmPictureDialog).then([](const TMemoryScreen&) {
        for (int n = 1; n <= 11; ++n) {
            EXPECT_EQ(line(n)->maxLen, 30) << "row " << n;
            // The conditional applies to the whole "or", so rows 8 and 9 expect voFill and the
            // others 0. Comparing for equality also catches any additional option bit.
            EXPECT_EQ(line(n)->validator->options, n == 8 || n == 9 ? voFill : 0) << "row " << n;
            EXPECT_EQ(line(n)->validator->status, vsOk) << "row " << n;
        }
    });
    // The first dialog has to be closed before the second opens, so that line(n) looks into the
    // second one.
    s.key(kbEsc).command(cmMorePicturesDialog).then([&](const TMemoryScreen&) {
        for (int n = 1; n <= 17; ++n) {
            EXPECT_EQ(line(n)->maxLen, more[n - 1]) << "row " << n;
            EXPECT_EQ(line(n)->validator->options, voFill) << "row " << n;
            EXPECT_EQ(line(n)->validator->status, vsOk) << "row " << n;
        }
    });
    s.key(kbEsc);
    s.run<TMyApp>();
}

}  // namespace
