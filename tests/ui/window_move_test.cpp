// Dialogs on small screens and moved by the user: placement of a dialog larger than the desktop,
// dragging by the title bar, moving with Ctrl+F5 and the arrow keys, what a resize does to a
// moved and to an unmoved dialog, a dialog larger than the desktop following the focus, and the
// close box.
#include <cctype>
#include <string>
#include <vector>

#include <valdemo/framework/button.h>
#include <valdemo/framework/label.h>
#include <valdemo/framework/statusline.h>
#include "shell/myapp.h"
#include "support/top_dialog.h"
#include "support/ui_harness.h"

using namespace valdemo;

using namespace shell_ui;

namespace {

// The top dialog's origin on the desktop (which starts on screen row 1).
TPoint deskOrigin() {
    const TDialog* d = topDialog();
    return d != nullptr ? d->origin : TPoint(-999, -999);
}

bool moved() {
    const TDialog* d = topDialog();
    return d != nullptr && d->moved;
}

// The dialog's top frame row as shown: its top-left corner and the close box, both only when
// the corner is on the screen.
void expectCornerAndCloseBox(const TMemoryScreen& scr, TPoint at) {
    ASSERT_GE(at.x, 0);
    ASSERT_GE(at.y, 1);
    EXPECT_EQ(scr.text(at.x, at.y, 5), "╔═[■]") << scr.screenText();
}

const std::string kHint = "↑↓←→ Move  Enter Done  Esc Cancel";

// The view lies wholly inside the desktop of a screen of the given size (rows 1 to height - 2).
void expectInSight(const TView* v, int width, int height) {
    ASSERT_NE(v, nullptr);
    const TPoint a = screenOrigin(v);
    EXPECT_GE(a.x, 0);
    EXPECT_GE(a.y, 1);
    EXPECT_LE(a.x + v->size.x, width);
    EXPECT_LE(a.y + v->size.y, height - 1);
}

// The label of the top dialog linked to v.
const TLabel* labelOf(const TView* v) {
    for (const TView* p : topDialog()->views()) {
        const auto* l = dynamic_cast<const TLabel*>(p);
        if (l != nullptr && l->link == v) return l;
    }
    return nullptr;
}

struct SmallCase {
    const char* name;
    ushort command;
    int width, height;  // of the screen
    TPoint origin;      // expected, on the desktop
};

class SmallScreen : public testing::TestWithParam<SmallCase> {};

// A dialog wider or taller than the desktop opens with its top-left corner on it along that axis
// and stays centred along an axis where it fits; then it shifts, if it must, by the least amount
// that shows its first line (with the label, and the right frame when no line reaches further
// right, as far as they fit). Whatever is typed there is in sight.
TEST_P(SmallScreen, DialogOpensWithItsFirstLineInSight) {
    const SmallCase& c = GetParam();
    ui::Session s(c.width, c.height);
    s.command(c.command).then([&](const TMemoryScreen& scr) {
        ASSERT_NE(topDialog(), nullptr);
        EXPECT_EQ(deskOrigin(), c.origin);
        EXPECT_FALSE(moved());
        if (c.origin.x >= 0) expectCornerAndCloseBox(scr, screenOrigin(topDialog()));
        expectInSight(line(1), c.width, c.height);
        // The cursor is in the first line, on the screen.
        const TPoint at = screenOrigin(line(1));
        EXPECT_TRUE(scr.cursorVisible());
        EXPECT_EQ(scr.cursor().y, at.y);
        EXPECT_GE(scr.cursor().x, at.x);
        EXPECT_LT(scr.cursor().x, c.width);
    });
    s.keys({kbHome, kbEnd}).type("9").then([&](const TMemoryScreen& scr) {
        const TPoint at = screenOrigin(line(1));
        const std::string shown = scr.text(at.x, at.y, c.width - at.x);
        EXPECT_NE(shown.find('9'), std::string::npos) << "'" << shown << "' of " << text(1);
    });
    s.key(kbEsc);
    s.run<TMyApp>();
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, SmallScreen,
    testing::Values(
        // 42 x 8 on a desktop of 40 x 10: too wide, centred top to bottom ((10 - 8) / 2); its
        // first line (14 to 36) is in sight as it opens.
        SmallCase{"LookupAt40x12", cmLookupDialog, 40, 12, TPoint(0, 1)},
        // 62 x 16 on 70 x 10: too tall, centred left to right ((70 - 62) / 2).
        SmallCase{"DerivedAt70x12", cmDerivedDialog, 70, 12, TPoint(4, 0)},
        // 47 x 11: line 1 ends at 44, the right frame at 47, so 47 - 40 columns to the left.
        SmallCase{"RangeAt40x12", cmRangeDialog, 40, 12, TPoint(-7, 0)},
        // 69 x 10: line 1 ends at 65, the frame at 69.
        SmallCase{"FilterAt60x12", cmFilterDialog, 60, 12, TPoint(-9, 0)},
        SmallCase{"FilterAt40x12", cmFilterDialog, 40, 12, TPoint(-29, 0)},
        // 80 x 18: label and line (8 to 78) are too wide together, the line (46 to 78) is shown
        // with as much of its label as fits.
        SmallCase{"PictureAt40x12", cmPictureDialog, 40, 12, TPoint(-38, 0)},
        // 80 x 23: line 1 ends at 60 and other lines reach further right.
        SmallCase{"MorePicturesAt40x12", cmMorePicturesDialog, 40, 12, TPoint(-20, 0)}),
    [](const auto& info) { return std::string(info.param.name); });

// At 80 x 25 the String Lookup dialog (42 x 8) opens at (19, 7) on the desktop: screen (19, 8),
// close box at columns 21 to 23 of row 8.
constexpr int kLx = 19, kLy = 8;

struct DragCase {
    const char* name;
    TPoint from, to;  // screen
    TPoint origin;    // expected, on the desktop
    bool moves;
};

class Drag : public testing::TestWithParam<DragCase> {};

TEST_P(Drag, ByTheTitleBarOnlyAndClamped) {
    const DragCase& c = GetParam();
    ui::Session s;
    s.command(cmLookupDialog).then([](const TMemoryScreen&) {
        ASSERT_EQ(deskOrigin(), TPoint(kLx, kLy - 1));
    });
    s.drag(c.from.x, c.from.y, c.to.x, c.to.y).then([&](const TMemoryScreen& scr) {
        ASSERT_EQ(title(), "String Lookup Validators") << "the dialog must stay open";
        EXPECT_EQ(deskOrigin(), c.origin);
        EXPECT_EQ(moved(), c.moves);
        const TPoint at = screenOrigin(topDialog());
        // The title row is between the menu bar and the status line with at least 8 of its
        // columns on the screen, and the dialog is drawn where it now is.
        EXPECT_GE(at.y, 1);
        EXPECT_LE(at.y, 23);
        EXPECT_GE(at.x + 42, 8);
        EXPECT_LE(at.x, 80 - 8);
        if (at.x >= 0) {
            EXPECT_EQ(scr.text(at.x, at.y, 1), "╔") << scr.screenText();
        }
        EXPECT_EQ(scr.find("Alt-X Exit").y, 24) << "the status line stays uncovered";
        EXPECT_EQ(scr.find("Validator Examples").y, 0) << "so does the menu bar";
    });
    // The dialog still works where it is: Esc closes it.
    s.key(kbEsc).then([](const TMemoryScreen&) { EXPECT_EQ(topDialog(), nullptr); });
    s.run<TMyApp>();
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, Drag,
    testing::Values(
        DragCase{"ByTheTitle", {40, kLy}, {30, kLy + 3}, {kLx - 10, kLy - 1 + 3}, true},
        DragCase{"ByTheTopLeftCorner", {kLx, kLy}, {kLx + 5, kLy - 2}, {kLx + 5, kLy - 3}, true},
        DragCase{"NotAboveTheDesktop", {40, kLy}, {45, 0}, {kLx + 5, 0}, true},
        DragCase{"NotIntoTheStatusLine", {40, kLy}, {40, 24}, {kLx, 22}, true},
        // Held at its column 40, dragged to column 0: 8 columns stay, origin 8 - 42.
        DragCase{"LeftUntilEightColumnsRemain", {kLx + 40, kLy}, {0, kLy}, {-34, kLy - 1}, true},
        DragCase{"RightUntilEightColumnsRemain", {kLx + 1, kLy}, {79, kLy}, {72, kLy - 1}, true},
        DragCase{
            "SideFrameDoesNotMove", {kLx, kLy + 3}, {kLx - 10, kLy + 5}, {kLx, kLy - 1}, false},
        DragCase{"BottomFrameDoesNotMove", {40, kLy + 7}, {40, kLy + 10}, {kLx, kLy - 1}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Motion in several steps follows the pointer; a motion without the button (its release was
// lost) ends the drag where it was, and the next motion moves nothing.
TEST(Drag, FollowsThePointerAndEndsWithoutTheButton) {
    ui::Session s;
    s.command(cmLookupDialog).then(nullptr);
    s.mouseDown(40, kLy).mouseMove(41, kLy + 1, mbLeftButton).then([](const TMemoryScreen&) {
        EXPECT_EQ(deskOrigin(), TPoint(kLx + 1, kLy));
        EXPECT_TRUE(topDialog()->moving());
    });
    s.mouseMove(43, kLy + 2, mbLeftButton).then([](const TMemoryScreen& scr) {
        EXPECT_EQ(deskOrigin(), TPoint(kLx + 3, kLy + 1));
        EXPECT_EQ(scr.text(kLx + 3, kLy + 2, 1), "╔") << scr.screenText();
    });
    s.mouseMove(50, kLy + 4, 0).mouseMove(55, kLy + 6, mbLeftButton).then([](const TMemoryScreen&) {
        EXPECT_EQ(deskOrigin(), TPoint(kLx + 3, kLy + 1));
        EXPECT_FALSE(topDialog()->moving());
    });
    s.key(kbEsc);
    s.run<TMyApp>();
}

// Ctrl+F5 moves the dialog by keys; while it moves the status line says how and every other key
// is held back from the dialog's controls.
TEST(KeyMove, ArrowsMoveEnterKeepsEscPutsBack) {
    std::string before;
    ui::Session s;
    s.command(cmLookupDialog).then([&](const TMemoryScreen& scr) {
        EXPECT_EQ(scr.find("Alt-X Exit").y, 24);
        before = text(1);
    });
    s.key(kbF5, kbCtrlShift).then([](const TMemoryScreen& scr) {
        EXPECT_EQ(scr.find(kHint), TPoint(1, 24)) << scr.row(24);
        EXPECT_FALSE(scr.contains("Alt-X Exit"));
        EXPECT_EQ(deskOrigin(), TPoint(kLx, kLy - 1));
    });
    s.keys({kbRight, kbRight, kbRight, kbDown, kbUp, kbUp})
        .type("x")
        .key(kbTab)
        .key(kbBack)
        .then([&](const TMemoryScreen& scr) {
            EXPECT_EQ(deskOrigin(), TPoint(kLx + 3, kLy - 2));
            EXPECT_EQ(scr.text(kLx + 3, kLy - 1, 5), "╔═[■]") << scr.screenText();
            EXPECT_EQ(text(1), before) << "typing went into the line";
            EXPECT_EQ(focusedLine(), 1) << "Tab moved the focus";
        });
    s.key(kbEnter).then([&](const TMemoryScreen& scr) {
        EXPECT_EQ(title(), "String Lookup Validators") << "Enter ended the dialog";
        EXPECT_EQ(deskOrigin(), TPoint(kLx + 3, kLy - 2));
        EXPECT_TRUE(moved());
        EXPECT_EQ(scr.find("Alt-X Exit").y, 24);
        EXPECT_FALSE(scr.contains(kHint));
    });
    s.key(kbTab).then([](const TMemoryScreen&) { EXPECT_EQ(focusedLine(), 2); });
    // A second move put back with Esc: the place and the moved mark are as before it.
    s.key(kbF5, kbCtrlShift)
        .keys({kbLeft, kbLeft, kbDown})
        .key(kbEsc)
        .then([](const TMemoryScreen&) {
            EXPECT_EQ(title(), "String Lookup Validators") << "Esc closed the dialog";
            EXPECT_EQ(deskOrigin(), TPoint(kLx + 3, kLy - 2));
            EXPECT_TRUE(moved());
            EXPECT_FALSE(topDialog()->moving());
        });
    // F5 without Ctrl is no move key.
    s.key(kbF5).then([](const TMemoryScreen& scr) {
        EXPECT_FALSE(topDialog()->moving());
        EXPECT_FALSE(scr.contains(kHint));
    });
    s.key(kbEsc).then([](const TMemoryScreen&) { EXPECT_EQ(topDialog(), nullptr); });
    s.run<TMyApp>();
}

// The status line shows the longest form of the move hint that fits after its first column,
// whole: words go before keys, and nothing is cut in the middle of a word.
struct HintCase {
    int width;
    const char* hint;
};

class MoveHint : public testing::TestWithParam<HintCase> {};

TEST_P(MoveHint, LongestFormThatFits) {
    const HintCase& c = GetParam();
    ui::Session s(c.width, 12);
    s.command(cmLookupDialog).key(kbF5, kbCtrlShift).then([&](const TMemoryScreen& scr) {
        ASSERT_TRUE(topDialog() != nullptr && topDialog()->moving());
        std::string row = scr.row(11);
        row.erase(row.find_last_not_of(' ') + 1);
        // Built by append: gcc 12 at -O3 warns falsely (-Wrestrict) on " " + std::string.
        const std::string want = c.hint[0] != '\0' ? std::string(" ").append(c.hint) : "";
        EXPECT_EQ(row, want);
    });
    s.keys({kbEnter, kbEsc});
    s.run<TMyApp>();
}

INSTANTIATE_TEST_SUITE_P(Widths, MoveHint,
                         testing::Values(HintCase{80, "↑↓←→ Move  Enter Done  Esc Cancel"},
                                         HintCase{34, "↑↓←→ Move  Enter Done  Esc Cancel"},
                                         HintCase{33, "↑↓←→ Move Enter Done Esc Cancel"},
                                         HintCase{31, "↑↓←→ Move Enter OK Esc Cancel"},
                                         HintCase{30, "↑↓←→ Move Enter OK Esc Cancel"},
                                         HintCase{29, "↑↓←→ Enter OK Esc Cancel"},
                                         HintCase{25, "↑↓←→ Enter OK Esc Cancel"},
                                         HintCase{24, "↑↓←→ Enter Esc"},
                                         HintCase{15, "↑↓←→ Enter Esc"}, HintCase{14, "↑↓←→"},
                                         HintCase{5, "↑↓←→"}, HintCase{4, ""}),
                         [](const auto& info) { return std::to_string(info.param.width); });

// Home, End, PgUp and PgDn take the dialog to the desktop's edges. On a small screen a dialog too
// wide for it opens shifted to show its first line, here as far as End takes it; Home shows its
// left-hand part.
TEST(KeyMove, EdgeKeysAndTheLimitsOfTheDesktop) {
    ui::Session s(40, 12);
    s.command(cmFilterDialog).then([](const TMemoryScreen& scr) {
        EXPECT_EQ(deskOrigin(), TPoint(40 - 69, 0));
        EXPECT_TRUE(scr.contains("Digits 0-9 only:  ")) << scr.screenText();
    });
    s.key(kbF5, kbCtrlShift).key(kbHome).then([](const TMemoryScreen& scr) {
        EXPECT_EQ(deskOrigin(), TPoint(0, 0));
        EXPECT_FALSE(scr.contains("Digits 0-9 only:  "));
    });
    s.key(kbEnd).then([](const TMemoryScreen& scr) {
        EXPECT_EQ(deskOrigin(), TPoint(40 - 69, 0));
        EXPECT_EQ(scr.text(39, 1, 1), "╗") << scr.screenText();
        // The first line's visible part, its cursor included.
        const TPoint at = screenOrigin(line(1));
        EXPECT_GE(at.x, 0);
        EXPECT_TRUE(scr.cursorVisible());
        EXPECT_EQ(scr.cursor().y, at.y);
    });
    // PgDn: the dialog fits in height exactly, so its bottom edge is already at the desktop's.
    s.keys({kbPgDn, kbDown, kbDown}).then([](const TMemoryScreen&) {
        EXPECT_EQ(deskOrigin(), TPoint(40 - 69, 2));
    });
    s.keys({kbPgUp, kbUp, kbHome}).then([](const TMemoryScreen&) {
        EXPECT_EQ(deskOrigin(), TPoint(0, 0));
    });
    // Far down and right: the title row stops on the desktop's last row, 8 columns on screen.
    std::vector<ushort> far(40, kbDown);
    far.insert(far.end(), 60, kbRight);
    for (ushort k : far) s.key(k);
    s.then([](const TMemoryScreen& scr) {
        EXPECT_EQ(deskOrigin(), TPoint(32, 9));
        EXPECT_EQ(scr.text(32, 10, 5), "╔═[■]") << scr.screenText();
        EXPECT_EQ(scr.find(kHint).y, 11);
    });
    s.keys({kbEnter, kbEsc});
    s.run<TMyApp>();
}

// A resize centres a dialog never moved again (keeping a too-large one's corner on the desktop);
// a moved one keeps the place it was given, pulled in only as far as the smaller desktop needs.
TEST(Resize, KeepsAMovedDialogAndCentresAnUnmovedOne) {
    ui::Session s;
    s.command(cmLookupDialog).then(nullptr);
    s.resize(40, 12).then([](const TMemoryScreen& scr) {
        EXPECT_EQ(deskOrigin(), TPoint(0, 1));
        expectCornerAndCloseBox(scr, TPoint(0, 2));
    });
    s.resize(100, 30).then([](const TMemoryScreen&) {
        EXPECT_EQ(deskOrigin(), TPoint((100 - 42) / 2, (28 - 8) / 2));
        EXPECT_FALSE(moved());
    });
    // Moved to the bottom-right corner of 80 x 25: origin (38, 15).
    s.resize(80, 25)
        .key(kbF5, kbCtrlShift)
        .keys({kbEnd, kbPgDn, kbEnter})
        .then([](const TMemoryScreen&) { EXPECT_EQ(deskOrigin(), TPoint(38, 15)); });
    s.resize(100, 30).then([](const TMemoryScreen&) { EXPECT_EQ(deskOrigin(), TPoint(38, 15)); });
    // At 40 x 12 the place, pulled in to (32, 9), would leave the focused line off the screen;
    // the dialog, too wide for the desktop, shifts to show it with its label.
    s.resize(40, 12).then([](const TMemoryScreen& scr) {
        EXPECT_EQ(deskOrigin(), TPoint(40 - 36, 10 - 3));
        EXPECT_EQ(scr.text(4, 8, 5), "╔═[■]") << scr.screenText();
        expectInSight(line(1), 40, 12);
        expectInSight(labelOf(line(1)), 40, 12);
    });
    s.resize(80, 25).then([](const TMemoryScreen&) {
        EXPECT_EQ(deskOrigin(), TPoint(38, 15)) << "the place survives a smaller screen";
    });
    // Dragged, then resized: the same.
    s.drag(50, 16, 30, 6).resize(90, 25).then([](const TMemoryScreen&) {
        EXPECT_EQ(deskOrigin(), TPoint(18, 5));
    });
    s.key(kbEsc);
    s.run<TMyApp>();
}

// A move put back with Esc after a resize in the middle of it: a dialog that had never been moved
// is centred for the new size, not put where the old size centred it.
TEST(Resize, DuringAMoveEscCentresAnUnmovedDialogForTheNewSize) {
    ui::Session s;
    s.command(cmLookupDialog).then(nullptr);
    s.key(kbF5, kbCtrlShift)
        .keys({kbRight, kbRight})
        .resize(100, 30)
        .then([](const TMemoryScreen&) {
            EXPECT_EQ(deskOrigin(), TPoint(kLx + 2, kLy - 1)) << "moved, so kept";
            EXPECT_TRUE(topDialog()->moving());
        });
    s.key(kbEsc).then([](const TMemoryScreen&) {
        ASSERT_NE(topDialog(), nullptr);
        EXPECT_EQ(deskOrigin(), TPoint((100 - 42) / 2, (28 - 8) / 2));
        EXPECT_FALSE(moved());
    });
    s.resize(80, 25).then(
        [](const TMemoryScreen&) { EXPECT_EQ(deskOrigin(), TPoint(kLx, kLy - 1)); });
    s.key(kbEsc);
    s.run<TMyApp>();
}

// Alt-X while the dialog moves ends the move and quits as always.
TEST(KeyMove, QuitWhileMoving) {
    ui::Session s;
    s.command(cmLookupDialog).key(kbF5, kbCtrlShift).key(kbRight).then(nullptr);
    s.key(kbAltX);
    s.run<TMyApp>();
    EXPECT_TRUE(s.endedByProgram());
}

// More pictures (80 x 23) on a desktop of 40 x 10, larger than it both ways.
constexpr int kSw = 40, kSh = 12;

TView* okButton() {
    for (TView* v : topDialog()->views())
        if (dynamic_cast<TButton*>(v) != nullptr) return v;
    return nullptr;
}

// Tab and Shift+Tab keep the focused line and its label in sight: down to the last line, whose
// text shows, on to OK with the bottom frame under it, and back up to the first line with the
// title above it.
TEST(FollowFocus, TabThroughATallDialogShowsEveryLine) {
    ui::Session s(kSw, kSh);
    s.command(cmMorePicturesDialog).then(nullptr);
    for (int n = 2; n <= 17; ++n) {
        s.key(kbTab).then([n](const TMemoryScreen& scr) {
            ASSERT_EQ(focusedLine(), n);
            expectInSight(line(n), kSw, kSh);
            const TPoint at = screenOrigin(line(n));
            EXPECT_EQ(scr.cursor().y, at.y);
        });
    }
    s.type("ab|").then([](const TMemoryScreen& scr) {
        EXPECT_FALSE(moved()) << "the shifts are no move of the user's";
        // Lines 8 to 17 are rows 9 to 18: the first ten rows have gone up off the screen.
        EXPECT_EQ(deskOrigin().y, -9);
        EXPECT_FALSE(scr.contains("More Picture Validators"));
        const TPoint at = screenOrigin(line(17));
        EXPECT_NE(scr.text(at.x, at.y, line(17)->size.x).find("a|b|"), std::string::npos)
            << scr.screenText();
        EXPECT_NE(scr.row(at.y).find("needed:"), std::string::npos) << "its label's end";
    });
    s.key(kbTab).then([](const TMemoryScreen& scr) {
        EXPECT_EQ(deskOrigin().y, 10 - 23) << "the bottom frame on the desktop's last row";
        expectInSight(okButton(), kSw, kSh);
        EXPECT_TRUE(scr.contains("OK"));
        EXPECT_EQ(scr.text(0, 10, 3), "═══") << scr.screenText();
    });
    for (int n = 17; n >= 1; --n) {
        s.key(kbShiftTab).then([n](const TMemoryScreen&) {
            ASSERT_EQ(focusedLine(), n);
            expectInSight(line(n), kSw, kSh);
        });
    }
    s.then([](const TMemoryScreen& scr) {
        EXPECT_EQ(deskOrigin().y, 0);
        EXPECT_EQ(scr.find("More Picture Validators").y, 1) << scr.screenText();
    });
    s.key(kbEsc);
    s.run<TMyApp>();
}

// At 30 x 8 the Picture dialog's lines (32 columns) are wider than the screen: each line the
// focus comes to shows from its start over at least half the screen, the rest showing the end
// of its label, and the cursor is in it.
TEST(FollowFocus, LinesWiderThanTheScreenShowTheirLabels) {
    constexpr int kW = 30, kH = 8;
    ui::Session s(kW, kH);
    s.command(cmPictureDialog).then(nullptr);
    for (int n = 1; n <= 11; ++n) {
        if (n > 1) s.key(kbTab);
        s.then([n](const TMemoryScreen& scr) {
            ASSERT_EQ(focusedLine(), n);
            const TPoint at = screenOrigin(line(n));
            ASSERT_GE(at.y, 1);
            ASSERT_LT(at.y, kH - 1);
            EXPECT_GE(at.x, 1) << "no label beside line " << n;
            EXPECT_LE(at.x, kW / 2) << "the line takes less than half the screen";
            // What lies left of the line is the end of its label (and the blank between).
            const TLabel* l = labelOf(line(n));
            ASSERT_NE(l, nullptr);
            std::string label = l->text;
            std::erase(label, '~');
            label += ' ';
            const std::string shown = scr.text(0, at.y, at.x);
            ASSERT_GE(label.size(), shown.size());
            EXPECT_EQ(shown, label.substr(label.size() - shown.size())) << scr.screenText();
            EXPECT_NE(shown.find_first_not_of(' '), std::string::npos) << "only blanks";
            EXPECT_TRUE(scr.cursorVisible());
            EXPECT_EQ(scr.cursor(), TPoint(at.x + 1, at.y)) << "the cursor at the empty line";
        });
    }
    s.key(kbEsc);
    s.run<TMyApp>();
}

// Typing on past the screen's edge in such a line: the dialog shifts with the cursor, which
// stays on the screen after what was typed; Home brings the line's start back.
TEST(FollowFocus, TypingPastTheScreenEdgeKeepsTheCursorInSight) {
    constexpr int kW = 30, kH = 8;
    ui::Session s(kW, kH);
    s.command(cmPictureDialog).then(nullptr);
    const std::string typed = "abcdefghijklmnopqrstuvwxyzabc";  // 29 of the line's 30
    for (std::size_t i = 0; i < typed.size(); ++i) {
        s.type(typed.substr(i, 1)).then([&typed, i](const TMemoryScreen& scr) {
            ASSERT_EQ(text(1).size(), i + 1);
            ASSERT_TRUE(scr.cursorVisible()) << "after " << i + 1 << " characters";
            const TPoint c = scr.cursor();
            EXPECT_EQ(c.y, screenOrigin(line(1)).y);
            ASSERT_GE(c.x, 1);
            // Line 1 makes the text upper case.
            EXPECT_EQ(scr.text(c.x - 1, c.y, 1)[0], std::toupper(typed[i]))
                << "the last character typed, left of the cursor";
        });
    }
    s.key(kbHome).then([](const TMemoryScreen& scr) {
        ASSERT_TRUE(scr.cursorVisible());
        EXPECT_EQ(scr.cursor().x, screenOrigin(line(1)).x + 1);
        EXPECT_EQ(scr.text(scr.cursor().x, scr.cursor().y, 3), "ABC");
    });
    s.key(kbEsc);
    s.run<TMyApp>();
}

// A click on a label and a resize: the newly focused line is brought into sight, and brought
// again after the screen changes size.
TEST(FollowFocus, LabelClickAndResize) {
    ui::Session s(kSw, kSh);
    s.command(cmMorePicturesDialog).then(nullptr);
    // The label of line 6 on screen row 8; its line (48 to 70) reaches past the right edge and
    // is shown with as much of the label as fits.
    s.click(10, 8).then([](const TMemoryScreen&) {
        ASSERT_EQ(focusedLine(), 6);
        EXPECT_EQ(deskOrigin(), TPoint(40 - 70, 0));
        expectInSight(line(6), kSw, kSh);
    });
    s.keys({kbTab, kbTab, kbTab, kbTab}).then([](const TMemoryScreen&) {
        ASSERT_EQ(focusedLine(), 10);
        EXPECT_EQ(deskOrigin().y, 10 - 12);
        expectInSight(line(10), kSw, kSh);
    });
    // Taller: the unmoved dialog is placed again (its corner on the desktop), which shows row 11.
    s.resize(kSw, 16).then([](const TMemoryScreen&) {
        EXPECT_EQ(deskOrigin().y, 0);
        expectInSight(line(10), kSw, 16);
    });
    // Lower: row 11 is below a desktop of 7 rows, so the dialog goes up again.
    s.resize(kSw, 9).then([](const TMemoryScreen&) {
        EXPECT_LT(deskOrigin().y, 0);
        expectInSight(line(10), kSw, 9);
    });
    // Wide enough for it: centred, whole, no shift.
    s.resize(80, 25).then([](const TMemoryScreen& scr) {
        EXPECT_EQ(deskOrigin(), TPoint(0, 0));
        EXPECT_EQ(scr.find("More Picture Validators").y, 1);
    });
    s.key(kbEsc);
    s.run<TMyApp>();
}

// The error box on OK gives the focus to the failing line: below the screen when OK is pressed
// at the top, above it when OK is pressed at the bottom. Either way the line comes into sight.
TEST(FollowFocus, TheLineAnErrorBoxFocusesComesIntoSight) {
    MessageLog log(MessageLog::kShow);
    ui::Session s(kSw, kSh);
    s.command(cmMorePicturesDialog).then(nullptr);
    s.alt('k').then([](const TMemoryScreen& scr) {
        EXPECT_EQ(title(), "Error");
        EXPECT_TRUE(scr.contains("Error in picture format.")) << scr.screenText();
    });
    s.key(kbEnter).then([](const TMemoryScreen&) {
        ASSERT_EQ(title(), "More Picture Validators");
        ASSERT_EQ(focusedLine(), 17) << "the line inserted last is checked first";
        expectInSight(line(17), kSw, kSh);
    });
    // Every line but the first complete; OK from the button at the bottom.
    const char* const complete[] = {
        "k1a2b3", "123456789", "123-45-6789", "5551234", "5551234", "15551234", "1234", "930a",
        "123199", "1299",      "dec",         "3",       "ms.",     "f",        "|b",   "a"};
    s.keys({kbTab, kbTab, kbTab});  // to OK, round to line 1, on to line 2
    for (const char* t : complete) s.type(t).key(kbTab);
    s.then([](const TMemoryScreen&) {
        ASSERT_EQ(topDialog()->current, okButton());
        EXPECT_EQ(deskOrigin().y, 10 - 23);
    });
    s.key(' ').then([](const TMemoryScreen&) { EXPECT_EQ(title(), "Error"); });
    s.key(kbEnter).then([](const TMemoryScreen& scr) {
        ASSERT_EQ(focusedLine(), 1);
        expectInSight(line(1), kSw, kSh);
        EXPECT_EQ(scr.find("More Picture Validators").y, 1) << "the first line brings the title";
    });
    s.key(kbEsc);
    s.run<TMyApp>();
    EXPECT_EQ(log.boxes.size(), 2u);
}

// A dialog that fits the desktop never shifts to follow the focus, and keeps its title row on
// the desktop: moved down until only the title shows, Tab leaves it there.
TEST(FollowFocus, AFittingDialogDoesNotShift) {
    ui::Session s;
    s.command(cmLookupDialog).then(nullptr);
    std::vector<ushort> down(30, kbDown);
    s.key(kbF5, kbCtrlShift);
    for (ushort k : down) s.key(k);
    s.key(kbEnter).then([](const TMemoryScreen&) { EXPECT_EQ(deskOrigin(), TPoint(kLx, 22)); });
    s.keys({kbTab, kbTab, kbTab}).then([](const TMemoryScreen& scr) {
        EXPECT_EQ(deskOrigin(), TPoint(kLx, 22));
        EXPECT_EQ(focusedLine(), 1);
        EXPECT_EQ(scr.text(kLx, 23, 5), "╔═[■]");
    });
    s.key(kbF5, kbCtrlShift);
    for (std::size_t i = 0; i < down.size(); ++i) s.key(kbUp);
    s.keys({kbPgUp, kbUp, kbEnter}).then([](const TMemoryScreen&) {
        EXPECT_EQ(deskOrigin(), TPoint(kLx, 0)) << "not above the desktop";
    });
    s.key(kbEsc);
    s.run<TMyApp>();
}

// A dialog taller than the desktop moves by keys until its bottom edge is on the desktop's last
// row, and no further; its title may then be above the screen.
TEST(KeyMove, ATallDialogShowsItsBottomFrameAndOkButton) {
    ui::Session s(kSw, kSh);
    s.command(cmMorePicturesDialog).then(nullptr);
    s.key(kbF5, kbCtrlShift).keys({kbPgDn, kbHome}).then([](const TMemoryScreen& scr) {
        EXPECT_EQ(deskOrigin(), TPoint(0, 10 - 23));
        EXPECT_EQ(scr.text(0, 10, 2), "╚═") << scr.screenText();
        EXPECT_FALSE(scr.contains("More Picture Validators"));
    });
    // OK is at columns 35 to 45 of the dialog: ten to the left shows it whole.
    std::vector<ushort> keys(10, kbLeft);
    keys.insert(keys.end(), 5, kbUp);
    for (ushort k : keys) s.key(k);
    s.key(kbEnter).then([](const TMemoryScreen& scr) {
        EXPECT_EQ(deskOrigin(), TPoint(-10, 10 - 23)) << "Up stops at the bottom edge";
        EXPECT_TRUE(moved());
        expectInSight(okButton(), kSw, kSh);
        EXPECT_TRUE(scr.contains("OK"));
    });
    s.key(kbF5, kbCtrlShift);
    for (int i = 0; i < 40; ++i) s.key(kbDown);
    s.key(kbEnter).then([](const TMemoryScreen& scr) {
        EXPECT_EQ(deskOrigin(), TPoint(-10, 9)) << "down until the title row is the last one";
        EXPECT_EQ(scr.find("More Picture").y, 10) << scr.screenText();
    });
    s.key(kbEsc);
    s.run<TMyApp>();
}

// With the mouse: a dialog taller than the desktop is dragged by its side frame as well, since
// its title bar can go no higher than the menu bar.
TEST(Drag, ATallDialogBySideFrame) {
    ui::Session s(kSw, kSh);
    s.command(cmMorePicturesDialog).then(nullptr);
    // Title held at column 1, dragged to column 21: the left frame comes to column 0.
    s.drag(1, 1, 21, 1).then([](const TMemoryScreen& scr) {
        EXPECT_EQ(deskOrigin(), TPoint(0, 0));
        EXPECT_EQ(scr.text(0, 10, 1), "║");
    });
    s.drag(0, 10, 0, 1).then([](const TMemoryScreen& scr) {
        EXPECT_EQ(deskOrigin(), TPoint(0, -9));
        EXPECT_FALSE(scr.contains("More Picture Validators"));
    });
    s.drag(0, 10, 0, 0).then([](const TMemoryScreen& scr) {
        EXPECT_EQ(deskOrigin(), TPoint(0, 10 - 23)) << "no further than the bottom edge";
        EXPECT_EQ(scr.text(0, 10, 2), "╚═") << scr.screenText();
    });
    s.drag(0, 1, 0, 10).drag(0, 1, 0, 10).then([](const TMemoryScreen& scr) {
        EXPECT_EQ(deskOrigin(), TPoint(0, 5));
        EXPECT_EQ(scr.text(0, 6, 5), "╔═[■]") << scr.screenText();
    });
    s.key(kbEsc);
    s.run<TMyApp>();
}

// The close box acts at the release over it: held there it shows pressed; slid off, it lets go
// with nothing done; slid back, it is held again. A key ends the hold without closing.
enum class Step { down, move, up, key };
struct CloseCase {
    const char* name;
    std::vector<std::pair<Step, TPoint>> steps;  // a key step's point is unused (Tab)
    bool closes;
};

class CloseBox : public testing::TestWithParam<CloseCase> {};

constexpr TPoint kBox(kLx + 3, kLy);  // the mark of the close box
constexpr TPoint kOff(kLx + 12, kLy + 4);

TEST_P(CloseBox, ActsOnReleaseOverIt) {
    const CloseCase& c = GetParam();
    ui::Session s;
    uchar normal = 0;
    s.command(cmLookupDialog).then([&](const TMemoryScreen& scr) {
        normal = scr.attrAt(kBox.x, kBox.y);
    });
    for (const auto& [step, at] : c.steps) {
        switch (step) {
            case Step::down:
                s.mouseDown(at.x, at.y);
                break;
            case Step::move:
                s.mouseMove(at.x, at.y);
                break;
            case Step::up:
                s.mouseUp(at.x, at.y);
                break;
            case Step::key:
                s.key(kbTab);
                break;
        }
        if (step == Step::up || step == Step::key) {
            s.then(nullptr);
            continue;
        }
        const bool held = at.y == kLy && at.x >= kLx + 2 && at.x <= kLx + 4;
        s.then([&normal, held](const TMemoryScreen& scr) {
            ASSERT_NE(topDialog(), nullptr) << "closed before the release";
            if (held)
                EXPECT_NE(scr.attrAt(kBox.x, kBox.y), normal) << "shown pressed while held";
            else
                EXPECT_EQ(scr.attrAt(kBox.x, kBox.y), normal) << "let go when slid off";
        });
    }
    s.then([&](const TMemoryScreen& scr) {
        EXPECT_EQ(topDialog() == nullptr, c.closes) << scr.screenText();
        if (!c.closes) {
            EXPECT_EQ(deskOrigin(), TPoint(kLx, kLy - 1)) << "nor did the hold move it";
            EXPECT_EQ(scr.attrAt(kBox.x, kBox.y), normal);
        }
    });
    if (!c.closes) s.key(kbEsc);
    s.run<TMyApp>();
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, CloseBox,
    testing::Values(
        CloseCase{"PressAndRelease", {{Step::down, kBox}, {Step::up, kBox}}, true},
        CloseCase{"SlideOffAndRelease",
                  {{Step::down, kBox}, {Step::move, kOff}, {Step::up, kOff}},
                  false},
        CloseCase{"SlideOffAndBack",
                  {{Step::down, kBox}, {Step::move, kOff}, {Step::move, kBox}, {Step::up, kBox}},
                  true},
        CloseCase{"ReleasedOnTheBracket",
                  {{Step::down, kBox},
                   {Step::move, TPoint(kLx + 4, kLy)},
                   {Step::up, TPoint(kLx + 4, kLy)}},
                  true},
        CloseCase{"KeyWhileHeld", {{Step::down, kBox}, {Step::key, kBox}}, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
