// The Derived dialog: typed numeric lines in two columns, the formatted numeric line's own
// editing, the empty-accepting picture, the case-insensitive list, the custom message, the order
// of reports, the initial values again when it is reopened, and the numbers in a comma-decimal
// locale.
#include <cstring>
#include <string>
#include <vector>

#include <valdemo/framework/button.h>
#include "shell/dialog_data.h"
#include "shell/myapp.h"
#include "support/comma_locale.h"
#include "support/message_log.h"
#include "support/top_dialog.h"
#include "support/ui_harness.h"

using namespace valdemo;

using namespace shell_ui;

namespace {

// Input lines in insertion order: rows 1 to 6 take two each (unformatted, formatted), then the
// empty-accepting picture, the city list and the custom-message picture.
constexpr int kDoubleLine = 11;
constexpr int kDoubleFormatted = 12;
constexpr int kEmptyPicture = 13;
constexpr int kCity = 14;
constexpr int kCustom = 15;

constexpr const char* kCustomMessage =
    "You can't press OK until you enter the data correctly.  Here's an example: 123-1234";
constexpr const char* kNotListed = "Input is not in list of valid strings";

// The columns of line n on the screen.
std::string shown(const TMemoryScreen& scr, int n) {
    // Reads the screen cells and not the line's data, so a test can tell the painted number from
    // the stored text. A missing line gives a readable marker that fails the comparison and does
    // not dereference null.
    TInputLine* l = line(n);
    if (l == nullptr) return "<no line>";
    const TPoint at = screenOrigin(l);
    return scr.text(at.x, at.y, l->size.x);
}

// Drops blanks at both ends, so "  0.00 " has a = 2 and a last non-blank at 5 and yields four
// characters. An all-blank string has to return early, because substr() throws when it starts at
// npos.
std::string trimmed(const std::string& s) {
    const auto a = s.find_first_not_of(' ');
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// How a 12-column formatted line shows `display`: right-aligned, one blank column at the right.
std::string rightAligned(const std::string& display) {
    // "1,234.50" has 8 characters, so 12 - 1 - 8 = 3 blanks go in front and one behind. `display`
    // may have at most 11 characters: a longer one would wrap the unsigned count round to a huge
    // number.
    return std::string(12 - 1 - display.size(), ' ') + display + " ";
}

// From the first line (where the dialog opens): gives rows 8 and 9 texts that pass OK, then
// moves on to line n.
void completeListAndPictureThenGoTo(ui::Session& s, int n) {
    s.keys({kbShiftTab, kbShiftTab}).type("1234567");  // row 9 (auto-filled to 123-4567)
    s.key(kbShiftTab).type("boise");                   // row 8
    s.keys({kbTab, kbTab, kbTab});                     // row 9, OK, line 1
    for (int i = 1; i < n; ++i) s.key(kbTab);
}

void goTo(ui::Session& s, int n) {
    for (int i = 1; i < n; ++i) s.key(kbTab);
}

TEST(DerivedDialog, OpensWithZerosEmptyTextsAndTheFocusInTheFirstLine) {
    MessageLog log;
    ui::Session s;
    s.command(cmDerivedDialog).then([](const TMemoryScreen& scr) {
        ASSERT_EQ(title(), "Derived Validators");
        EXPECT_EQ(topDialog()->size, TPoint(62, 16));
        EXPECT_EQ(screenOrigin(topDialog()), TPoint(9, 4)) << "centred on the desktop";
        // getData() fills a whole DerivedDialogData in later tests, so the views' sizes have to
        // add up to exactly the size of the record.
        EXPECT_EQ(topDialog()->dataSize(), sizeof(DerivedDialogData));
        for (int n = 1; n <= 10; ++n) {
            EXPECT_EQ(text(n), "0") << "line " << n;
            // Plain lines are compared without their blanks. Formatted lines are compared over all
            // 12 columns, because their alignment is part of what they promise.
            if (n % 2 == 1) {
                EXPECT_EQ(trimmed(shown(scr, n)), "0") << "line " << n;
            } else {
                EXPECT_EQ(shown(scr, n), rightAligned("0")) << "line " << n;
            }
        }
        EXPECT_EQ(text(kDoubleLine), "0.00");
        EXPECT_EQ(trimmed(shown(scr, kDoubleLine)), "0.00");
        EXPECT_EQ(text(kDoubleFormatted), "0.00");
        EXPECT_EQ(shown(scr, kDoubleFormatted), rightAligned("0.00"));
        for (int n = kEmptyPicture; n <= kCustom; ++n) {
            EXPECT_EQ(text(n), "") << "line " << n;
            EXPECT_EQ(trimmed(shown(scr, n)), "") << "line " << n;
        }
        // Fifteen lines and no more: allTexts() stops at the first null line and depends on this.
        EXPECT_EQ(line(16), nullptr);
        EXPECT_EQ(focusedLine(), 1);

        const TPoint first = screenOrigin(line(1));
        EXPECT_EQ(scr.find("Unformatted"), TPoint(first.x, first.y - 1));
        // The capital F keeps this search from matching inside "Unformatted".
        EXPECT_EQ(scr.find("Formatted"), TPoint(screenOrigin(line(2)).x + 1, first.y - 1));
        const char* labels[] = {"Numeric short:",
                                "Numeric unsigned short:",
                                "Numeric int:",
                                "Numeric unsigned int:",
                                "Numeric long:",
                                "Numeric double:",
                                "Picture allowing empty field:",
                                "Case insensitive string list:",
                                "User definable error message:"};
        // Rows 1 to 6 are measured from their plain line, the left one of the pair, hence the odd
        // numbers; the three text rows have a single line each.
        const int lineOfRow[] = {1, 3, 5, 7, 9, 11, 13, 14, 15};
        for (int r = 0; r < 9; ++r) {
            const TPoint at = screenOrigin(line(lineOfRow[r]));
            const std::string label = labels[r];
            // Each label ends one blank column before its line.
            EXPECT_EQ(scr.find(label), TPoint(at.x - 1 - static_cast<int>(label.size()), at.y))
                << label;
        }
    });
    // The text rows are still empty here and would not pass OK, so an empty log at the end also
    // shows that Esc closes without checking.
    s.key(kbEsc).then([](const TMemoryScreen&) { EXPECT_EQ(topDialog(), nullptr); });
    s.run<TMyApp>();
    EXPECT_TRUE(log.boxes.empty());
}

// ---- the formatted column -----------------------------------------------------------------------

struct Typing {
    int line;
    const char* keys;  // '\b' Backspace, '\x19' Ctrl+Y
    // The number as painted, before rightAligned() pads it.
    const char* display;
    // The line's own data: no thousands separators and no filled-in decimals. It can be empty
    // while the display shows a zero.
    const char* text;
};

// Each case starts from the "0" the line holds once it has the focus, and the first digit replaces
// that zero. A minus typed later toggles the sign, so "-50-" ends as "50", while a plus sets it,
// giving "+50". Backspace over the only digit takes the sign along: "-5" becomes empty, not "-".
// The double line fills in missing decimals for display only, even behind a lone sign.
const Typing kTypings[] = {
    {10, "12345678", "12,345,678", "12345678"},
    {10, "123456789", "12,345,678", "12345678"},  // the ninth digit is undone
    {kDoubleFormatted, "1234", "1,234.00", "1234"},
    {kDoubleFormatted, "1234.5", "1,234.50", "1234.5"},
    {kDoubleFormatted, "1234.56", "1,234.56", "1234.56"},
    {kDoubleFormatted, "1234.567", "1,234.56", "1234.56"},  // the third decimal is undone
    {2, "-", "-", "-"},
    {2, "-5", "-5", "-5"},
    {2, "-50", "-50", "-50"},
    {2, "-50-", "50", "50"},
    {2, "-50-+", "+50", "+50"},
    {2, "-0", "-", "-"},  // no zero right after a lone sign
    {kDoubleFormatted, "-", "-.00", "-"},
    {2, "-5\b", "0", ""},
    {2, "12\b", "1", "1"},
    {2, "12\x19", "0", ""},
    {kDoubleFormatted, "12.5\x19", "0.00", ""},
    {2, "1.", "1", "1"},  // no point with 0 decimals
    {kDoubleFormatted, "1..5", "1.50", "1.5"},
    {2, "7a ,*", "7", "7"},
    {4, "-5", "-5", "-5"},  // the formatted line does not ask its validator while typing
};

class FormattedTyping : public testing::TestWithParam<Typing> {};

TEST_P(FormattedTyping, ShowsTheFormattedNumber) {
    const Typing& t = GetParam();
    ui::Session s;
    s.command(cmDerivedDialog).then(nullptr);
    goTo(s, t.line);
    // Data and screen are checked separately, since a wrong separator or decimal would show only
    // on the screen and a formatted string leaking into the data only in the text.
    s.type(t.keys).then([&](const TMemoryScreen& scr) {
        EXPECT_EQ(focusedLine(), t.line);
        EXPECT_EQ(text(t.line), t.text);
        EXPECT_EQ(shown(scr, t.line), rightAligned(t.display));
    });
    s.key(kbEsc);
    s.run<TMyApp>();
}

INSTANTIATE_TEST_SUITE_P(Cases, FormattedTyping, testing::ValuesIn(kTypings));

TEST(DerivedDialog, FormattedLineCursorFollowsTheFraction) {
    ui::Session s;
    s.command(cmDerivedDialog).then(nullptr);
    goTo(s, kDoubleFormatted);
    // Builds a callback for then(). The column is captured by value because the callback runs
    // during run(), long after this call has returned.
    const auto cursorAt = [](int column) {
        return [column](const TMemoryScreen& scr) {
            const TPoint at = screenOrigin(line(kDoubleFormatted));
            EXPECT_EQ(scr.cursor(), TPoint(at.x + column, at.y));
            EXPECT_TRUE(scr.cursorVisible());
        };
    };
    // Focus turned '0.00' into '0': the cursor sits on the point.
    s.then([&](const TMemoryScreen& scr) {
        // "0.00" is painted in columns 7 to 10 of the 12, which puts the point in column 8. The
        // whole part grows to the left of it, so the cursor stays at 8 until a point is typed.
        EXPECT_EQ(text(kDoubleFormatted), "0");
        EXPECT_EQ(text(kDoubleLine), "0.00") << "the plain line keeps its text";
        cursorAt(8)(scr);
    });
    s.type("12").then(cursorAt(8));
    // The typed point moves the cursor to the first decimal, column 9.
    s.type(".").then(cursorAt(9));
    s.type("5").then(cursorAt(10));
    // The second decimal fills column 10, the last one before the trailing blank, so the cursor
    // has nowhere further to go.
    s.type("6").then(cursorAt(10));
    s.key(kbEsc);
    s.run<TMyApp>();
}

TEST(DerivedDialog, FocusKeepsAFractionThatIsNotAllZeros) {
    ui::Session s;
    s.command(cmDerivedDialog).then(nullptr);
    // The text is put straight into the line's data before goTo(), because the trimming under test
    // happens when the line receives the focus. "3.10" must survive whole, its last zero included;
    // only a fraction of nothing but zeros is dropped.
    s.act([] { std::strcpy(line(kDoubleFormatted)->data, "3.10"); }).then(nullptr);
    goTo(s, kDoubleFormatted);
    s.then([](const TMemoryScreen& scr) {
        EXPECT_EQ(text(kDoubleFormatted), "3.10");
        EXPECT_EQ(shown(scr, kDoubleFormatted), rightAligned("3.10"));
    });
    s.key(kbEsc);
    s.run<TMyApp>();
}

TEST(DerivedDialog, EmptiedFormattedLineStoresZeroAtTheNextEvent) {
    ui::Session s;
    // After the Backspace the data is empty and the 0 exists only on the screen.
    s.command(cmDerivedDialog).key(kbTab).type("-5\b").then([](const TMemoryScreen& scr) {
        EXPECT_EQ(text(2), "");
        EXPECT_EQ(shown(scr, 2), rightAligned("0"));
    });
    // Left does nothing of its own in a formatted line, so the stored "0" comes from the handling
    // of an event as such, not from this key.
    s.key(kbLeft).then([](const TMemoryScreen&) { EXPECT_EQ(text(2), "0"); });
    s.key(kbEsc);
    s.run<TMyApp>();
}

// An emptied formatted line left with the mouse, for another line or straight for OK, is checked
// and transferred as the 0 it shows.
struct EmptiedAndLeft {
    int line;
    // Has to leave the line's text empty; the test checks that before it clicks.
    const char* keys;
    bool viaAnotherLine;  // else OK is clicked at once
};

class EmptiedFormattedLine : public testing::TestWithParam<EmptiedAndLeft> {};

TEST_P(EmptiedFormattedLine, PassesOkAfterAMouseClick) {
    const EmptiedAndLeft& t = GetParam();
    const bool isDouble = t.line == kDoubleFormatted;
    // Screen places inside the dialog, which opens at (9, 4): line 1 and the OK button.
    const TPoint lineOne(9 + 33 + 2, 4 + 3), okButton(9 + 26 + 3, 4 + 13);
    MessageLog log;
    ui::Session s;
    s.command(cmDerivedDialog).then(nullptr);
    // With rows 8 and 9 filled and the other numeric lines at their zeros, the emptied line is the
    // only one that could make OK fail.
    completeListAndPictureThenGoTo(s, t.line);
    s.type(t.keys).then([&](const TMemoryScreen& scr) {
        EXPECT_EQ(focusedLine(), t.line);
        EXPECT_EQ(text(t.line), "");
        EXPECT_EQ(shown(scr, t.line), rightAligned(isDouble ? "0.00" : "0"));
    });
    if (t.viaAnotherLine) {
        s.click(lineOne.x, lineOne.y).then([&](const TMemoryScreen& scr) {
            EXPECT_EQ(focusedLine(), 1);
            EXPECT_EQ(text(t.line), "0");
            EXPECT_EQ(shown(scr, t.line), rightAligned(isDouble ? "0.00" : "0"));
            DerivedDialogData rec;
            // Fills the record with a non-zero pattern, so a field that getData() left untouched
            // could not pass for the expected 0.
            std::memset(&rec, 0x55, sizeof rec);
            topDialog()->getData(&rec);
            // In the record's pairs, index 0 belongs to the plain line and index 1 to the
            // formatted one.
            if (isDouble)
                EXPECT_EQ(rec.doubleValue[1], 0.0);
            else
                EXPECT_EQ(rec.shortValue[1], 0);
        });
    }
    s.click(okButton.x, okButton.y).then([&](const TMemoryScreen& scr) {
        // The streamed message is evaluated only when the expectation fails, that is when a box
        // exists, so front() is not reached on an empty log.
        EXPECT_TRUE(log.boxes.empty()) << log.boxes.front().text;
        EXPECT_EQ(topDialog(), nullptr) << scr.screenText();
    });
    s.run<TMyApp>();
}

INSTANTIATE_TEST_SUITE_P(Cases, EmptiedFormattedLine,
                         testing::Values(EmptiedAndLeft{2, "\x19", true},
                                         EmptiedAndLeft{2, "-5\b", false},
                                         EmptiedAndLeft{kDoubleFormatted, "12\x19", true},
                                         EmptiedAndLeft{kDoubleFormatted, "\x19", false}));

TEST(DerivedDialog, FormattedLineSwallowsItsOtherKeysButTabAndEsc) {
    ui::Session s;
    s.command(cmDerivedDialog).key(kbTab).type("12").then(nullptr);
    // Del must not erase, Up and Down must not move the focus, and the title shows that the dialog
    // is still on top. A plain line would act on several of these keys.
    s.keys({kbLeft, kbHome, kbEnd, kbRight, kbDel, kbIns, kbUp, kbDown})
        .then([](const TMemoryScreen& scr) {
            EXPECT_EQ(focusedLine(), 2);
            EXPECT_EQ(text(2), "12");
            EXPECT_EQ(shown(scr, 2), rightAligned("12"));
            EXPECT_EQ(title(), "Derived Validators");
        });
    s.key(kbTab).then([](const TMemoryScreen&) { EXPECT_EQ(focusedLine(), 3); });
    s.key(kbShiftTab).then([](const TMemoryScreen&) { EXPECT_EQ(focusedLine(), 2); });
    s.key(kbEsc).then([](const TMemoryScreen&) { EXPECT_EQ(topDialog(), nullptr); });
    s.run<TMyApp>();
}

// The cells of line n: their one attribute, or -1 when they differ.
int attrOf(const TMemoryScreen& scr, int n) {
    // An attribute is a uchar, 0 to 255, so -1 cannot be mistaken for one. A missing line gives -1
    // as well.
    TInputLine* l = line(n);
    if (l == nullptr) return -1;
    const TPoint at = screenOrigin(l);
    const uchar a = scr.attrAt(at.x, at.y);
    // Column 0 supplied the reference value, so the comparison starts at column 1.
    for (int x = 1; x < l->size.x; ++x)
        if (scr.attrAt(at.x + x, at.y) != a) return -1;
    return a;
}

// The attribute of line n's first column, outside the selection a plain line shows.
int edgeAttrOf(const TMemoryScreen& scr, int n) {
    // attrOf() would return -1 for a focused plain line, whose selected text has a different
    // attribute from the cells around it.
    TInputLine* l = line(n);
    if (l == nullptr) return -1;
    const TPoint at = screenOrigin(l);
    return scr.attrAt(at.x, at.y);
}

class FormattedFocus : public testing::TestWithParam<ColourMode> {};

// Tabbing into a formatted line gives it the focused field's look, the cell under the cursor
// included, as a plain line shows it; leaving it gives it back the look of the other fields.
TEST_P(FormattedFocus, LooksLikeAFocusedPlainLine) {
    const ColourMode mode = GetParam();
    // Set by the first callback and read by the later ones, so the callbacks share them by
    // reference. They must not be read while the script is still being built.
    int focused = -1, passive = -1;
    ui::Session s;
    // Comes before the run, so the dialog is drawn in this mode from the start.
    s.screen().setColourMode(mode);
    s.command(cmDerivedDialog).then([&](const TMemoryScreen& scr) {
        ASSERT_EQ(focusedLine(), 1);
        focused = edgeAttrOf(scr, 1);  // its text is selected
        passive = attrOf(scr, 3);
        EXPECT_NE(focused, -1);
        EXPECT_NE(focused, passive);
        for (int n : {2, 4, kDoubleFormatted}) EXPECT_EQ(attrOf(scr, n), passive) << n;
        if (mode == ColourMode::monochrome) {
            // 0x70 masks the background bits of a text-mode attribute; all three set means a light
            // background, the reversed look.
            EXPECT_EQ(focused & 0x70, 0x70) << "the focused field is reversed";
            EXPECT_EQ(passive, 0x01) << "the others are underlined";
        }
    });
    int at = 1;  // the focused line as the script goes
    for (int n : {2, kDoubleFormatted}) {
        for (; at < n; ++at) s.key(kbTab);
        // n is copied because the loop variable is gone when the callback runs; focused and
        // passive stay references because they have no values yet.
        s.then([&, n](const TMemoryScreen& scr) {
            ASSERT_EQ(focusedLine(), n);
            EXPECT_EQ(attrOf(scr, n), focused) << scr.screenText();
            EXPECT_EQ(attrOf(scr, 1), passive);
            EXPECT_EQ(shown(scr, n), rightAligned(n == 2 ? "0" : "0.00"));
            // This `at` is the line's place on the screen and hides the focus counter outside.
            const TPoint at = screenOrigin(line(n));
            ASSERT_TRUE(scr.cursorVisible());
            EXPECT_EQ(scr.cursor().y, at.y);
            // A lone "0" is painted in column 10, just before the trailing blank, and the point of
            // "0.00" in column 8.
            EXPECT_EQ(scr.cursor().x, at.x + (n == 2 ? 10 : 8)) << "the last digit, the point";
            EXPECT_EQ(scr.attrAt(scr.cursor().x, scr.cursor().y), focused);
        });
        s.type("-7").then([&, n](const TMemoryScreen& scr) {
            EXPECT_EQ(attrOf(scr, n), focused) << "typing keeps the look";
        });
        s.key(kbTab).then([&, n](const TMemoryScreen& scr) {
            EXPECT_EQ(attrOf(scr, n), passive);
            // The next line, 3 or 13, is a plain one, so only its edge is compared.
            EXPECT_EQ(edgeAttrOf(scr, n + 1), focused);
        });
        ++at;
    }
    s.key(kbEsc);
    s.run<TMyApp>();
}

INSTANTIATE_TEST_SUITE_P(Modes, FormattedFocus,
                         testing::Values(ColourMode::sixteen, ColourMode::eight,
                                         ColourMode::monochrome),
                         [](const testing::TestParamInfo<ColourMode>& info) {
                             // The names become part of the test names, where GoogleTest accepts
                             // only letters, digits and underscores and wants each to be unique.
                             return info.param == ColourMode::monochrome ? std::string("mono")
                                    : info.param == ColourMode::eight    ? std::string("eight")
                                                                         : std::string("sixteen");
                         });

// Alt-K presses OK from a formatted line as from any other field: the dialog is checked, the
// failing line reports, and a dialog that passes closes.
TEST(DerivedDialog, AltKFromAFormattedLinePressesOk) {
    MessageLog log;
    ui::Session s;
    // -7 lies within -50 to 50, so the line being typed in is not what refuses.
    s.command(cmDerivedDialog).key(kbTab).type("-7").alt('k').then([&](const TMemoryScreen&) {
        ASSERT_EQ(log.boxes.size(), 1u) << "rows 8 and 9 are empty";
        EXPECT_EQ(log.boxes[0].text, kCustomMessage);
        EXPECT_EQ(focusedLine(), kCustom);
        // Emptied so that the check after the second Alt-K sees only new boxes.
        log.clear();
    });
    s.type("1234567").key(kbShiftTab).type("boise").then(nullptr);
    for (int n = kCity; n > 2; --n) s.key(kbShiftTab);
    s.then([](const TMemoryScreen&) {
        ASSERT_EQ(focusedLine(), 2);
        EXPECT_EQ(text(2), "-7");
    });
    s.alt('k').then([&](const TMemoryScreen&) {
        EXPECT_TRUE(log.boxes.empty()) << log.boxes.front().text;
        EXPECT_EQ(topDialog(), nullptr) << "OK did not close the dialog";
    });
    s.run<TMyApp>();
}

// Ctrl+F5 moves the dialog while a formatted line has the focus, and the line keeps its text.
TEST(DerivedDialog, CtrlF5FromAFormattedLineMovesTheDialog) {
    TPoint before;
    ui::Session s;
    s.command(cmDerivedDialog).key(kbTab).type("12").then([&](const TMemoryScreen&) {
        before = screenOrigin(topDialog());
    });
    // Ctrl+F5 starts the move, the arrows shift the dialog by one column and one row, and Enter
    // ends it. The same arrows are swallowed when the formatted line itself gets them.
    s.key(kbF5, kbCtrlShift).keys({kbRight, kbDown, kbEnter}).then([&](const TMemoryScreen& scr) {
        EXPECT_EQ(title(), "Derived Validators");
        EXPECT_EQ(screenOrigin(topDialog()), TPoint(before.x + 1, before.y + 1));
        EXPECT_EQ(focusedLine(), 2);
        EXPECT_EQ(text(2), "12");
        EXPECT_EQ(shown(scr, 2), rightAligned("12"));
    });
    s.key(kbEsc);
    s.run<TMyApp>();
}

// ---- signs in the unformatted column ------------------------------------------------------------

TEST(DerivedDialog, SignsOnlyWhereABoundIsNegative) {
    struct {
        int line;
        bool signs;
    } const rows[] = {{1, true}, {3, false}, {5, true}, {7, false}, {9, true}, {11, true}};
    // Each line and sign gets a session of its own, twelve in all, so no text is carried over from
    // one case to the next.
    for (const auto& r : rows) {
        for (const char* sign : {"-", "+"}) {
            ui::Session s;
            s.command(cmDerivedDialog).then(nullptr);
            goTo(s, r.line);
            // Ctrl+Y empties the line first, so the sign arrives as the first character. Where
            // signs are refused, only the 7 is left.
            s.key(kbCtrlY).type(sign).type("7").then([&](const TMemoryScreen&) {
                EXPECT_EQ(text(r.line), r.signs ? std::string(sign) + "7" : "7")
                    << "line " << r.line << " sign " << sign;
            });
            s.type("-").then([&](const TMemoryScreen&) {
                EXPECT_EQ(text(r.line), r.signs ? std::string(sign) + "7" : "7")
                    << "a second sign after digits is refused";
            });
            s.key(kbEsc);
            s.run<TMyApp>();
        }
    }
}

TEST(DerivedDialog, ThirdDecimalCannotBeTypedIntoThePlainDoubleLine) {
    ui::Session s;
    s.command(cmDerivedDialog).then(nullptr);
    goTo(s, kDoubleLine);
    // The 5 is refused, not rounded in: the text stays "-12.34".
    s.key(kbCtrlY).type("-12.345").then(
        [](const TMemoryScreen&) { EXPECT_EQ(text(kDoubleLine), "-12.34"); });
    s.key(kbEsc);
    s.run<TMyApp>();
}

// ---- OK -----------------------------------------------------------------------------------------

struct Refusal {
    int line;
    const char* typed;
    const char* message;
};

// Also the message of the int lines, 5 and 6, which have the same bounds as the short ones.
const char* const kShort = "Value not in the range -50 to 50";
const char* const kUnsigned = "Value not in the range 0 to 50";
const char* const kLong = "Value not in the range -500000 to 500000";
const char* const kDouble = "Value not in the range -19999.99 to 19999.99";

const Refusal kRefusals[] = {
    {1, "51", kShort},    {2, "-51", kShort},     {3, "51", kUnsigned},   {4, "-5", kUnsigned},
    {5, "-51", kShort},   {6, "51", kShort},      {7, "51", kUnsigned},   {8, "-1", kUnsigned},
    {9, "500001", kLong}, {10, "-500001", kLong}, {11, "20000", kDouble}, {12, "-20000", kDouble},
    {1, "", kShort},      {11, "-.", kDouble},    {12, "-", kDouble},     {9, "-", kLong},
};

class DerivedRefusal : public testing::TestWithParam<Refusal> {};

TEST_P(DerivedRefusal, OkReportsTheRangeAndFocusesTheLine) {
    const Refusal& r = GetParam();
    MessageLog log;
    ui::Session s;
    s.command(cmDerivedDialog).then(nullptr);
    completeListAndPictureThenGoTo(s, r.line);
    s.key(kbCtrlY).type(r.typed).alt('k').then([&](const TMemoryScreen&) {
        expectRefused(log, r.message, "Derived Validators", r.line, r.typed);
    });
    s.key(kbEsc).then([](const TMemoryScreen&) { EXPECT_EQ(topDialog(), nullptr); });
    s.run<TMyApp>();
    // Checked after the run, so it covers the Esc as well: the single box is the one from Alt-K.
    EXPECT_EQ(log.boxes.size(), 1u) << "Esc must not validate";
}

INSTANTIATE_TEST_SUITE_P(Cases, DerivedRefusal, testing::ValuesIn(kRefusals));

TEST(DerivedDialog, ValuesAtTheBoundsPassAndReachTheRecordAsNumbers) {
    MessageLog log;
    ui::Session s;
    s.command(cmDerivedDialog).then(nullptr);
    completeListAndPictureThenGoTo(s, 1);
    // Entry n goes into line n + 1. "+50" must be read as 50. The last value is no bound: it is
    // there because its display has a separator and a filled-in decimal that must stay out of the
    // record.
    const char* typed[] = {"-50", "50", "0",       "50",     "-50",      "+50",
                           "0",   "50", "-500000", "500000", "19999.99", "-1234.5"};
    for (int n = 0; n < 12; ++n) {
        if (n > 0) s.key(kbTab);
        s.key(kbCtrlY).type(typed[n]);
    }
    s.then([](const TMemoryScreen& scr) {
        EXPECT_EQ(shown(scr, kDoubleFormatted), rightAligned("-1,234.50"));
        DerivedDialogData rec;
        // With this pattern a skipped field reads as neither a bound nor zero.
        std::memset(&rec, 0x55, sizeof rec);
        topDialog()->getData(&rec);
        EXPECT_EQ(rec.shortValue[0], -50);
        EXPECT_EQ(rec.shortValue[1], 50);
        EXPECT_EQ(rec.ushortValue[0], 0);
        EXPECT_EQ(rec.ushortValue[1], 50);
        EXPECT_EQ(rec.intValue[0], -50);
        EXPECT_EQ(rec.intValue[1], 50);
        EXPECT_EQ(rec.uintValue[0], 0);
        EXPECT_EQ(rec.uintValue[1], 50);
        EXPECT_EQ(rec.longValue[0], -500000);
        EXPECT_EQ(rec.longValue[1], 500000);
        EXPECT_EQ(rec.doubleValue[0], 19999.99);
        EXPECT_EQ(rec.doubleValue[1], -1234.5) << "the plain text, not '-1,234.50'";
        EXPECT_STREQ(rec.emptyPicture, "");
        // Typed as "boise" and "1234567": the record receives the list's spelling and the dash
        // that the picture filled in, not the raw keys.
        EXPECT_STREQ(rec.city, "Boise");
        EXPECT_STREQ(rec.customMessage, "123-4567");
    });
    // OK pressed from the formatted double line.
    s.alt('k').then([](const TMemoryScreen&) { EXPECT_EQ(topDialog(), nullptr); });
    s.run<TMyApp>();
    EXPECT_TRUE(log.boxes.empty()) << log.boxes.front().text;
}

TEST(DerivedDialog, LastInsertedLineReportsFirst) {
    MessageLog log;
    ui::Session s;
    // Row 1 out of range, row 8 listed, row 9 incomplete.
    s.command(cmDerivedDialog).key(kbCtrlY).type("51").then(nullptr);
    s.keys({kbShiftTab, kbShiftTab}).type("12");
    s.key(kbShiftTab).type("seattle").alt('k').then([&](const TMemoryScreen&) {
        ASSERT_EQ(log.boxes.size(), 1u);
        EXPECT_EQ(log.boxes[0].text, kCustomMessage);
        EXPECT_EQ(focusedLine(), kCustom);
        log.clear();
    });
    s.key(kbCtrlY).type("1234567").alt('k').then([&](const TMemoryScreen&) {
        ASSERT_EQ(log.boxes.size(), 1u);
        EXPECT_EQ(log.boxes[0].text, kShort);
        EXPECT_EQ(focusedLine(), 1);
        log.clear();
    });
    s.key(kbCtrlY).type("5").alt('k').then([&](const TMemoryScreen&) {
        EXPECT_TRUE(log.boxes.empty());
        EXPECT_EQ(topDialog(), nullptr);
    });
    s.run<TMyApp>();
}

// ---- the picture and list rows ------------------------------------------------------------------

TEST(DerivedDialog, EmptyPictureFieldPassesAPartOneDoesNot) {
    MessageLog log;
    ui::Session s;
    s.command(cmDerivedDialog).then(nullptr);
    completeListAndPictureThenGoTo(s, kEmptyPicture);
    s.type("12345").alt('k').then([&](const TMemoryScreen& scr) {
        // The dash appears by itself after the third digit, so five typed digits make six
        // characters.
        EXPECT_EQ(text(kEmptyPicture), "123-45");
        EXPECT_EQ(trimmed(shown(scr, kEmptyPicture)), "123-45");
        ASSERT_EQ(log.boxes.size(), 1u);
        EXPECT_EQ(log.boxes[0].text, "Error in picture format.\n ###-####");
        EXPECT_EQ(log.boxes[0].options, mfError | mfOKButton);
        EXPECT_EQ(focusedLine(), kEmptyPicture);
        log.clear();
    });
    s.key(kbCtrlY).alt('k').then([&](const TMemoryScreen&) {
        EXPECT_TRUE(log.boxes.empty());
        EXPECT_EQ(topDialog(), nullptr) << "the empty field passes";
    });
    s.run<TMyApp>();
}

struct CityKeys {
    const char* keys;
    const char* text;
};

class CityTyping : public testing::TestWithParam<CityKeys> {};

TEST_P(CityTyping, TakesTheListsLetterCase) {
    ui::Session s;
    s.command(cmDerivedDialog).keys({kbShiftTab, kbShiftTab, kbShiftTab});
    // The callback needs no capture: GetParam() is a static member function.
    s.type(GetParam().keys).then([](const TMemoryScreen& scr) {
        EXPECT_EQ(focusedLine(), kCity);
        EXPECT_EQ(text(kCity), GetParam().text);
        // The expected text is trimmed too, because the blank that ends "Las " cannot be told from
        // the empty columns after it.
        EXPECT_EQ(trimmed(shown(scr, kCity)), trimmed(GetParam().text));
    });
    s.key(kbEsc);
    s.run<TMyApp>();
}

// A key is kept only while the text still begins some entry of the list, and the text then takes
// that entry's letter case. "x" begins none and leaves the line empty; the x after "portland" is
// refused and the city stays.
INSTANTIATE_TEST_SUITE_P(Cases, CityTyping,
                         testing::Values(CityKeys{"boise", "Boise"}, CityKeys{"s", "S"},
                                         CityKeys{"SE", "Se"}, CityKeys{"x", ""},
                                         CityKeys{"las ", "Las "},
                                         CityKeys{"LAS VEGAS", "Las Vegas"},
                                         CityKeys{"portlandx", "Portland"}));

TEST(DerivedDialog, CityMustBeWhole) {
    MessageLog log;
    ui::Session s;
    s.command(cmDerivedDialog).keys({kbShiftTab, kbShiftTab}).type("1234567");
    s.key(kbShiftTab).type("sea").alt('k').then([&](const TMemoryScreen&) {
        ASSERT_EQ(log.boxes.size(), 1u);
        EXPECT_EQ(log.boxes[0].text, kNotListed);
        EXPECT_EQ(focusedLine(), kCity);
        // "sea" is a fair beginning while typing and has already become "Sea"; only OK asks for a
        // whole entry.
        EXPECT_EQ(text(kCity), "Sea");
        log.clear();
    });
    // The refusal leaves "Sea" in place and the next keys extend it to "Seattle", so only the
    // missing letters are typed.
    s.type("ttle").alt('k').then([&](const TMemoryScreen&) {
        EXPECT_TRUE(log.boxes.empty());
        EXPECT_EQ(topDialog(), nullptr);
    });
    s.run<TMyApp>();
}

TEST(DerivedDialog, CustomMessageBoxHasOnlyACancelButton) {
    // In this mode the box really opens, so title() and topDialog() refer to the box until it is
    // closed. It is still recorded in the log, as the checks at the end require.
    MessageLog log(MessageLog::kShow);
    ui::Session s;
    s.command(cmDerivedDialog).keys({kbShiftTab, kbShiftTab}).type("12");
    s.key(kbShiftTab).type("boise").alt('k').then([](const TMemoryScreen& scr) {
        ASSERT_EQ(title(), "Error") << scr.screenText();
        std::vector<std::string> buttons;
        for (TView* v : topDialog()->views())
            if (auto* b = dynamic_cast<TButton*>(v)) buttons.emplace_back(b->title);
        EXPECT_EQ(buttons, std::vector<std::string>{"Cancel"});
        EXPECT_TRUE(scr.contains("Cancel")) << scr.screenText();
        EXPECT_TRUE(scr.contains("You can't press OK")) << scr.screenText();
    });
    // This Esc closes only the box; the second one, further down, closes the dialog under it.
    s.key(kbEsc).then([](const TMemoryScreen& scr) {
        EXPECT_EQ(title(), "Derived Validators") << "the dialog stays open";
        EXPECT_FALSE(scr.contains("Cancel")) << scr.screenText();
        EXPECT_EQ(focusedLine(), kCustom);
        EXPECT_EQ(text(kCustom), "12");
    });
    s.key(kbEsc);
    s.run<TMyApp>();
    ASSERT_EQ(log.boxes.size(), 1u);
    EXPECT_EQ(log.boxes[0].text, kCustomMessage);
    EXPECT_EQ(log.boxes[0].options, mfError | mfCancelButton);
}

// ---- reopened -----------------------------------------------------------------------------------

std::vector<std::string> allTexts() {
    std::vector<std::string> v;
    // Relies on line() returning null past the last line.
    for (int n = 1; line(n) != nullptr; ++n) v.push_back(text(n));
    return v;
}

// The Derived dialog, closed with OK after edits in both numeric columns and the text rows (so
// its record has been written back), opens the next time with its initial values again.
TEST(DerivedDialogReopened, ShowsTheInitialValuesAfterAnAcceptedEdit) {
    MessageLog log;
    std::vector<std::string> first;
    ui::Session s;
    s.command(cmDerivedDialog).then([&](const TMemoryScreen&) {
        first = allTexts();
        // Guards the comparison at the end, which two empty lists would also pass.
        ASSERT_EQ(first.size(), 15u);
    });
    // Line 1 (short, unformatted), line 2 (its formatted twin), line 12 (double, formatted), then
    // the three text rows: every value valid, so OK closes the dialog and copies the record out.
    s.type("7").key(kbTab).type("-5").then(nullptr);
    for (int n = 2; n < 12; ++n) s.key(kbTab);
    s.type("12.5").key(kbTab).key(kbTab).type("boise").key(kbTab).type("1234567").then(
        [](const TMemoryScreen&) {
            EXPECT_EQ(text(1), "7");
            EXPECT_EQ(text(2), "-5");
            EXPECT_EQ(text(12), "12.5");
            EXPECT_EQ(text(14), "Boise");
            EXPECT_EQ(text(15), "123-4567");
        });
    s.alt('k').then([&](const TMemoryScreen&) {
        EXPECT_EQ(topDialog(), nullptr) << "OK did not close the dialog";
        EXPECT_TRUE(log.boxes.empty()) << log.boxes.front().text;
    });
    // Opened again within the same run of the application, where values kept from the first dialog
    // would show up.
    s.command(cmDerivedDialog).then([&](const TMemoryScreen&) {
        EXPECT_EQ(allTexts(), first);
        EXPECT_EQ(focusedLine(), 1);
    });
    s.key(kbEsc);
    s.run<TMyApp>();
}

// ---- locale -------------------------------------------------------------------------------------

using DerivedDialogCommaLocale = CommaLocaleTest;

TEST_F(DerivedDialogCommaLocale, ShowsAndReadsThePoint) {
    MessageLog log;
    ui::Session s;
    s.command(cmDerivedDialog).then([](const TMemoryScreen& scr) {
        EXPECT_EQ(text(kDoubleLine), "0.00");
        EXPECT_EQ(trimmed(shown(scr, kDoubleLine)), "0.00");
        EXPECT_EQ(shown(scr, kDoubleFormatted), rightAligned("0.00"));
        // A number printed through the locale would appear with this comma.
        EXPECT_FALSE(scr.contains("0,00")) << scr.screenText();
    });
    completeListAndPictureThenGoTo(s, kDoubleLine);
    // Plain line first, then its formatted twin, so both ways of reading a number are tried with a
    // point.
    s.key(kbCtrlY).type("-12.5").key(kbTab).type("1234.75").then([](const TMemoryScreen& scr) {
        // The comma here separates thousands; the decimal mark is still the point.
        EXPECT_EQ(shown(scr, kDoubleFormatted), rightAligned("1,234.75"));
        DerivedDialogData rec;
        topDialog()->getData(&rec);
        // Reading by the locale would stop at the point and give -12.
        EXPECT_EQ(rec.doubleValue[0], -12.5);
        EXPECT_EQ(rec.doubleValue[1], 1234.75);
    });
    s.key(kbTab).alt('k').then([](const TMemoryScreen&) { EXPECT_EQ(topDialog(), nullptr); });
    s.run<TMyApp>();
    EXPECT_TRUE(log.boxes.empty()) << log.boxes.front().text;
}

}  // namespace
