// The application shell on the in-memory screen: menu bar, status line, the ways in and out of
// the menu and the program, and how each dialog opens.
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <valdemo/framework/menu.h>
#include "shell/myapp.h"
#include "support/message_log.h"
#include "support/top_dialog.h"
#include "support/ui_harness.h"

using namespace valdemo;

using namespace shell_ui;

namespace {

constexpr int kStatusRow = 24;

TEST(Shell, ShowsMenuBarAndStatusLine) {
    ui::Session s;
    s.then([](const TMemoryScreen& scr) {
        EXPECT_EQ(scr.find("Validator Examples").y, 0) << scr.screenText();
        EXPECT_EQ(scr.find("Alt-X Exit").y, kStatusRow) << scr.screenText();
        // Tildes only mark the hot letters; the status item for F10 is not shown.
        EXPECT_FALSE(scr.contains("~"));
        EXPECT_FALSE(scr.contains("F10"));
    });
    s.run<TMyApp>();
}

struct MenuKey {
    const char* name;
    std::function<void(ui::Session&)> press;
    bool opens;
};

class ShellMenuKey : public testing::TestWithParam<MenuKey> {};

TEST_P(ShellMenuKey, OpensTheMenuOrNot) {
    const MenuKey& p = GetParam();
    ui::Session s;
    p.press(s);
    s.then([&](const TMemoryScreen& scr) {
        // The box lists every item; "Alt+X" appears only in the box.
        const bool open = scr.contains("String Lookup") && scr.contains("Alt+X");
        EXPECT_EQ(open, p.opens) << scr.screenText();
        if (open) {
            EXPECT_TRUE(scr.contains("Derived classes"));
            EXPECT_TRUE(scr.contains("More pictures"));
        }
        EXPECT_EQ(topDialog(), nullptr);
    });
    s.run<TMyApp>();
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ShellMenuKey,
    testing::Values(MenuKey{"F10", [](ui::Session& s) { s.key(kbF10); }, true},
                    MenuKey{"AltV", [](ui::Session& s) { s.key(kbAltV); }, true},
                    MenuKey{"AltVLowerCaseLetter", [](ui::Session& s) { s.alt('v'); }, true},
                    MenuKey{"AltF", [](ui::Session& s) { s.key(kbAltF); }, false},
                    MenuKey{"ClickOnTheBar", [](ui::Session& s) { s.click(5, 0); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct QuitPath {
    const char* name;
    std::function<void(ui::Session&)> press;
};

class ShellQuit : public testing::TestWithParam<QuitPath> {};

TEST_P(ShellQuit, EndsRun) {
    ui::Session s;
    // The status item is where the clicks below expect it.
    s.then(
        [](const TMemoryScreen& scr) { ASSERT_EQ(scr.find("Alt-X Exit"), TPoint(1, kStatusRow)); });
    GetParam().press(s);
    s.then(nullptr);
    s.run<TMyApp>();
    EXPECT_TRUE(s.endedByProgram()) << "run() went on until the script ended";
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ShellQuit,
    testing::Values(QuitPath{"AltX", [](ui::Session& s) { s.key(kbAltX); }},
                    QuitPath{"MenuExitByHotLetter",
                             [](ui::Session& s) { s.key(kbAltV).then(nullptr).type("x"); }},
                    QuitPath{"MenuExitByArrowAndEnter",
                             [](ui::Session& s) {
                                 s.key(kbF10).then(nullptr).keys({kbUp, kbEnter});
                             }},
                    QuitPath{"StatusItemClick", [](ui::Session& s) { s.click(3, kStatusRow); }},
                    // Inside a dialog Alt-X closes it without checks, then quits.
                    QuitPath{"AltXInsideADialog",
                             [](ui::Session& s) {
                                 s.key(kbAltV).then(nullptr).type("f").then(nullptr).key(kbAltX);
                             }},
                    // Over an error box: the box and the dialog close, nothing more is reported.
                    QuitPath{"AltXOverAnErrorBox",
                             [](ui::Session& s) {
                                 s.key(kbAltV).then(nullptr).type("r").then(nullptr);
                                 s.key(kbCtrlY).key(kbAltK).then([](const TMemoryScreen& scr) {
                                     ASSERT_TRUE(scr.contains("Value not in the range"))
                                         << scr.screenText();
                                 });
                                 s.key(kbAltX);
                             }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Shell, MenuExitClickEndsRun) {
    ui::Session s;
    int exitRow = -1;
    s.key(kbAltV).then([&](const TMemoryScreen& scr) {
        exitRow = scr.find("Exit ").y;
        ASSERT_GT(exitRow, 0) << scr.screenText();
    });
    // Rows of the open box: frame, six items, separator, Exit.
    s.click(4, 9).then(nullptr);
    s.run<TMyApp>();
    EXPECT_EQ(exitRow, 9);
    EXPECT_TRUE(s.endedByProgram());
}

// At 30 x 8 the menu box keeps to rows 1 to 6, above the status line, and scrolls: Down reaches
// every item with the highlight on the screen, the frame's arrows say where more items lie, the
// status line stays as it was, and Enter on Exit quits.
TEST(Shell, MenuOnAThirtyByEightScreen) {
    constexpr int kW = 30, kH = 8, kStatus = kH - 1;
    // The choosable items in order; the separator lies between the last two. The box's window
    // of four rows first moves down at the fifth.
    const char* const items[] = {"Filter",        "Range",           "String Lookup", "Picture",
                                 "More pictures", "Derived classes", "Exit"};
    std::string statusText;
    std::vector<uchar> statusAttrs;
    auto statusUnchanged = [&](const TMemoryScreen& scr) {
        EXPECT_EQ(scr.row(kStatus), statusText);
        for (int x = 0; x < kW; ++x)
            EXPECT_EQ(scr.attrAt(x, kStatus), statusAttrs[static_cast<std::size_t>(x)])
                << "column " << x << " of the status line";
    };
    // The box spans rows 1 to 6; the highlighted item is on one of its rows 2 to 5, shown
    // highlighted, and no other row is.
    auto highlightShown = [&](const TMemoryScreen& scr, int n) {
        const TMenuBox* box = TProgram::menuBar->box();
        ASSERT_NE(box, nullptr);
        ASSERT_NE(box->current, nullptr);
        std::string name = box->current->name;
        std::erase(name, '~');
        EXPECT_EQ(name, items[n]);
        EXPECT_EQ(scr.text(1, 1, 1), "┌") << scr.screenText();
        EXPECT_EQ(scr.text(1, 6, 1), "└") << scr.screenText();
        const TPoint at = scr.find(std::string("│ ") + items[n]);
        ASSERT_GE(at.y, 2) << items[n] << " not in the box:\n" << scr.screenText();
        ASSERT_LE(at.y, 5) << scr.screenText();
        const uchar lit = scr.attrAt(at.x + 1, at.y);
        EXPECT_EQ(scr.attrAt(at.x + 1 + static_cast<int>(name.size()), at.y), lit);
        for (int y = 2; y <= 5; ++y) {
            if (y != at.y && scr.text(at.x, y, 1) == "│") {
                EXPECT_NE(scr.attrAt(at.x + 1, y), lit) << "row " << y << "\n" << scr.screenText();
            }
        }
        // The frame shows whether items lie above or below the window.
        EXPECT_EQ(scr.row(1).find("▲") != std::string::npos, n >= 4) << scr.row(1);
        EXPECT_EQ(scr.row(6).find("▼") != std::string::npos, n < 6) << scr.row(6);
    };
    ui::Session s(kW, kH);
    s.then([&](const TMemoryScreen& scr) {
        statusText = scr.row(kStatus);
        ASSERT_EQ(statusText.substr(0, 11), " Alt-X Exit");
        for (int x = 0; x < kW; ++x) statusAttrs.push_back(scr.attrAt(x, kStatus));
    });
    s.key(kbF10).then([&](const TMemoryScreen& scr) {
        highlightShown(scr, 0);
        statusUnchanged(scr);
    });
    for (int n = 1; n < static_cast<int>(std::size(items)); ++n) {
        s.key(kbDown).then([&, n](const TMemoryScreen& scr) {
            highlightShown(scr, n);
            statusUnchanged(scr);
        });
    }
    s.key(kbEnter);
    s.run<TMyApp>();
    EXPECT_TRUE(s.endedByProgram()) << "Enter on Exit did not quit";
}

struct DialogShape {
    char letter;  // hot letter in the menu
    ushort command;
    const char* title;
    int width;
    int height;
};

const DialogShape kDialogs[] = {
    {'f', cmFilterDialog, "Filter Validators", 69, 10},
    {'r', cmRangeDialog, "Range Validators", 47, 11},
    {'s', cmLookupDialog, "String Lookup Validators", 42, 8},
    {'p', cmPictureDialog, "Picture Validators", 80, 18},
    {'m', cmMorePicturesDialog, "More Picture Validators", 80, 23},
};

class ShellDialog : public testing::TestWithParam<DialogShape> {};

TEST_P(ShellDialog, MenuItemOpensItCentredWithTheCursorInTheFirstLine) {
    const DialogShape& d = GetParam();
    ui::Session s;
    s.key(kbAltV).then(nullptr);
    s.type(std::string(1, d.letter)).then([&](const TMemoryScreen& scr) {
        TDialog* dialog = topDialog();
        ASSERT_NE(dialog, nullptr) << scr.screenText();
        EXPECT_EQ(title(), d.title);
        EXPECT_EQ(dialog->size, TPoint(d.width, d.height));
        // Centred on the desktop, which spans rows 1 to 23.
        const TPoint at = screenOrigin(dialog);
        EXPECT_EQ(at, TPoint((80 - d.width) / 2, 1 + (23 - d.height) / 2));
        EXPECT_EQ(scr.find(d.title).y, at.y) << scr.screenText();
        // The focus and the terminal cursor are in the first input line.
        EXPECT_EQ(focusedLine(), 1);
        const TPoint lineAt = screenOrigin(line(1));
        EXPECT_TRUE(scr.cursorVisible());
        EXPECT_EQ(scr.cursor().y, lineAt.y);
        EXPECT_GE(scr.cursor().x, lineAt.x);
        EXPECT_LT(scr.cursor().x, lineAt.x + line(1)->size.x);
    });
    s.key(kbEsc).then([](const TMemoryScreen&) { EXPECT_EQ(topDialog(), nullptr); });
    s.run<TMyApp>();
}

// Whatever happened in the first run of a dialog, the second one starts from the same values.
TEST_P(ShellDialog, SecondOpeningShowsTheSameInitialValues) {
    const DialogShape& d = GetParam();
    MessageLog log;
    std::vector<std::string> first;
    auto texts = [] {
        std::vector<std::string> v;
        for (int n = 1; line(n) != nullptr; ++n) v.push_back(text(n));
        return v;
    };
    ui::Session s;
    s.command(d.command).then([&](const TMemoryScreen&) {
        first = texts();
        ASSERT_FALSE(first.empty());
    });
    // Change line 1 (the selected initial text is typed over) and line 2, then close with OK
    // (taken by the dialogs whose lines then hold valid texts) or else with Esc.
    s.keys({kbEnd, kbBack}).type("5").key(kbTab).keys({kbEnd, kbBack}).type("7").then(nullptr);
    s.alt('k').then(nullptr);
    s.key(kbEsc).then([](const TMemoryScreen&) { EXPECT_EQ(topDialog(), nullptr); });
    s.command(d.command).then([&](const TMemoryScreen&) { EXPECT_EQ(texts(), first); });
    s.key(kbEsc);
    s.run<TMyApp>();
}

INSTANTIATE_TEST_SUITE_P(Dialogs, ShellDialog, testing::ValuesIn(kDialogs), [](const auto& info) {
    std::string n = info.param.title;
    std::erase(n, ' ');
    return n;
});

}  // namespace
