// The mouse held down in a running application: a button and a status item act on the release
// over them (and not when the pointer slid off), a button looks pushed in while held over it, and
// dragging across an input line selects text, scrolling beyond its ends.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <valdemo/framework/program.h>
#include "support/scroll_dialog.h"
#include "support/test_app.h"
#include "support/ui_harness.h"

using namespace valdemo;

namespace {

using testapp::cmHidden;
using testapp::cmRunDialog;
using S = ScrollDialog;

// ---------------------------------------------------------------------------------------------
// Buttons

struct ButtonCase {
    const char* name;
    // Queues the mouse events of the case. It is called after F3 has been queued, so the events
    // reach a dialog that is already open.
    std::function<void(ui::Session&)> input;
    // True when the dialog must have ended with cmOK, false when it must still be open with no
    // result.
    bool fires;
};

class ButtonRelease : public testing::TestWithParam<ButtonCase> {};

// The script is only queued here and plays inside run, where each step given to then sees the
// screen at its own point. The steps capture the locals by reference, so these must live until run
// returns.
TEST_P(ButtonRelease, FiresOnlyWhenReleasedOverTheFace) {
    const ButtonCase& c = GetParam();
    ScrollDialog f;
    testapp::Config cfg;
    cfg.makeDialog = [&] { return f.make(); };
    ui::Session s;
    s.key(kbF3).then(nullptr);
    c.input(s);
    s.then([&](const TMemoryScreen& scr) {
        // A button that fires closes the dialog, which leaves cmOK as the one recorded result.
        // Otherwise the list is still empty and the dialog's text is still on the screen.
        if (c.fires) {
            EXPECT_EQ(cfg.results, std::vector<ushort>{cmOK});
        } else {
            EXPECT_TRUE(cfg.results.empty()) << "the button fired";
            EXPECT_TRUE(scr.contains("Drag")) << scr.screenText();
        }
    });
    s.run<testapp::App>(cfg);
}

constexpr int kOffX = 60, kOffY = 20;  // on the desktop, away from the dialog

// The case names become part of the test names, so gtest needs them unique and made of letters,
// digits and underscores only.
INSTANTIATE_TEST_SUITE_P(
    Mouse, ButtonRelease,
    testing::Values(
        ButtonCase{"PressAndReleaseOver",
                   [](ui::Session& s) {
                       s.mouseDown(S::faceX + 1, S::faceY).mouseUp(S::faceX + 1, S::faceY);
                   },
                   true},
        ButtonCase{"ReleasedAtAnotherPointOfTheFace",
                   [](ui::Session& s) {
                       // The face is nine columns wide, faceX to faceX + 8, so this drag ends on
                       // its last column.
                       s.mouseDown(S::faceX, S::faceY).mouseMove(S::faceX + 8, S::faceY);
                       s.mouseUp(S::faceX + 8, S::faceY);
                   },
                   true},
        ButtonCase{"SlidOffAndReleasedElsewhere",
                   [](ui::Session& s) {
                       s.mouseDown(S::faceX + 1, S::faceY).mouseMove(kOffX, kOffY);
                       s.mouseUp(kOffX, kOffY);
                   },
                   false},
        ButtonCase{"SlidOffAndBackOn",
                   [](ui::Session& s) {
                       s.mouseDown(S::faceX + 1, S::faceY).mouseMove(kOffX, kOffY);
                       s.mouseMove(S::faceX + 4, S::faceY).mouseUp(S::faceX + 4, S::faceY);
                   },
                   true},
        // The shadow column and row are no part of the face.
        ButtonCase{"ReleasedOnTheShadow",
                   [](ui::Session& s) {
                       // While held, the pushed face is drawn over column faceX + 9 as well, but
                       // the area that counts stays the resting face. No move comes before the
                       // release, so the release's own position decides.
                       s.mouseDown(S::faceX + 1, S::faceY).mouseUp(S::faceX + 9, S::faceY);
                   },
                   false},
        ButtonCase{"PressedOnTheShadow",
                   [](ui::Session& s) {
                       // The press misses the face by one row and starts no hold, so a release on
                       // the face has nothing to complete.
                       s.mouseDown(S::faceX + 3, S::faceY + 1).mouseUp(S::faceX + 3, S::faceY);
                   },
                   false},
        // The terminal never reported the release: the next press starts afresh.
        ButtonCase{"ReleaseLostThenPressElsewhere",
                   [](ui::Session& s) {
                       // Two presses in a row: the second one is outside the button, and the hold
                       // begun by the first must not fire from it or from the release that
                       // follows.
                       s.mouseDown(S::faceX + 1, S::faceY).mouseDown(kOffX, kOffY);
                       s.mouseUp(kOffX, kOffY);
                   },
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

// Rows 14 and 15 of the button: the face with its shadow, or pushed onto the shadow.
constexpr const char* kFaceUp = "  Push   ▄";
constexpr const char* kShadowUp = " ▀▀▀▀▀▀▀▀▀";
// The face moves one column right, so the label starts at column 3 instead of 2 and the face's
// blank end takes the place of the half block in column 9.
constexpr const char* kFaceDown = "   Push   ";
constexpr const char* kShadowDown = "          ";

// Despite the shared name this test does not use the fixture class above: the parameterized tests
// register as Mouse/ButtonRelease, this one as plain ButtonRelease.
TEST(ButtonRelease, LooksPushedInWhileHeldOverIt) {
    ScrollDialog f;
    testapp::Config cfg;
    cfg.makeDialog = [&] { return f.make(); };
    auto looks = [](const char* face, const char* shadow) {
        // Captures by copy, because the parameters of looks are gone when the step runs. The
        // copied pointers stay valid as they point to string literals.
        return [=](const TMemoryScreen& scr) {
            EXPECT_EQ(scr.text(S::faceX, S::faceY, 10), face);
            EXPECT_EQ(scr.text(S::faceX, S::faceY + 1, 10), shadow);
        };
    };
    ui::Session s;
    s.key(kbF3).then(looks(kFaceUp, kShadowUp));
    s.mouseDown(S::faceX + 1, S::faceY).then([&](const TMemoryScreen& scr) {
        looks(kFaceDown, kShadowDown)(scr);
        EXPECT_TRUE(f.button->isDown());
        // The high four bits of an attribute are the background. Only these are compared, since
        // the cell is blank and its foreground does not show.
        EXPECT_EQ(scr.attrAt(S::faceX, S::faceY) >> 4, scr.attrAt(S::faceX - 1, S::faceY) >> 4)
            << "the uncovered column shows the dialog's background";
        EXPECT_EQ(scr.attrAt(S::faceX + 9, S::faceY), scr.attrAt(S::faceX + 1, S::faceY))
            << "the face covers the shadow column";
    });
    // The look follows the pointer during one unbroken hold: up when it slides off, down when it
    // returns, up again when it leaves before the release.
    s.mouseMove(kOffX, kOffY).then(looks(kFaceUp, kShadowUp));
    s.mouseMove(S::faceX + 2, S::faceY).then(looks(kFaceDown, kShadowDown));
    s.mouseMove(kOffX, kOffY).mouseUp(kOffX, kOffY).then([&](const TMemoryScreen& scr) {
        looks(kFaceUp, kShadowUp)(scr);
        EXPECT_FALSE(f.button->isDown());
        EXPECT_TRUE(cfg.results.empty());
    });
    s.run<testapp::App>(cfg);
}

// A key that comes before the release ends the hold without pressing, and is not lost.
TEST(ButtonRelease, KeyDuringTheHoldIsHandledAndNothingFires) {
    ScrollDialog f;
    testapp::Config cfg;
    cfg.makeDialog = [&] { return f.make(); };
    ui::Session s;
    // Checks the starting point for the Tab below: with the focus on the button, finding it on the
    // input line later proves that the key took effect.
    s.key(kbF3).mouseDown(S::faceX + 1, S::faceY).then([&](const TMemoryScreen&) {
        EXPECT_TRUE(f.button->getState(sfFocused)) << "the press moved the focus";
    });
    // Tab arrives between press and release. It must end the hold and still move the focus, and
    // the release over the face then finds no hold, so no result is recorded.
    s.key(kbTab).mouseUp(S::faceX + 1, S::faceY).then([&](const TMemoryScreen& scr) {
        EXPECT_TRUE(f.line->getState(sfFocused)) << "Tab was handled";
        EXPECT_FALSE(f.button->isDown());
        EXPECT_EQ(scr.text(S::faceX, S::faceY, 10), kFaceUp);
        EXPECT_TRUE(cfg.results.empty());
    });
    s.run<testapp::App>(cfg);
}

// ---------------------------------------------------------------------------------------------
// Status line: " Alt-X Exit  F3 Dialog " on row 24, "F3 Dialog" in columns 13 to 21.

constexpr int kStatusRow = 24;
// A column inside "F3 Dialog"; two further, column 17, is a letter of the label.
constexpr int kDialogItem = 15;
// "Alt-X Exit" takes columns 1 to 10, so 3 is inside it, 11 is in the gap after it, and 12 is the
// blank just before "F3 Dialog".
constexpr int kExitItem = 3;

struct StatusCase {
    const char* name;
    std::function<void(ui::Session&)> input;
    // The commands the application must have recorded by the end of the script, in order; empty
    // when no item acted.
    std::vector<ushort> commands;
};

class StatusRelease : public testing::TestWithParam<StatusCase> {};

TEST_P(StatusRelease, ItemActsOnlyWhenReleasedOverIt) {
    const StatusCase& c = GetParam();
    testapp::Config cfg;
    ui::Session s;
    c.input(s);
    s.then([&](const TMemoryScreen&) { EXPECT_EQ(cfg.commands, c.commands); });
    s.run<testapp::App>(cfg);
    // Checked after run as well, because a program that quit early might never reach the step
    // above, and its expectation would then go unnoticed.
    EXPECT_FALSE(s.endedByProgram()) << "the program quit";
}

INSTANTIATE_TEST_SUITE_P(
    Mouse, StatusRelease,
    testing::Values(
        StatusCase{"PressAndRelease",
                   [](ui::Session& s) {
                       // Columns 15 and 20 both lie within 13 to 21, so press and release need not
                       // share a cell, only an item.
                       s.mouseDown(kDialogItem, kStatusRow).mouseUp(kDialogItem + 5, kStatusRow);
                   },
                   {cmRunDialog}},
        StatusCase{"SlidOffAndReleasedElsewhere",
                   [](ui::Session& s) {
                       s.mouseDown(kDialogItem, kStatusRow).mouseMove(40, 12).mouseUp(40, 12);
                   },
                   {}},
        StatusCase{
            "SlidOffAndBackOn",
            [](ui::Session& s) {
                s.mouseDown(kDialogItem, kStatusRow).mouseMove(40, 12);
                s.mouseMove(kDialogItem + 2, kStatusRow).mouseUp(kDialogItem + 2, kStatusRow);
            },
            {cmRunDialog}},
        // Released over another item: neither acts (Exit would have ended the program).
        StatusCase{"SlidToAnotherItem",
                   [](ui::Session& s) {
                       s.mouseDown(kDialogItem, kStatusRow).mouseMove(kExitItem, kStatusRow);
                       s.mouseUp(kExitItem, kStatusRow);
                   },
                   {}},
        StatusCase{
            "PressedOnExitReleasedOnTheGap",
            [](ui::Session& s) { s.mouseDown(kExitItem, kStatusRow).mouseUp(11, kStatusRow); },
            {}},
        StatusCase{"KeyDuringTheHoldActsAndTheReleaseDoesNot",
                   [](ui::Session& s) {
                       // F6 gives cmHidden in the middle of the hold. The release is over the
                       // pressed item, yet cmRunDialog must not follow, so the list holds one
                       // command.
                       s.mouseDown(kDialogItem, kStatusRow).key(kbF6);
                       s.mouseUp(kDialogItem, kStatusRow);
                   },
                   {cmHidden}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StatusRelease, HeldItemIsHighlightedWhileThePointerIsOverIt) {
    testapp::Config cfg;
    uchar normal = 0;
    ui::Session s;
    // Records the resting attribute before any press. The later steps compare with it, so this
    // step has to stay first.
    s.then([&](const TMemoryScreen& scr) { normal = scr.attrAt(kDialogItem + 2, kStatusRow); });
    s.mouseDown(kDialogItem, kStatusRow).then([&](const TMemoryScreen& scr) {
        EXPECT_NE(scr.attrAt(kDialogItem + 2, kStatusRow), normal);
        EXPECT_EQ(scr.attrAt(12, kStatusRow), scr.attrAt(kDialogItem + 2, kStatusRow))
            << "with the blank before it";
        // Column 7 is the "E" of Exit and column 17 the "i" of Dialog: both are label letters,
        // which share one attribute at rest.
        EXPECT_EQ(scr.attrAt(kExitItem + 4, kStatusRow), normal) << "only the held item";
    });
    s.mouseMove(40, 12).then([&](const TMemoryScreen& scr) {
        EXPECT_EQ(scr.attrAt(kDialogItem + 2, kStatusRow), normal);
    });
    s.mouseMove(kDialogItem + 1, kStatusRow).then([&](const TMemoryScreen& scr) {
        EXPECT_NE(scr.attrAt(kDialogItem + 2, kStatusRow), normal);
    });
    s.mouseMove(40, 12).mouseUp(40, 12).then([&](const TMemoryScreen& scr) {
        EXPECT_EQ(scr.attrAt(kDialogItem + 2, kStatusRow), normal);
        EXPECT_TRUE(cfg.commands.empty());
    });
    s.run<testapp::App>(cfg);
}

// While a dialog runs, the events of a hold on the status line reach none of its views: a
// release over the dialog's button presses nothing.
TEST(StatusRelease, HoldIsTheStatusLinesAlone) {
    ScrollDialog f;
    testapp::Config cfg;
    cfg.makeDialog = [&] { return f.make(); };
    ui::Session s;
    // The press belongs to the status line and the release lands on the dialog's button. Neither
    // may act: Exit was left before the release, and the button never saw a press.
    s.key(kbF3).mouseDown(kExitItem, kStatusRow).mouseMove(S::faceX + 1, S::faceY);
    s.mouseUp(S::faceX + 1, S::faceY).then([&](const TMemoryScreen& scr) {
        EXPECT_TRUE(scr.contains("Drag")) << scr.screenText();
        EXPECT_TRUE(cfg.results.empty());
    });
    // The same item now gets its release too and quits the program while the dialog is still open,
    // which ends the dialog with cmCancel. This has to be the last input.
    s.mouseDown(kExitItem, kStatusRow).mouseUp(kExitItem, kStatusRow).then(nullptr);
    s.run<testapp::App>(cfg);
    EXPECT_TRUE(s.endedByProgram()) << "Alt-X Exit pressed and released over it quits";
    EXPECT_EQ(cfg.results, std::vector<ushort>{cmCancel});
}

// ---------------------------------------------------------------------------------------------
// Input line: the alphabet in a line that shows 10 characters, from column S::textX.

struct Selection {
    int curPos;
    int firstPos;
    // The selection runs from selStart up to but not including selEnd: 2 and 6 select "cdef".
    // Equal values mean that nothing is selected.
    int selStart;
    int selEnd;
};

struct DragCase {
    const char* name;
    std::function<void(ui::Session&)> input;  // after the dialog opened with the cursor at Home
    // In the order curPos, firstPos, selStart, selEnd, as they stand after the case's input and
    // before "X" is typed.
    Selection after;
    const char* typedX;  // the text after typing "X"
};

class LineDrag : public testing::TestWithParam<DragCase> {};

TEST_P(LineDrag, SelectsWhatWasDraggedAcrossAndTypingReplacesIt) {
    const DragCase& c = GetParam();
    ScrollDialog f;
    testapp::Config cfg;
    cfg.makeDialog = [&] { return f.make(); };
    // Fills the line when the dialog opens; the expected texts rely on it holding the 26 letters.
    cfg.data = f.record;
    ui::Session s;
    // Home puts the cursor before the first letter with no scroll, so a press at textX + n lands
    // at position n.
    s.key(kbF3).key(kbHome).then(nullptr);
    c.input(s);
    s.then([&](const TMemoryScreen&) {
        const TInputLine* l = f.line;
        EXPECT_EQ(l->curPos, c.after.curPos);
        EXPECT_EQ(l->firstPos, c.after.firstPos);
        EXPECT_EQ(l->selStart, c.after.selStart);
        EXPECT_EQ(l->selEnd, c.after.selEnd);
    });
    // Queued after the state check, because typing replaces the selection and moves the cursor.
    s.type("X").then([&](const TMemoryScreen&) { EXPECT_EQ(std::string(f.line->data), c.typedX); });
    s.run<testapp::App>(cfg);
}

INSTANTIATE_TEST_SUITE_P(
    Mouse, LineDrag,
    testing::Values(
        DragCase{"Rightwards",
                 [](ui::Session& s) {
                     s.mouseDown(S::textX + 2, S::lineY).mouseMove(S::textX + 4, S::lineY);
                     s.mouseMove(S::textX + 6, S::lineY).mouseUp(S::textX + 6, S::lineY);
                 },
                 {6, 0, 2, 6},
                 "abXghijklmnopqrstuvwxyz"},
        DragCase{"LeftwardsAndOffTheRow",
                 [](ui::Session& s) {
                     // Only the column counts once the drag has begun: rows below and above the
                     // line still move the cursor, to 3 and then 2. The cursor ends at selStart,
                     // since the drag went left.
                     s.mouseDown(S::textX + 6, S::lineY).mouseMove(S::textX + 3, S::lineY + 3);
                     s.mouseMove(S::textX + 2, S::lineY - 1).mouseUp(S::textX + 2, S::lineY - 1);
                 },
                 {2, 0, 2, 6},
                 "abXghijklmnopqrstuvwxyz"},
        DragCase{"BackOverTheStartSelectsNothing",
                 [](ui::Session& s) {
                     // The line is back at the position of the press, so "X" is inserted at 2 and
                     // replaces nothing.
                     s.mouseDown(S::textX + 2, S::lineY).mouseMove(S::textX + 6, S::lineY);
                     s.mouseMove(S::textX + 2, S::lineY).mouseUp(S::textX + 2, S::lineY);
                 },
                 {2, 0, 2, 2},
                 "abXcdefghijklmnopqrstuvwxyz"},
        // Beyond the right end every move scrolls one character further.
        DragCase{"BeyondTheRightEndScrolls",
                 [](ui::Session& s) {
                     s.mouseDown(S::textX + 2, S::lineY);
                     // Three moves scroll from 0 to 3 and keep the cursor at the right edge, 3 +
                     // 10 = 13. Positions 2 to 12, "c" to "m", are selected.
                     for (int x : {40, 41, 42}) s.mouseMove(x, S::lineY);
                     s.mouseUp(42, S::lineY);
                 },
                 {13, 3, 2, 13},
                 "abXnopqrstuvwxyz"},
        DragCase{"ScrollsNoFurtherThanTheText",
                 [](ui::Session& s) {
                     s.mouseDown(S::textX, S::lineY);
                     // The column alternates between 40 and 41, so each move changes the position.
                     // With 26 letters and 10 shown, scrolling stops at 16, well before the 30
                     // moves are used up.
                     for (int i = 0; i < 30; ++i) s.mouseMove(40 + i % 2, S::lineY);
                     s.mouseUp(40, S::lineY);
                 },
                 {26, 16, 0, 26},
                 "X"},
        // From the end of the text, scrolled to its last characters, back beyond the left end.
        DragCase{"BeyondTheLeftEndScrollsBack",
                 [](ui::Session& s) {
                     // End scrolls to 16, so the press lands at 16 + 7 = 23. The two moves scroll
                     // back to 14, which selects "o" to "w" and leaves "xyz" after it.
                     s.key(kbEnd).mouseDown(S::textX + 7, S::lineY);
                     s.mouseMove(S::textX - 5, S::lineY).mouseMove(S::textX - 6, S::lineY);
                     s.mouseUp(S::textX - 6, S::lineY);
                 },
                 {14, 14, 14, 23},
                 "abcdefghijklmnXxyz"},
        DragCase{"DoubleClickSelectsAll",
                 [](ui::Session& s) { s.doubleClick(S::textX + 4, S::lineY); },
                 {26, 16, 0, 26},
                 "X"},
        // A key before the release ends the drag and acts on what was selected so far.
        DragCase{"KeyDuringTheDrag",
                 [](ui::Session& s) {
                     // Positions 1 and 2, "bc", are selected when Del removes them. The move to
                     // column 8 comes after the hold has ended, so it selects nothing and "X" goes
                     // in at 1.
                     s.mouseDown(S::textX + 1, S::lineY).mouseMove(S::textX + 3, S::lineY);
                     s.key(kbDel).mouseMove(S::textX + 8, S::lineY).mouseUp(S::textX + 8, S::lineY);
                 },
                 {1, 0, 0, 0},
                 "aXdefghijklmnopqrstuvwxyz"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LineDrag, SelectionIsShownWhileDragging) {
    ScrollDialog f;
    testapp::Config cfg;
    cfg.makeDialog = [&] { return f.make(); };
    cfg.data = f.record;
    ui::Session s;
    s.key(kbF3).key(kbHome).mouseDown(S::textX + 2, S::lineY).mouseMove(S::textX + 5, S::lineY);
    // The release is queued only after this step, so the attributes are those of a drag still in
    // progress.
    s.then([&](const TMemoryScreen& scr) {
        const uchar plain = scr.attrAt(S::textX, S::lineY);
        const uchar selected = scr.attrAt(S::textX + 2, S::lineY);
        EXPECT_NE(selected, plain);
        for (int x = S::textX + 2; x < S::textX + 5; ++x)
            EXPECT_EQ(scr.attrAt(x, S::lineY), selected) << "column " << x;
        // The drag's end, column 5, is not part of the selection; the cursor stands there.
        EXPECT_EQ(scr.attrAt(S::textX + 5, S::lineY), plain);
        EXPECT_EQ(scr.cursor(), TPoint(S::textX + 5, S::lineY));
    });
    s.mouseUp(S::textX + 5, S::lineY);
    s.run<testapp::App>(cfg);
}

}  // namespace
