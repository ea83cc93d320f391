// A resize while a modal view runs: the view keeps what the user did in it (the menu box its
// highlighted item, an input line its cursor, selection and scroll, a message box its focused
// button), so the next key acts where the user left off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <valdemo/framework/menu.h>
#include <valdemo/framework/msgbox.h>
#include <valdemo/framework/program.h>
#include "support/scroll_dialog.h"
#include "support/test_app.h"
#include "support/ui_harness.h"

using namespace valdemo;

namespace {

using namespace testapp;

// Sizes a resize goes through: larger, smaller than the 80 x 25 the session starts with, back.
struct Sizes {
    const char* name;
    std::vector<TPoint> steps;
};

const Sizes kSizes[] = {
    {"Larger", {{120, 40}}},
    {"Smaller", {{60, 18}}},
    {"LargerSmallerAndBack", {{100, 30}, {45, 14}, {80, 25}}},
};

void resizeThrough(ui::Session& s, const Sizes& sizes) {
    for (TPoint p : sizes.steps) s.resize(p.x, p.y);
}

class ResizeKeeps : public testing::TestWithParam<Sizes> {};

TEST_P(ResizeKeeps, MenuBoxHighlight) {
    Config cfg;
    ui::Session s;
    // File: Dialog, Message, separator, Exit; Window: First, Second.
    s.alt('f').key(kbDown).then(nullptr);
    resizeThrough(s, GetParam());
    s.then([](const TMemoryScreen& scr) {
        ASSERT_NE(TProgram::menuBar->box(), nullptr) << "the menu stays open";
        const TMenuItem* item = TProgram::menuBar->box()->current;
        ASSERT_NE(item, nullptr);
        EXPECT_STREQ(item->name, "~M~essage");
        // Drawn highlighted where the box now is.
        const TPoint at = scr.find("Message");
        ASSERT_GE(at.x, 0) << scr.screenText();
        EXPECT_NE(scr.attrAt(at.x + 1, at.y), scr.attrAt(at.x + 1, at.y - 1));
    });
    s.key(kbEnter).then(
        [&](const TMemoryScreen&) { EXPECT_EQ(cfg.commands, std::vector<ushort>{cmRunMessage}); });
    // The same in the second entry's box, reached with Right.
    s.alt('f').key(kbRight).key(kbDown).then(nullptr);
    resizeThrough(s, GetParam());
    s.key(kbEnter).then([&](const TMemoryScreen&) {
        EXPECT_EQ(cfg.commands, (std::vector<ushort>{cmRunMessage, cmSecond}));
    });
    s.run<App>(cfg);
}

TEST_P(ResizeKeeps, InputLineCursorSelectionAndScroll) {
    ScrollDialog f;
    Config cfg;
    cfg.makeDialog = [&] { return f.make(); };
    cfg.data = f.record;
    struct State {
        int curPos, firstPos, selStart, selEnd;
        bool operator==(const State&) const = default;
    };
    auto state = [&] {
        return State{f.line->curPos, f.line->firstPos, f.line->selStart, f.line->selEnd};
    };
    const State before{20, 16, 20, 26};
    ui::Session s;
    // At the end of the alphabet (scrolled by 16), then six characters selected leftwards.
    s.key(kbF3).key(kbEnd);
    for (int i = 0; i < 6; ++i) s.key(kbLeft, kbLeftShift);
    s.then([&](const TMemoryScreen&) { ASSERT_TRUE(state() == before); });
    resizeThrough(s, GetParam());
    s.then([&](const TMemoryScreen& scr) {
        EXPECT_TRUE(state() == before)
            << "cursor " << f.line->curPos << ", first " << f.line->firstPos << ", selection "
            << f.line->selStart << ".." << f.line->selEnd;
        EXPECT_TRUE(f.line->getState(sfFocused));
        const TPoint at = f.line->makeGlobal(TPoint(0, 0));
        if (at.x >= 0 && at.y >= 0 && at.x + 6 <= scr.frameSize().x && at.y < scr.frameSize().y) {
            EXPECT_EQ(scr.text(at.x, at.y, 6), "\u25c4qrstu") << scr.screenText();
            EXPECT_EQ(scr.cursor(), TPoint(at.x + 5, at.y));
        }
    });
    s.type("X").then([&](const TMemoryScreen&) {
        EXPECT_EQ(std::string(f.line->data), "abcdefghijklmnopqrstX");
    });
    s.run<App>(cfg);
}

TEST_P(ResizeKeeps, MessageBoxFocus) {
    Config cfg;
    cfg.message = [] { return messageBox(mfConfirmation | mfYesNoCancel | mfOKButton, "?"); };
    ui::Session s;
    // Yes, No, OK, Cancel: two Tabs from Yes reach OK.
    s.command(cmRunMessage).key(kbTab).key(kbTab).then(nullptr);
    resizeThrough(s, GetParam());
    s.key(kbEnter).then(
        [&](const TMemoryScreen&) { EXPECT_EQ(cfg.results, std::vector<ushort>{cmOK}); });
    s.run<App>(cfg);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ResizeKeeps, testing::ValuesIn(kSizes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
