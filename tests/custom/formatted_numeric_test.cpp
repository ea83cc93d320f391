// The formatted numeric input line: the display text, its own editing model, focus, and drawing
// on the in-memory screen, including texts and views that do not fit.
#include <valdemo/custom/formatted_numeric.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include <valdemo/custom/numeric_validator.h>
#include <valdemo/framework/dialog.h>
#include <valdemo/framework/inputline.h>
#include "support/report_log.h"
#include "support/test_app.h"
#include "support/ui_harness.h"

using namespace valdemo;

namespace {

// "1234567" -> "1,234,567", written independently of the code under test.
std::string grouped(const std::string& digits) {
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in front of a digit when the digits still to come, itself included, make
        // whole groups of three. In "1234567" that holds at i = 1 (6 left) and i = 4 (3 left); the
        // i > 0 test keeps "123" from starting with a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// fracLen counts the characters of the stored text from the point on, the point included, and not
// the zeros added for display: "-1234.5" gives 2, "12." gives 1 and "12" gives 0. length is that
// of the whole display text less its sign, so "-1,234.50" counts as 8 and a lone "-" as 0.
struct Format {
    short decimals;
    const char* text;
    bool group;
    const char* display;
    int fracLen;
    int length;  // without the sign
};

class FormatNumberTest : public testing::TestWithParam<Format> {};

TEST_P(FormatNumberTest, BuildsTheDisplayText) {
    const Format& f = GetParam();
    TFormattedNumeric line(TRect(0, 0, 12, 1), 11, nullptr, f.decimals);
    std::strcpy(line.data, f.text);
    char out[TFormattedNumeric::kDisplaySize];
    // No row expects -1, so a call that leaves fracLen unset fails the check below.
    int fracLen = -1;
    EXPECT_EQ(line.formatNumber(out, fracLen, f.group), f.length) << f.text;
    EXPECT_STREQ(out, f.display) << f.text;
    EXPECT_EQ(fracLen, f.fracLen) << f.text;
    EXPECT_STREQ(line.data, f.text) << "the stored text stays plain";
}

// The rows also fix what is not changed: digits beyond the wanted decimals stay ("1.234" with two
// decimals), a missing digit before the point is not supplied after a sign ("-.5" becomes "-.50"),
// and only a wholly empty text gains a 0.
INSTANTIATE_TEST_SUITE_P(
    Table, FormatNumberTest,
    testing::Values(Format{0, "1234567", true, "1,234,567", 0, 9},
                    Format{0, "123", true, "123", 0, 3}, Format{0, "1234", true, "1,234", 0, 5},
                    Format{0, "", true, "0", 0, 1}, Format{0, "-", true, "-", 0, 0},
                    Format{0, "+1000", true, "+1,000", 0, 5},
                    Format{2, "-1234.5", true, "-1,234.50", 2, 8},
                    Format{2, "", true, "0.00", 0, 4}, Format{2, "-", true, "-.00", 0, 3},
                    Format{2, "12.", true, "12.00", 1, 5}, Format{2, "-.5", true, "-.50", 2, 3},
                    Format{2, "1.234", true, "1.234", 4, 5},
                    Format{2, "1234567.5", false, "1234567.50", 2, 10},
                    Format{3, "1000000", true, "1,000,000.000", 0, 13}));

// 255 nines form 85 groups with 84 commas, 339 characters, and ".00" makes 342. That full length
// is returned although only the last 63 characters reach the buffer, so the return value must not
// be used as the length of out.
TEST(FormattedNumeric, LongDisplayKeepsItsEndAndFullLength) {
    TFormattedNumeric line(TRect(0, 0, 80, 1), 256, nullptr, 2);
    // The length given to the constructor includes the terminator, so 255 digits are the longest
    // text a line of 256 can store.
    const std::string digits(255, '9');
    std::strcpy(line.data, digits.c_str());
    char out[TFormattedNumeric::kDisplaySize];
    int fracLen = -1;
    const std::string full = grouped(digits) + ".00";
    EXPECT_EQ(line.formatNumber(out, fracLen, true), static_cast<int>(full.size()));
    EXPECT_EQ(std::string(out), full.substr(full.size() - 63));
    // The ".00" at the end is only display; the stored text has no point, hence 0.
    EXPECT_EQ(fracLen, 0);
}

// ---- editing ----------------------------------------------------------------------------------

TEvent keyEvent(ushort keyCode) {
    TEvent e;
    e.what = evKeyDown;
    e.keyDown.keyCode = keyCode;
    // No shift key is held by default; a test that needs one sets this field after the call.
    e.keyDown.controlKeyState = 0;
    return e;
}

// A selected line outside any dialog; each character of keys is one key press.
struct Line {
    TFormattedNumeric view;
    Line(short decimals, int length) : view(TRect(0, 0, 12, 1), length, nullptr, decimals) {
        // A line that is not selected leaves key presses alone, so without this press() would type
        // nothing.
        view.setState(sfSelected, True);
    }
    void press(const std::string& keys) {
        for (char c : keys) {
            // Each key needs a new event, because the line turns an event it has used into
            // evNothing. The cast to uchar keeps a character above 0x7F from becoming a negative
            // code.
            TEvent e = keyEvent(keyCodeForChar(static_cast<uchar>(c)));
            view.handleEvent(e);
        }
    }
    std::string text() const { return view.data; }
};

// length is the constructor's argument, terminator included: with 11 the text may have 10
// characters. keys may hold '\b' for Backspace and '\x19' for Ctrl+Y, which empties the line.
struct Edit {
    short decimals;
    int length;
    const char* keys;
    const char* text;
};

class EditingTest : public testing::TestWithParam<Edit> {};

// Only the text after the last key is compared, so a key that is refused or undone shows by what
// is missing from the result.
TEST_P(EditingTest, EditsTheEnd) {
    const Edit& e = GetParam();
    Line line(e.decimals, e.length);
    line.press(e.keys);
    EXPECT_EQ(line.text(), e.text) << "keys '" << e.keys << "'";
}

// Two limits apply with length 11. The stored text may have 10 characters, sign included, and the
// display text 10 without its sign: "-123456.78" fills the first and, as "123,456.78", the second.
// A minus typed again removes the sign, and a plus replaces a minus. A digit typed after a lone 0
// replaces it, and a 0 straight after a sign is dropped. Backspace over the only digit takes the
// sign too. A point is ignored without decimals or when there is one already. The literal "12\x19"
// "3" is split because \x19 would otherwise take in the 3 as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Table, EditingTest,
    testing::Values(Edit{0, 11, "12345678", "12345678"},
                    Edit{0, 11, "123456789", "12345678"},  // 11 display characters: undone
                    Edit{2, 11, "1234", "1234"}, Edit{2, 11, "1234.5", "1234.5"},
                    Edit{2, 11, "1234.567", "1234.56"},  // third decimal undone
                    Edit{2, 11, "1234567", "123456"},    // '1,234,567.00' is too long
                    Edit{0, 11, "-", "-"}, Edit{0, 11, "-5", "-5"}, Edit{0, 11, "-50", "-50"},
                    Edit{0, 11, "-50-", "50"}, Edit{0, 11, "-50-+", "+50"},
                    Edit{0, 11, "-50+", "+50"}, Edit{0, 11, "-0", "-"}, Edit{0, 11, "-5\b", ""},
                    Edit{0, 11, "-5\b7", "7"}, Edit{0, 11, "12\b", "1"}, Edit{0, 11, "12\x19", ""},
                    Edit{0, 11,
                         "12\x19"
                         "3",
                         "3"},
                    Edit{0, 11, "05", "5"}, Edit{0, 11, "000", "0"}, Edit{0, 11, "1.2", "12"},
                    Edit{2, 11, "1..2", "1.2"}, Edit{2, 11, "-.5", "-.5"},
                    Edit{2, 11, "123456.78", "123456.78"},
                    // A full text: the extra character does not fit and changes nothing.
                    Edit{2, 11, "-123456.789", "-123456.78"}, Edit{0, 4, "-123", "-12"},
                    Edit{0, 4, "123-", "123"}));

// Keys outside the line's table: the line's own cursor and editing keys and other characters are
// swallowed; the keys the dialog and the program act on go on unchanged.
struct OtherKey {
    // passes tells whether the event must come back whole, for the dialog or program to act on, or
    // be used up by the line. In both cases the text must stay as it is.
    const char* name;
    ushort code;
    ushort shiftState;
    bool passes;
};

const OtherKey kOtherKeys[] = {
    {"Left", kbLeft, 0, false},
    {"Shift+Right", kbRight, kbLeftShift, false},
    {"Home", kbHome, 0, false},
    {"End", kbEnd, 0, false},
    {"Del", kbDel, 0, false},
    {"Ins", kbIns, 0, false},
    {"Up", kbUp, 0, false},
    {"PgDn", kbPgDn, 0, false},
    {"Ctrl+Left", kbCtrlLeft, kbCtrlShift, false},
    {"a", keyCodeForChar('a'), 0, false},
    {"K", keyCodeForChar('K'), kbLeftShift, false},
    {"space", keyCodeForChar(' '), 0, false},
    {"comma", keyCodeForChar(','), 0, false},
    {"Ctrl+A", keyCodeForChar(1), kbCtrlShift, false},
    {"Alt+1", 0x7800, kbAltShift, false},  // not a hot letter: no control uses it
    {"Enter", kbEnter, 0, true},
    {"Esc", kbEsc, 0, true},
    {"Tab", kbTab, 0, true},
    {"Shift+Tab", kbShiftTab, kbLeftShift, true},
    {"Alt+K", kbAltK, kbAltShift, true},
    {"Alt+X", kbAltX, kbAltShift, true},
    {"Alt+Q", kbAltQ, kbAltShift, true},  // the lowest and highest Alt+letter codes
    {"Alt+M", kbAltM, kbAltShift, true},
    {"Alt+L", kbAltL, kbAltShift, true},
    {"F1", kbF1, 0, true},
    {"F10", kbF10, 0, true},
    {"Shift+F3", kbF3, kbLeftShift, true},
    {"Alt+F2", kbF2, kbAltShift, true},
    {"Ctrl+F5", kbF5, kbCtrlShift, true},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// OtherKey; without it a failure would print the raw bytes of the struct.
void PrintTo(const OtherKey& k, std::ostream* os) {
    *os << k.name;
}

class OtherKeyTest : public testing::TestWithParam<OtherKey> {};

TEST_P(OtherKeyTest, IsSwallowedOrPassesUnchanged) {
    const OtherKey& k = GetParam();
    // Both kinds of line are tried, whole numbers and two decimals, since the decimals decide
    // which characters count as input.
    for (short decimals : {short(0), short(2)}) {
        Line line(decimals, 11);
        // With a text already there, a key that moved, deleted or inserted would leave something
        // other than "12".
        line.press("12");
        TEvent e = keyEvent(k.code);
        e.keyDown.controlKeyState = k.shiftState;
        line.view.handleEvent(e);
        EXPECT_EQ(line.text(), "12") << k.name;
        if (k.passes) {
            // Type, code and shift state are compared one by one, as a changed shift state alone
            // could turn the key into another command further on.
            EXPECT_EQ(e.what, evKeyDown) << k.name;
            EXPECT_EQ(e.keyDown.keyCode, k.code) << k.name;
            EXPECT_EQ(e.keyDown.controlKeyState, k.shiftState) << k.name;
        } else {
            EXPECT_EQ(e.what, evNothing) << k.name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, OtherKeyTest, testing::ValuesIn(kOtherKeys),
                         [](const testing::TestParamInfo<OtherKey>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "Shift+Right" becomes "ShiftRight". Two rows whose names
                             // differ only in punctuation would collide and stop the test program.
                             std::string n;
                             for (const char* c = info.param.name; *c != '\0'; ++c)
                                 if ((*c >= 'A' && *c <= 'Z') || (*c >= 'a' && *c <= 'z') ||
                                     (*c >= '0' && *c <= '9'))
                                     n += *c;
                             return n;
                         });

TEST(FormattedNumeric, MouseIsSwallowedWhileSelected) {
    Line line(0, 11);
    TEvent e;
    e.what = evMouseDown;
    e.mouse.where = TPoint(3, 0);
    e.mouse.buttons = mbLeftButton;
    e.mouse.eventFlags = 0;
    e.mouse.controlKeyState = 0;
    line.view.handleEvent(e);
    EXPECT_EQ(e.what, evNothing);
}

// Filling in the 0 does not depend on the line taking the event: the text becomes "0" and not "5",
// while the key press itself stays available to others.
TEST(FormattedNumeric, EmptyTextBecomesZeroAtTheNextEventSelectedOrNot) {
    TFormattedNumeric line(TRect(0, 0, 12, 1), 11, nullptr, 2);
    ASSERT_STREQ(line.data, "");
    TEvent e = keyEvent(keyCodeForChar('5'));
    line.handleEvent(e);  // not selected: the key is not the line's
    EXPECT_STREQ(line.data, "0");
    EXPECT_EQ(e.what, evKeyDown);
}

// An emptied line shows 0; however its text is used next without another event reaching it
// (the focus taken by a click elsewhere, the dialog's check, the data transfer), it is the 0 it
// shows. A lone sign shows no number and stays what it is: invalid.
TEST(FormattedNumeric, EmptiedLineIsZeroWhenItLosesTheFocusOrIsChecked) {
    // Each use is a lambda without captures, which is what lets it convert to a plain function
    // pointer.
    struct Use {
        const char* name;
        void (*apply)(TFormattedNumeric&);
    };
    const Use uses[] = {
        {"focus lost", [](TFormattedNumeric& l) { l.setState(sfFocused, False); }},
        {"selection lost", [](TFormattedNumeric& l) { l.setState(sfSelected, False); }},
        {"checked", [](TFormattedNumeric& l) { l.valid(cmOK); }},
        {"data read",
         [](TFormattedNumeric& l) {
             // A double gives the record enough room and alignment for both validators, the one
             // that transfers a short and the one that transfers a double.
             double sink[1];
             l.getData(sink);
         }},
    };
    struct Typed {
        short decimals;
        const char* keys;  // '\x19' Ctrl+Y
        const char* text;  // after the use
        bool valid;
    };
    // The keys with Ctrl+Y or Backspace leave an empty text, which must turn into "0". The lone
    // signs must survive every use, and the 7 shows that an ordinary number is not touched.
    const Typed typed[] = {{0, "12\x19", "0", true},  {0, "-5\b", "0", true},
                           {2, "1.5\x19", "0", true}, {0, "-", "-", false},
                           {2, "+", "+", false},      {0, "7", "7", true}};
    for (const Use& u : uses) {
        for (const Typed& t : typed) {
            SCOPED_TRACE(std::string(u.name) + ", keys '" + t.keys + "'");
            // The validator must suit the decimals, as it decides whether getData writes a short
            // or a double. The cast gives both branches the common type TValidator*. Both ranges
            // contain 0, so an emptied line passes the check.
            TValidator* v =
                t.decimals == 0
                    ? static_cast<TValidator*>(new TNumericValidator(-50, 50, ntShort, True))
                    : new TDoubleValidator(-9.5, 9.5, t.decimals, True);
            TFormattedNumeric line(TRect(0, 0, 12, 1), 11, v, t.decimals);
            // Both states are set first, so that losing either one in a use is a real change.
            // Being selected is also what makes the line accept the keys.
            line.setState(sfSelected, True);
            line.setState(sfFocused, True);
            for (char c : std::string(t.keys)) {
                TEvent e = keyEvent(keyCodeForChar(static_cast<uchar>(c)));
                line.handleEvent(e);
            }
            u.apply(line);
            EXPECT_STREQ(line.data, t.text);

            // The log is created after the use, so it holds just the reports of the valid() call
            // below and not those of the "checked" use.
            ReportLog log;
            EXPECT_EQ(line.valid(cmOK), t.valid ? True : False);
            EXPECT_EQ(log.boxes.empty(), t.valid);
            if (t.valid) {
                // The number in the record is the one the line shows.
                unsigned char rec[8];
                // The filler exposes a transfer that writes nothing: a short would then read as
                // 0x5555, 21845, which no row expects.
                std::memset(rec, 0x55, sizeof rec);
                line.getData(rec);
                if (t.decimals == 0) {
                    short n;
                    // The value is copied out because a byte array need not be aligned for a short
                    // or a double.
                    std::memcpy(&n, rec, sizeof n);
                    EXPECT_EQ(n, std::atoi(t.text));
                } else {
                    double d;
                    std::memcpy(&d, rec, sizeof d);
                    EXPECT_EQ(d, std::atof(t.text));
                }
            }
        }
    }
}

// One key removes one character and no more, even if the text still breaks the rule: "12." keeps
// its point on a line without decimals, "1.234" still has three decimals, and "123,456,789" is
// still one character over the limit of 10.
TEST(FormattedNumeric, TextsBreakingTheRulesLoseOneCharacterAtTheNextKey) {
    struct {
        short decimals;
        const char* text;
        const char* after;
    } const cases[] = {{0, "12.5", "12."}, {2, "1.2345", "1.234"}, {0, "1234567890", "123456789"}};
    for (const auto& c : cases) {
        Line line(c.decimals, 11);
        std::strcpy(line.view.data, c.text);
        // Left does no editing of its own, so any change to the text comes from enforcing the
        // rules.
        TEvent e = keyEvent(kbLeft);
        line.view.handleEvent(e);
        EXPECT_EQ(line.text(), c.after) << c.text;
    }
}

// The point goes together with its zeros, which leaves ".00" empty and "-0.0" as "-0". One digit
// other than 0 after the point keeps the whole fraction, final zeros included, as in "12.50".
TEST(FormattedNumeric, FocusDropsAPointFollowedOnlyByZeros) {
    struct {
        const char* text;
        const char* focused;
    } const cases[] = {{"12.00", "12"}, {"12.", "12"},      {"0.00", "0"},
                       {".00", ""},     {"12.50", "12.50"}, {"3.10", "3.10"},
                       {"100", "100"},  {"0", "0"},         {"-0.0", "-0"}};
    for (const auto& c : cases) {
        TFormattedNumeric line(TRect(0, 0, 12, 1), 11, nullptr, 2);
        std::strcpy(line.data, c.text);
        // No row here is empty, because an empty text would become "0" on losing the focus.
        line.setState(sfFocused, False);
        EXPECT_STREQ(line.data, c.text) << "losing the focus changes nothing";
        line.setState(sfFocused, True);
        EXPECT_STREQ(line.data, c.focused) << c.text;
    }
}

// ---- drawing ----------------------------------------------------------------------------------

TEST(FormattedNumeric, DrawsRightAlignedWithOneBlankColumn) {
    struct Shown {
        int width;
        int length;
        short decimals;
        std::string text;
        std::string row;  // the view's row on the screen
    };
    const std::string digits(200, '9');
    // 39 characters fill a 40-column view next to its blank column. They begin at a whole group:
    // three digits and then nine times a comma with three digits.
    const std::string tail = grouped(digits).substr(grouped(digits).size() - 39);
    // The last column stays blank and the display text ends just before it. A view too narrow
    // loses characters on the left: width 5 leaves four columns for "12,345,678", so ",678" shows,
    // and width 1 has room for the blank alone.
    std::vector<Shown> shown = {
        {12, 11, 0, "12345678", " 12,345,678 "},
        {12, 11, 2, "-1234.5", "  -1,234.50 "},
        {5, 11, 0, "12345678", ",678 "},  // narrower than maxLen + 2: the right end shows
        {2, 11, 0, "7", "7 "},
        {1, 11, 0, "7", " "},
        {40, 256, 0, digits, tail + " "},
        {12, 11, 2, "", "       0.00 "},  // inserted last: it has the focus
    };
    // Filled while the dialog is built, in the order of the table, so lines[i] belongs to
    // shown[i]. The lambdas hold references to these locals, which therefore have to outlive the
    // run at the end.
    std::vector<TFormattedNumeric*> lines;
    TInputLine* plain = nullptr;
    testapp::Config cfg;
    cfg.makeDialog = [&] {
        auto* d = new TDialog(TRect(0, 0, 60, 12), "Numbers");
        // The plain line stands at column 45, clear of the widest formatted line, which ends at
        // 42. It goes in first so that the focus is left to the last formatted line.
        plain = new TInputLine(TRect(45, 1, 55, 2), 5);
        d->insert(plain);
        int y = 1;
        for (const Shown& s : shown) {
            auto* line = new TFormattedNumeric(TRect(2, y, 2 + s.width, y + 1), s.length, nullptr,
                                               s.decimals);
            std::strcpy(line->data, s.text.c_str());
            d->insert(line);
            lines.push_back(line);
            ++y;
        }
        return d;
    };
    ui::Session s;
    s.key(kbF3).then([&](const TMemoryScreen& scr) {
        // The loop below indexes both vectors together. A failed ASSERT leaves only this lambda,
        // not the whole test.
        ASSERT_EQ(lines.size(), shown.size());
        for (std::size_t i = 0; i < shown.size(); ++i) {
            // Screen reads take global coordinates, while the view's own origin is (0, 0) wherever
            // the dialog stands.
            const TPoint at = lines[i]->makeGlobal(TPoint(0, 0));
            EXPECT_EQ(scr.text(at.x, at.y, shown[i].width), shown[i].row) << "line " << i;
        }
        // The cursor of the focused line sits on the point.
        TFormattedNumeric* focused = lines.back();
        ASSERT_TRUE((focused->state & sfFocused) != 0);
        const TPoint f = focused->makeGlobal(TPoint(0, 0));
        // In "       0.00 " seven blanks and the 0 take columns 0 to 7, which puts the point at 8.
        EXPECT_EQ(scr.cursor(), TPoint(f.x + 8, f.y));
        EXPECT_EQ(scr.charAt(f.x + 8, f.y), '.');
    });
    s.run<testapp::App>(cfg);
}

// Focused or not, a formatted line takes the colour a plain input line takes, in colour and
// without: every cell of its row, the cursor's among them.
TEST(FormattedNumeric, ShowsTheFocusAsAPlainInputLineDoes) {
    for (ColourMode mode : {ColourMode::sixteen, ColourMode::eight, ColourMode::monochrome}) {
        SCOPED_TRACE(static_cast<int>(mode));
        TInputLine* plain = nullptr;
        TFormattedNumeric* formatted = nullptr;
        testapp::Config cfg;
        cfg.makeDialog = [&] {
            auto* d = new TDialog(TRect(0, 0, 40, 6), "Numbers");
            plain = new TInputLine(TRect(2, 1, 14, 2), 11);
            d->insert(plain);
            formatted = new TFormattedNumeric(TRect(2, 3, 14, 4), 11, nullptr, 2);
            d->insert(formatted);
            return d;
        };
        // Each line's attribute across its row, the same in every cell.
        const auto rowAttr = [](const TMemoryScreen& scr, const TView* v) -> int {
            const TPoint at = v->makeGlobal(TPoint(0, 0));
            const uchar a = scr.attrAt(at.x, at.y);
            for (int x = 1; x < v->size.x; ++x)
                if (scr.attrAt(at.x + x, at.y) != a) return -1;
            return a;
        };
        // The attributes are copied out as numbers because the comparison between the lines needs
        // values from two different steps.
        int plainFocused = -1, plainPassive = -1, formattedFocused = -1, formattedPassive = -1;
        ui::Session s;
        // The mode has to be set before the run, so that the dialog is drawn in it from the start.
        s.screen().setColourMode(mode);
        // The dialog opens with the formatted line (inserted last) focused.
        s.key(kbF3).then([&](const TMemoryScreen& scr) {
            ASSERT_NE(formatted, nullptr);
            ASSERT_TRUE((formatted->state & sfFocused) != 0);
            formattedFocused = rowAttr(scr, formatted);
            plainPassive = rowAttr(scr, plain);
            const TPoint at = formatted->makeGlobal(TPoint(0, 0));
            EXPECT_TRUE(scr.cursorVisible());
            EXPECT_EQ(scr.cursor(), TPoint(at.x + 8, at.y));
            // The cursor must not give its cell a colour of its own.
            EXPECT_EQ(scr.attrAt(scr.cursor().x, scr.cursor().y), formattedFocused);
        });
        // Tab moves the focus from the formatted line to the plain one, which supplies the other
        // half of each pair.
        s.key(kbTab).then([&](const TMemoryScreen& scr) {
            ASSERT_TRUE((plain->state & sfFocused) != 0);
            plainFocused = rowAttr(scr, plain);
            formattedPassive = rowAttr(scr, formatted);
            const TPoint at = formatted->makeGlobal(TPoint(0, 0));
            EXPECT_EQ(scr.text(at.x, at.y, 12), "       0.00 ") << "still right-aligned";
        });
        s.key(kbEsc);
        s.run<testapp::App>(cfg);
        // Still -1 if the second step never ran or the focused plain row was not uniform; the
        // comparisons would then mean nothing.
        ASSERT_NE(plainFocused, -1);
        // If focus made no difference to the plain line, the two equalities below could not show
        // that the formatted line follows it.
        EXPECT_NE(plainFocused, plainPassive);
        EXPECT_EQ(formattedFocused, plainFocused);
        EXPECT_EQ(formattedPassive, plainPassive);
        // In monochrome attributes the bits 0x70 are the background, all set for reversed text,
        // and foreground 1 on background 0 is underlined. The mask 0x77 leaves out the intensity
        // and blink bits.
        if (mode == ColourMode::monochrome) {
            EXPECT_EQ(formattedFocused & 0x70, 0x70) << "reversed";
            EXPECT_EQ(formattedPassive & 0x77, 0x01) << "underlined";
        }
    }
}

}  // namespace
