// Dialogs on small screens and moved by the user: placement of a dialog larger than the desktop,
// dragging by the title bar, moving with Ctrl+F5 and the arrow keys, and what a resize does to
// a moved and to an unmoved dialog.
#include <string>
#include <vector>

#include "framework/statusline.h"
#include "shell/myapp.h"
#include "support/top_dialog.h"
#include "support/ui_harness.h"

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

struct SmallCase {
    const char* name;
    ushort command;
    int width, height;  // of the screen
    TPoint origin;      // expected, on the desktop
};

class SmallScreen : public testing::TestWithParam<SmallCase> {};

// A dialog wider or taller than the desktop keeps its top-left corner on it along that axis and
// stays centred along an axis where it fits: frame, close box and first line are in sight, and
// so is what is typed there.
TEST_P(SmallScreen, DialogKeepsItsTopLeftCornerOnTheDesktop) {
    const SmallCase& c = GetParam();
    ui::Session s(c.width, c.height);
    s.command(c.command).then([&](const TMemoryScreen& scr) {
        ASSERT_NE(topDialog(), nullptr);
        EXPECT_EQ(deskOrigin(), c.origin);
        expectCornerAndCloseBox(scr, screenOrigin(topDialog()));
        EXPECT_TRUE(scr.contains(title().substr(0, 6))) << scr.screenText();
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

INSTANTIATE_TEST_SUITE_P(Dialogs, SmallScreen,
                         testing::Values(
                             // 47 x 11 on a desktop of 40 x 10: too large both ways.
                             SmallCase{"RangeAt40x12", cmRangeDialog, 40, 12, TPoint(0, 0)},
                             // 42 x 8: too wide, centred top to bottom ((10 - 8) / 2).
                             SmallCase{"LookupAt40x12", cmLookupDialog, 40, 12, TPoint(0, 1)},
                             // 62 x 16: too tall, centred left to right ((70 - 62) / 2).
                             SmallCase{"DerivedAt70x12", cmDerivedDialog, 70, 12, TPoint(4, 0)},
                             // 69 x 10 on 60 x 10: too wide, fits exactly in height.
                             SmallCase{"FilterAt60x12", cmFilterDialog, 60, 12, TPoint(0, 0)}),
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

// Home, End, PgUp and PgDn take the dialog to the desktop's edges: on a small screen End shows the
// right-hand part of a dialog too wide for it.
TEST(KeyMove, EdgeKeysAndTheLimitsOfTheDesktop) {
    ui::Session s(40, 12);
    s.command(cmFilterDialog).then([](const TMemoryScreen& scr) {
        EXPECT_EQ(deskOrigin(), TPoint(0, 0));
        EXPECT_FALSE(scr.contains("Digits 0-9 only:  "));
    });
    s.key(kbF5, kbCtrlShift).key(kbEnd).then([](const TMemoryScreen& scr) {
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
    s.resize(40, 12).then([](const TMemoryScreen& scr) {
        EXPECT_EQ(deskOrigin(), TPoint(32, 9));
        EXPECT_EQ(scr.text(32, 10, 5), "╔═[■]") << scr.screenText();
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

}  // namespace
