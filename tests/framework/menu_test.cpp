// Menu bar and status line in a running application: opening by Alt+letter, F10 and the mouse,
// moving, choosing and closing, hot keys, and the status line's items and keys.
#include <valdemo/framework/menu.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <valdemo/framework/dialog.h>
#include <valdemo/framework/program.h>
#include <valdemo/framework/statusline.h>
#include "support/test_app.h"
#include "support/ui_harness.h"

using namespace valdemo;

namespace {

using namespace testapp;

// The File box of the test application: top-left corner at (1, 1); items on rows 2, 3 and 5.
bool fileBoxOpen(const TMemoryScreen& scr) {
    // Both the top border and the first item's row must match at their fixed place, so a box
    // opened elsewhere or holding other items does not count as the File box.
    return scr.text(1, 1, 15) == "┌─────────────┐" && scr.text(1, 2, 15) == "│ Dialog   F3 │";
}
// Searches the whole screen. The frame characters on both sides belong to the pattern, so the
// words alone, outside a box, do not match.
bool windowBoxOpen(const TMemoryScreen& scr) {
    return scr.contains("│ Second  F5 │");
}
// A single-line corner anywhere counts as an open menu box; message boxes are framed with the
// double ╔ instead.
bool anyBoxOpen(const TMemoryScreen& scr) {
    return scr.contains("┌");
}

// What a case leaves out did not happen: no box is open and no command reached the application.
struct MenuCase {
    const char* name;
    std::function<void(ui::Session&)> input;
    bool fileOpen = false;
    bool windowOpen = false;
    std::vector<ushort> commands = {};  // reaching the application, in order
};

class MenuInput : public ::testing::TestWithParam<MenuCase> {};

// Input and check are queued on the session first and play out in run(), once there is an
// application. The check captures cfg and the case by reference, so both must live until run()
// returns.
TEST_P(MenuInput, OpensChoosesAndCloses) {
    const MenuCase& c = GetParam();
    Config cfg;
    ui::Session s;
    c.input(s);
    s.then([&](const TMemoryScreen& scr) {
        EXPECT_EQ(fileBoxOpen(scr), c.fileOpen) << scr.screenText();
        EXPECT_EQ(windowBoxOpen(scr), c.windowOpen) << scr.screenText();
        // The two helpers recognise just their own boxes. This catches a box with other contents,
        // or a File box drawn in the wrong place.
        if (!c.fileOpen && !c.windowOpen) {
            EXPECT_FALSE(anyBoxOpen(scr)) << scr.screenText();
        }
        // Comparing the whole vector makes a missing, repeated or misordered command fail as well
        // as a wrong one.
        EXPECT_EQ(cfg.commands, c.commands);
    });
    s.run<App>(cfg);
}

INSTANTIATE_TEST_SUITE_P(
    Menu, MenuInput,
    ::testing::Values(
        MenuCase{.name = "AltHotLetterOpens",
                 .input = [](ui::Session& s) { s.alt('f'); },
                 .fileOpen = true},
        MenuCase{.name = "AltHotLetterOfSecondEntry",
                 .input = [](ui::Session& s) { s.alt('W'); },
                 .windowOpen = true},
        MenuCase{.name = "SubmenuKeyCodeIsNoHotKey", .input = [](ui::Session& s) { s.alt('q'); }},
        MenuCase{.name = "F10OpensTheFirstEntry",
                 .input = [](ui::Session& s) { s.key(kbF10); },
                 .fileOpen = true},
        MenuCase{.name = "EscCloses", .input = [](ui::Session& s) { s.alt('f').key(kbEsc); }},
        MenuCase{.name = "F10AgainCloses",
                 .input = [](ui::Session& s) { s.key(kbF10).key(kbF10); }},
        MenuCase{.name = "EnterChoosesTheFirstItem",
                 .input = [](ui::Session& s) { s.alt('f').key(kbEnter); },
                 .commands = {cmRunDialog}},
        MenuCase{.name = "DownAndEnter",
                 .input = [](ui::Session& s) { s.alt('f').key(kbDown).key(kbEnter); },
                 .commands = {cmRunMessage}},
        MenuCase{.name = "UpWrapsToTheLastItem",
                 .input = [](ui::Session& s) { s.alt('w').key(kbUp).key(kbEnter); },
                 .commands = {cmSecond}},
        MenuCase{.name = "RightMovesToTheNextEntry",
                 .input = [](ui::Session& s) { s.alt('f').key(kbRight); },
                 .windowOpen = true},
        MenuCase{.name = "LeftWrapsRound",
                 .input = [](ui::Session& s) { s.alt('f').key(kbLeft); },
                 .windowOpen = true},
        MenuCase{.name = "HotLetterInTheBoxChooses",
                 .input = [](ui::Session& s) { s.alt('f').type("m"); },
                 .commands = {cmRunMessage}},
        MenuCase{.name = "ItemKeyCodeIsAHotKeyWhileClosed",
                 .input = [](ui::Session& s) { s.key(kbF5); },
                 .commands = {cmSecond}},
        MenuCase{.name = "ClickOnEntryOpens",
                 .input = [](ui::Session& s) { s.click(3, 0); },
                 .fileOpen = true},
        MenuCase{.name = "ClickOnItemChooses",
                 .input = [](ui::Session& s) { s.click(3, 0).click(4, 3); },
                 .commands = {cmRunMessage}},
        MenuCase{.name = "ClickOnSeparatorChoosesNothing",
                 .input = [](ui::Session& s) { s.click(3, 0).click(4, 4); },
                 .fileOpen = true},
        MenuCase{.name = "ClickOutsideCloses",
                 .input = [](ui::Session& s) { s.click(3, 0).click(60, 12); }},
        MenuCase{.name = "ClickOnOtherEntrySwitches",
                 .input = [](ui::Session& s) { s.click(3, 0).click(9, 0); },
                 .windowOpen = true}),
    [](const auto& info) { return std::string(info.param.name); });

// Each way ends its application, so every round builds a new Config and Session.
TEST(Menu, ExitItemAndAltXEndTheProgram) {
    for (int way = 0; way < 3; ++way) {
        Config cfg;
        ui::Session s;
        // The box opens with its first item current, so a single Up wraps to the last.
        if (way == 0) s.alt('f').key(kbUp).key(kbEnter);  // Exit is the last item
        if (way == 1) s.alt('x');
        if (way == 2) s.alt('f').alt('x');  // Alt+X also works while the menu is open
        s.then([](const TMemoryScreen&) {});
        s.run<App>(cfg);
        EXPECT_TRUE(s.endedByProgram()) << "way " << way;
        // The global pointer must be null again after a run;
        // WithoutApplicationShowsNothingAndCancels asserts that before it starts.
        EXPECT_EQ(TProgram::application, nullptr);
    }
}

TEST(Menu, BarHighlightsTheOpenEntryAndBoxTheCurrentItem) {
    Config cfg;
    ui::Session s;
    s.then([](const TMemoryScreen& scr) {
        // Columns 0 to 14: "File" takes 2 to 5 and "Window" 8 to 13.
        EXPECT_EQ(scr.row(0).substr(0, 15), "  File  Window ");
        // Column 1 is the blank before "File", which is highlighted along with the open entry.
        // Column 20 lies past the last entry and gives the bar's plain colour.
        EXPECT_EQ(scr.attrAt(1, 0), scr.attrAt(20, 0)) << "nothing highlighted while closed";
    });
    s.alt('f').key(kbDown).then([](const TMemoryScreen& scr) {
        EXPECT_NE(scr.attrAt(1, 0), scr.attrAt(20, 0)) << "the open entry is highlighted";
        // Down made row 3 current, so row 2 has the ordinary colours. Column 4 is the second
        // letter of "Dialog", which avoids the hot letter in column 3.
        EXPECT_NE(scr.attrAt(4, 3), scr.attrAt(4, 2)) << "the current item differs";
        EXPECT_EQ(scr.text(1, 4, 15), "├─────────────┤");
        EXPECT_EQ(scr.text(1, 5, 15), "│ Exit  Alt+X │");
        // Both cells are in row 2, which is not the current item, so the difference can come from
        // the hot letter alone.
        EXPECT_NE(scr.attrAt(3, 2), scr.attrAt(4, 2)) << "hot letter highlighted";
    });
    s.run<App>(cfg);
}

// ---------------------------------------------------------------------------------------------
// A box taller than the room between the bar and the status line

// At 40 x 6 the File box (Dialog, Message, a separator, Exit) has rows 1 to 4, so two items show
// at a time, on rows 2 and 3; its arrows are in column 13 of the frame lines.
constexpr int kArrowX = 13;

TEST(MenuBox, ScrollsAboveTheStatusLine) {
    Config cfg;
    std::vector<uchar> status;
    ui::Session s(40, 6);
    s.then([&](const TMemoryScreen& scr) {
        for (int x = 0; x < 40; ++x) status.push_back(scr.attrAt(x, 5));
    });
    s.alt('f').then([&](const TMemoryScreen& scr) {
        EXPECT_EQ(scr.text(1, 1, 15), "┌─────────────┐") << scr.screenText();
        EXPECT_EQ(scr.text(1, 2, 15), "│ Dialog   F3 │");
        EXPECT_EQ(scr.text(1, 3, 15), "│ Message     │");
        EXPECT_EQ(scr.text(1, 4, 15), "└───────────▼─┘");
        EXPECT_EQ(scr.row(5).substr(0, 11), " Alt-X Exit");
        for (int x = 0; x < 40; ++x)
            EXPECT_EQ(scr.attrAt(x, 5), status[static_cast<std::size_t>(x)])
                << "the box or its shadow is over the status line at column " << x;
    });
    s.key(kbEnd).then([](const TMemoryScreen& scr) {
        EXPECT_EQ(scr.text(1, 1, 15), "┌───────────▲─┐") << scr.screenText();
        EXPECT_EQ(scr.text(1, 2, 15), "├─────────────┤");
        EXPECT_EQ(scr.text(1, 3, 15), "│ Exit  Alt+X │");
        EXPECT_EQ(scr.text(1, 4, 15), "└─────────────┘");
        EXPECT_EQ(TProgram::menuBar->box()->rowOf(TProgram::menuBar->box()->current), 2);
    });
    // A press on the up arrow highlights the item above the window, which scrolls by one; its
    // release chooses nothing.
    s.mouseDown(kArrowX, 1).mouseUp(kArrowX, 1).then([&](const TMemoryScreen& scr) {
        EXPECT_EQ(scr.text(1, 1, 15), "┌───────────▲─┐") << scr.screenText();
        EXPECT_EQ(scr.text(1, 2, 15), "│ Message     │");
        EXPECT_EQ(scr.text(1, 3, 15), "├─────────────┤");
        EXPECT_EQ(scr.text(1, 4, 15), "└───────────▼─┘");
        EXPECT_NE(scr.attrAt(4, 2), scr.attrAt(4, 1)) << "Message highlighted";
        EXPECT_TRUE(cfg.commands.empty());
    });
    // A click goes to the item shown on its row, not to the one that row had before scrolling.
    s.click(4, 2).then(
        [&](const TMemoryScreen&) { EXPECT_EQ(cfg.commands, std::vector<ushort>{cmRunMessage}); });
    s.run<App>(cfg);
}

// PgDn and PgUp move by the two rows the box shows, to the nearest item that can be chosen and
// without wrapping round; Up from the first item wraps to Exit, scrolled into the window.
TEST(MenuBox, PageKeysAndWrapScroll) {
    struct Step {
        ushort key;
        const char* highlighted;
        int row;  // of the box: 1 and 2 hold items
    };
    const Step steps[] = {
        {kbPgDn, "~M~essage", 2}, {kbPgDn, "E~x~it", 2},   {kbPgDn, "E~x~it", 2},
        {kbPgUp, "~M~essage", 1}, {kbPgUp, "~D~ialog", 1}, {kbPgUp, "~D~ialog", 1},
        {kbUp, "E~x~it", 2},      {kbDown, "~D~ialog", 1},
    };
    Config cfg;
    ui::Session s(40, 6);
    s.alt('f');
    for (const Step& st : steps) {
        s.key(st.key).then([&st](const TMemoryScreen& scr) {
            const TMenuBox* box = TProgram::menuBar->box();
            ASSERT_NE(box, nullptr);
            EXPECT_STREQ(box->current->name, st.highlighted);
            EXPECT_EQ(box->rowOf(box->current), st.row) << scr.screenText();
        });
    }
    s.key(kbEsc);
    s.run<App>(cfg);
}

// With fewer than three rows between the bar and the status line the box covers the status line
// too and keeps one item's row; a screen too low cuts its bottom frame off.
TEST(MenuBox, WithoutRoomForAnItemCoversTheStatusLine) {
    for (int height : {4, 3}) {
        Config cfg;
        ui::Session s(40, height);
        s.alt('f').then([height](const TMemoryScreen& scr) {
            EXPECT_EQ(scr.text(1, 1, 15), "┌─────────────┐") << height << "\n" << scr.screenText();
            EXPECT_EQ(scr.text(1, 2, 15), "│ Dialog   F3 │") << height;
            if (height == 4) {
                EXPECT_EQ(scr.text(1, 3, 15), "└───────────▼─┘") << scr.screenText();
            }
        });
        s.key(kbDown).then([height](const TMemoryScreen& scr) {
            EXPECT_EQ(scr.text(1, 2, 15), "│ Message     │") << height << "\n" << scr.screenText();
        });
        s.key(kbEnter).then([&cfg, height](const TMemoryScreen&) {
            EXPECT_EQ(cfg.commands, std::vector<ushort>{cmRunMessage}) << height;
        });
        s.run<App>(cfg);
    }
}

// ---------------------------------------------------------------------------------------------
// Status line

TEST(StatusLine, ShowsOnlyItemsWithTextAndHighlightsTheHotPart) {
    Config cfg;
    ui::Session s;
    s.then([](const TMemoryScreen& scr) {
        EXPECT_EQ(scr.row(24).substr(0, 23), " Alt-X Exit  F3 Dialog ");
        // Column 1 starts "Alt-X" and column 7 starts "Exit"; the next check shows that the key
        // has one colour from its first character to its last, in column 5.
        EXPECT_NE(scr.attrAt(1, 24), scr.attrAt(7, 24));
        EXPECT_EQ(scr.attrAt(1, 24), scr.attrAt(5, 24));
    });
    s.run<App>(cfg);
}

TEST(StatusLine, KeysAndClicksRunItems) {
    Config cfg;
    ui::Session s;
    // F6 belongs to an item without text, which the row checked in the test above does not show.
    s.key(kbF6).then([&](const TMemoryScreen&) {
        EXPECT_EQ(cfg.commands, std::vector<ushort>{cmHidden}) << "a hidden item's key works";
    });
    // cfg.commands keeps growing during the run, so each check lists the earlier commands too.
    s.click(15, 24).then([&](const TMemoryScreen&) {
        EXPECT_EQ(cfg.commands, (std::vector<ushort>{cmHidden, cmRunDialog}));
    });
    // Column 11 is the blank right after "Exit", which ends in column 10.
    s.click(11, 24).then([&](const TMemoryScreen&) {
        EXPECT_EQ(cfg.commands.size(), 2u) << "the gap between items is no item";
    });
    // This click has to come last, because it ends the program.
    s.click(3, 24).then([](const TMemoryScreen&) {});
    s.run<App>(cfg);
    EXPECT_TRUE(s.endedByProgram()) << "a click on Alt-X Exit quits";
}

// Records what reaches a dialog after its focused view.
class Recorder : public TView {
  public:
    // The view covers a single cell. ofPostProcess gives it key and command events after the
    // focused view, provided nothing has cleared them before.
    explicit Recorder(std::vector<std::string>* aLog) : TView(TRect(1, 1, 2, 2)), log(aLog) {
        options |= ofPostProcess;
    }
    // Logs without clearing the event, so the recorder does not change what happens to it
    // afterwards. Mouse and other events are ignored.
    void handleEvent(TEvent& e) override {
        if (e.what == evCommand) log->push_back("command " + std::to_string(e.message.command));
        if (e.what == evKeyDown) log->push_back("key " + std::to_string(e.keyDown.keyCode));
    }
    // Borrowed from the test, whose vector must outlive the dialog.
    std::vector<std::string>* log;
};

TEST(StatusLine, SeesKeysBeforeTheModalDialog) {
    Config cfg;
    std::vector<std::string> log;
    cfg.makeDialog = [&] {
        auto* d = new TDialog(TRect(0, 0, 30, 8), "Modal");
        d->insert(new Recorder(&log));
        return d;
    };
    ui::Session s;
    s.key(kbF3).key(kbF6).key(kbF9).then([&](const TMemoryScreen& scr) {
        EXPECT_TRUE(scr.contains("Modal"));
        EXPECT_EQ(log, (std::vector<std::string>{"command " + std::to_string(cmHidden),
                                                 "key " + std::to_string(kbF9)}));
    });
    // Alt-X closes the modal dialog as Esc would, then ends the program.
    s.key(kbAltX).then(
        [&](const TMemoryScreen&) { EXPECT_EQ(cfg.results, std::vector<ushort>{cmCancel}); });
    s.run<App>(cfg);
    EXPECT_TRUE(s.endedByProgram()) << "Alt-X inside the dialog did not end the program";
}

}  // namespace
