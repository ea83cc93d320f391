// The Range dialog: initial values, what each line lets the user type, the messages on OK and
// the numbers it hands back.
#include <cstdint>
#include <cstring>
#include <string>

#include "shell/dialog_data.h"
#include "shell/myapp.h"
#include "support/message_log.h"
#include "support/top_dialog.h"
#include "support/ui_harness.h"

using namespace valdemo;

using namespace shell_ui;

namespace {

// Exercises the five number lines of the Range dialog at three points: while a key is typed, when
// OK checks the values, and when the dialog hands its data over. Tests queue keys and checks on a
// ui::Session and then play them with run; the checks read the top dialog. A MessageLog records
// the error boxes and, unless built with kShow, keeps them off the screen, so the script can go on
// without closing them. The tables count lines from 1, while this array is indexed by line - 1.
const char* const kInitial[] = {"-32000", "21", "0", "16384", "-2000000"};

// Focuses line n (no line of this dialog holds the focus back) and empties it.
void emptyLine(ui::Session& s, int n) {
    for (int i = 1; i < n; ++i) s.key(kbTab);
    s.key(kbCtrlY);
}

TEST(RangeDialog, OpensWithTheRecordValuesAndClosesOnUntouchedOk) {
    MessageLog log;
    ui::Session s;
    s.command(cmRangeDialog).then([](const TMemoryScreen& scr) {
        for (int n = 1; n <= 5; ++n) {
            EXPECT_EQ(text(n), kInitial[n - 1]) << "line " << n;
            const TPoint at = screenOrigin(line(n));
            EXPECT_NE(scr.text(at.x, at.y, line(n)->size.x).find(kInitial[n - 1]),
                      std::string::npos)
                << "line " << n;
        }
        // Together with the loop this pins the number of lines to exactly five.
        EXPECT_EQ(line(6), nullptr);
        EXPECT_EQ(focusedLine(), 1);
    });
    s.alt('k').then([](const TMemoryScreen&) { EXPECT_EQ(topDialog(), nullptr); });
    s.run<TMyApp>();
    EXPECT_TRUE(log.boxes.empty());
}

struct Key {
    int line;
    char key;
    bool accepted;
};

const Key kKeys[] = {
    // The minus sign only where the minimum is negative.
    {1, '-', true},
    {2, '-', false},
    {3, '-', true},
    {4, '-', false},
    {5, '-', true},
    // Digits and the plus sign everywhere, letters nowhere.
    {1, '+', true},
    {2, '+', true},
    {3, '+', true},
    {4, '+', true},
    {5, '+', true},
    {1, '7', true},
    {2, '7', true},
    {3, '7', true},
    {4, '7', true},
    {5, '7', true},
    {1, 'a', false},
    {2, 'e', false},
    {3, 'x', false},
    {4, 'K', false},
    {5, ' ', false},
};

class RangeKey : public testing::TestWithParam<Key> {};

TEST_P(RangeKey, IsTakenOrRefused) {
    const Key& k = GetParam();
    ui::Session s;
    s.command(cmRangeDialog).then(nullptr);
    // The line has to be empty first, so that the text afterwards is either the one key or
    // nothing.
    emptyLine(s, k.line);
    s.type(std::string(1, k.key)).then([&](const TMemoryScreen&) {
        EXPECT_EQ(focusedLine(), k.line);
        EXPECT_EQ(text(k.line), k.accepted ? std::string(1, k.key) : "");
    });
    s.key(kbEsc);
    s.run<TMyApp>();
}

INSTANTIATE_TEST_SUITE_P(Cases, RangeKey, testing::ValuesIn(kKeys));

struct Refusal {
    int line;
    const char* typed;
    const char* message;
};

const Refusal kRefusals[] = {
    {1, "32768", "Value not in the range -32768 to 32767"},
    {1, "-32769", "Value not in the range -32768 to 32767"},
    {2, "9", "Value not in the range 10 to 90"},
    {2, "91", "Value not in the range 10 to 90"},
    {2, "", "Value not in the range 10 to 90"},
    {2, "+", "Value not in the range 10 to 90"},
    {3, "-51", "Value not in the range -50 to 0"},
    {3, "1", "Value not in the range -50 to 0"},
    {4, "1000001", "Value not in the range 0 to 1000000"},
    {5, "", "Value not in the range -2147483648 to 2147483647"},
    {5, "-", "Value not in the range -2147483648 to 2147483647"},
    {5, "99999999999", "Value not in the range -2147483648 to 2147483647"},  // not clamped
};

class RangeRefusal : public testing::TestWithParam<Refusal> {};

TEST_P(RangeRefusal, OkNamesTheBoundsAndFocusesTheLine) {
    const Refusal& r = GetParam();
    MessageLog log;
    ui::Session s;
    s.command(cmRangeDialog).then(nullptr);
    emptyLine(s, r.line);
    s.type(r.typed).then(nullptr);
    // OK from the first line, so that the focus has to come back to the failing one.
    s.keys({kbShiftTab, kbShiftTab, kbShiftTab, kbShiftTab, kbShiftTab, kbShiftTab}).then(nullptr);
    s.alt('k').then([&](const TMemoryScreen&) {
        expectRefused(log, r.message, "Range Validators", r.line, r.typed);
    });
    s.key(kbEsc).then([](const TMemoryScreen&) { EXPECT_EQ(topDialog(), nullptr); });
    s.run<TMyApp>();
    // Counted after the run, when the dialog has been left with the refused text still in its
    // line. The single box is the one from OK; a check on Esc would have made it two.
    EXPECT_EQ(log.boxes.size(), 1u) << "Esc must not validate";
}

INSTANTIATE_TEST_SUITE_P(Cases, RangeRefusal, testing::ValuesIn(kRefusals));

TEST(RangeDialog, MessageAppearsInAnErrorBoxOnTheScreen) {
    // With kShow the box really opens and takes the keys, so the script must close it with Enter
    // before the dialog gets any more input.
    MessageLog log(MessageLog::kShow);
    ui::Session s;
    s.command(cmRangeDialog).then(nullptr);
    emptyLine(s, 2);
    s.type("99").alt('k').then([](const TMemoryScreen& scr) {
        EXPECT_TRUE(scr.contains("Error")) << scr.screenText();
        EXPECT_TRUE(scr.contains("Value not in the range 10 to 90")) << scr.screenText();
        // title names whatever dialog is on top, so it changes while the box is open and changes
        // back once Enter has closed it.
        EXPECT_NE(title(), "Range Validators") << "the box runs on top of the dialog";
    });
    s.key(kbEnter).then([](const TMemoryScreen& scr) {
        EXPECT_FALSE(scr.contains("Value not in the range")) << scr.screenText();
        EXPECT_EQ(title(), "Range Validators");
        EXPECT_EQ(focusedLine(), 2);
    });
    s.key(kbEsc);
    s.run<TMyApp>();
    EXPECT_EQ(log.boxes.size(), 1u);
}

TEST(RangeDialog, LastLineIsAskedFirstAndOneMessageComesPerOk) {
    MessageLog log;
    ui::Session s;
    s.command(cmRangeDialog).key(kbCtrlY).then(nullptr);
    emptyLine(s, 5);
    s.alt('k').then([&](const TMemoryScreen&) {
        ASSERT_EQ(log.boxes.size(), 1u);
        EXPECT_EQ(log.boxes[0].text, "Value not in the range -2147483648 to 2147483647");
        EXPECT_EQ(focusedLine(), 5);
        // Without clearing, the box from this OK would still be counted after the next one.
        log.clear();
    });
    s.type("5").alt('k').then([&](const TMemoryScreen&) {
        ASSERT_EQ(log.boxes.size(), 1u);
        EXPECT_EQ(log.boxes[0].text, "Value not in the range -32768 to 32767");
        EXPECT_EQ(focusedLine(), 1);
        log.clear();
    });
    // The lower bound itself, which belongs to the range, so this OK closes the dialog.
    s.type("-32768").alt('k').then([&](const TMemoryScreen&) {
        EXPECT_TRUE(log.boxes.empty());
        EXPECT_EQ(topDialog(), nullptr);
    });
    s.run<TMyApp>();
}

// The record the dialog fills: texts for lines 1 and 3, 32-bit numbers for lines 2, 4 and 5.
TEST(RangeDialog, GetDataStoresNumbersForTheTransferLines) {
    MessageLog log;
    ui::Session s;
    s.command(cmRangeDialog).then([](const TMemoryScreen&) {
        // getData is later given a RangeDialogData to write into; a larger data size would write
        // past its end.
        EXPECT_EQ(topDialog()->dataSize(), sizeof(RangeDialogData));
    });
    // Typing replaces the initial values without clearing them first, which relies on a line's
    // text being selected when the focus enters it.
    s.type("+123").key(kbTab).type("+35").key(kbTab).type("-7").key(kbTab).type("1000000");
    s.key(kbTab).type("-2147483648").then([](const TMemoryScreen&) {
        EXPECT_EQ(text(5), "-2147483648") << "the eleven characters of the minimum fit";
        RangeDialogData rec;
        // The fill pattern makes a field that getData leaves untouched differ from its expected
        // value, where a zeroed or leftover record might hide the gap.
        std::memset(&rec, 0x55, sizeof rec);
        topDialog()->getData(&rec);
        EXPECT_STREQ(rec.line1, "+123");
        EXPECT_EQ(rec.line2, 35);
        EXPECT_STREQ(rec.line3, "-7");
        EXPECT_EQ(rec.line4, 1000000);
        EXPECT_EQ(rec.line5, INT32_MIN);
    });
    s.alt('k').then([](const TMemoryScreen&) { EXPECT_EQ(topDialog(), nullptr); });
    s.run<TMyApp>();
    EXPECT_TRUE(log.boxes.empty()) << log.boxes.front().text;
}

}  // namespace
