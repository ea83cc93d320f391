// The program resized while the user is in the middle of something: the menu still opens the
// item the user moved to, a dialog's line keeps its cursor and selection, an error box stays up
// over its dialog.
#include <string>

#include <valdemo/framework/menu.h>
#include "shell/myapp.h"
#include "support/message_log.h"
#include "support/top_dialog.h"
#include "support/ui_harness.h"

using namespace valdemo;

using namespace shell_ui;

namespace {

struct MenuResize {
    int width;
    int height;
};

class ResizedMenu : public testing::TestWithParam<MenuResize> {};

// Down twice from Filter is String Lookup; Enter must open that dialog after the resize.
TEST_P(ResizedMenu, EnterOpensTheItemMovedTo) {
    const MenuResize& r = GetParam();
    ui::Session s;
    s.key(kbF10).keys({kbDown, kbDown}).then(nullptr);
    s.resize(r.width, r.height).then([&](const TMemoryScreen& scr) {
        EXPECT_EQ(scr.frameSize(), TPoint(r.width, r.height));
        ASSERT_NE(TProgram::menuBar->box(), nullptr) << scr.screenText();
        EXPECT_STREQ(TProgram::menuBar->box()->current->name, "~S~tring Lookup");
    });
    s.key(kbEnter).then([](const TMemoryScreen& scr) {
        EXPECT_EQ(title(), "String Lookup Validators") << scr.screenText();
    });
    s.key(kbEsc);
    s.run<TMyApp>();
}

INSTANTIATE_TEST_SUITE_P(Sizes, ResizedMenu,
                         testing::Values(MenuResize{100, 30}, MenuResize{60, 20},
                                         MenuResize{80, 25}, MenuResize{30, 8}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

TEST(ResizedDialog, LineKeepsItsCursorAndSelection) {
    ui::Session s;
    // "12345" in the digits line, the cursor moved back and "3" selected with Shift+Left.
    s.command(cmFilterDialog).type("12345").keys({kbLeft, kbLeft});
    s.key(kbLeft, kbLeftShift).then(nullptr);
    s.resize(100, 30).resize(70, 14).then([](const TMemoryScreen& scr) {
        ASSERT_EQ(focusedLine(), 1);
        const TInputLine* l = line(1);
        EXPECT_EQ(l->curPos, 2);
        EXPECT_EQ(l->selStart, 2);
        EXPECT_EQ(l->selEnd, 3);
        const TPoint at = screenOrigin(l);
        EXPECT_EQ(scr.cursor(), TPoint(at.x + 3, at.y));
    });
    s.type("9").then([](const TMemoryScreen&) { EXPECT_EQ(text(1), "12945"); });
    s.key(kbEsc);
    s.run<TMyApp>();
}

TEST(ResizedDialog, ErrorBoxStaysUpAndClosesBackToTheFailingLine) {
    MessageLog log(MessageLog::kShow);
    ui::Session s;
    s.command(cmRangeDialog).key(kbTab).key(kbCtrlY).type("99").alt('k').then(nullptr);
    s.resize(120, 40).then([](const TMemoryScreen& scr) {
        EXPECT_TRUE(scr.contains("Value not in the range 10 to 90")) << scr.screenText();
        EXPECT_EQ(title(), "Error");
    });
    s.key(kbEnter).then([](const TMemoryScreen& scr) {
        EXPECT_FALSE(scr.contains("Value not in the range")) << scr.screenText();
        EXPECT_EQ(title(), "Range Validators");
        EXPECT_EQ(focusedLine(), 2);
        EXPECT_EQ(text(2), "99");
    });
    s.key(kbEsc);
    s.run<TMyApp>();
    EXPECT_EQ(log.boxes.size(), 1u);
}

}  // namespace
