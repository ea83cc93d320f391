// The Filter dialog as a user types into it.
#include <string>

#include "shell/myapp.h"
#include "support/message_log.h"
#include "support/top_dialog.h"
#include "support/ui_harness.h"

using namespace valdemo;

using namespace shell_ui;

namespace {

struct Typing {
    int line;
    const char* keys;
    const char* shows;
};

const Typing kTyping[] = {
    // Only the characters of each line's set get in; spaces are refused everywhere.
    {1, "a1b2 3.-+Z9", "1239"},
    {2, "aB c1D.Z", "BDZ"},
    {3, "aB c1d.Z", "acd"},
    // Any mixture in any order: a filter looks at characters, not at their order.
    {4, "1.2.3+-x -9+", "1.2.3+--9+"},
    {4, "..--++", "..--++"},
    // At most ten characters: the eleventh is refused.
    {1, "12345678901", "1234567890"},
    {2, "ABCDEFGHIJK", "ABCDEFGHIJ"},
    {3, "abcdefghijk", "abcdefghij"},
    {4, "1234567890.", "1234567890"},
};

class FilterTyping : public testing::TestWithParam<Typing> {};

TEST_P(FilterTyping, LineKeepsOnlyItsCharacters) {
    const Typing& t = GetParam();
    MessageLog log;
    ui::Session s;
    s.command(cmFilterDialog).then([](const TMemoryScreen&) {
        for (int n = 1; n <= 4; ++n) EXPECT_EQ(text(n), "") << "line " << n;
        EXPECT_EQ(line(5), nullptr);
    });
    for (int n = 1; n < t.line; ++n) s.key(kbTab);
    s.type(t.keys).then([&](const TMemoryScreen& scr) {
        EXPECT_EQ(focusedLine(), t.line);
        EXPECT_EQ(text(t.line), t.shows);
        EXPECT_TRUE(scr.contains(t.shows)) << scr.screenText();
    });
    // Whatever a filter let in passes on OK: the dialog closes without a message.
    s.alt('k').then([](const TMemoryScreen&) { EXPECT_EQ(topDialog(), nullptr); });
    s.run<TMyApp>();
    EXPECT_TRUE(log.boxes.empty()) << log.boxes.front().text;
}

INSTANTIATE_TEST_SUITE_P(Cases, FilterTyping, testing::ValuesIn(kTyping));

TEST(FilterDialog, UntouchedOkCloses) {
    MessageLog log;
    ui::Session s;
    s.command(cmFilterDialog).then([](const TMemoryScreen&) { EXPECT_NE(topDialog(), nullptr); });
    s.alt('k').then([](const TMemoryScreen&) { EXPECT_EQ(topDialog(), nullptr); });
    s.run<TMyApp>();
    EXPECT_TRUE(log.boxes.empty());
}

TEST(FilterDialog, EscCloses) {
    MessageLog log;
    ui::Session s;
    s.command(cmFilterDialog).type("123").then([](const TMemoryScreen&) {
        EXPECT_EQ(text(1), "123");
    });
    s.key(kbEsc).then([](const TMemoryScreen& scr) {
        EXPECT_EQ(topDialog(), nullptr);
        EXPECT_FALSE(scr.contains("Filter Validators"));
    });
    s.run<TMyApp>();
    EXPECT_TRUE(log.boxes.empty());
}

// Dragging across "234" selects it; a digit typed then replaces the selection.
TEST(FilterDialog, DraggedSelectionIsReplacedByTheDigitTyped) {
    constexpr int kTextX = 59, kRow = 9;  // first text column of the digits line, its row
    ui::Session s;
    s.command(cmFilterDialog).type("12345").then([](const TMemoryScreen&) {
        ASSERT_EQ(screenOrigin(line(1)), TPoint(kTextX - 1, kRow));
    });
    s.mouseDown(kTextX + 1, kRow).mouseMove(kTextX + 3, kRow).mouseMove(kTextX + 4, kRow);
    s.mouseUp(kTextX + 4, kRow).then([](const TMemoryScreen&) {
        EXPECT_EQ(line(1)->selStart, 1);
        EXPECT_EQ(line(1)->selEnd, 4);
    });
    s.type("7").then([](const TMemoryScreen&) { EXPECT_EQ(text(1), "175"); });
    s.key(kbEsc);
    s.run<TMyApp>();
}

}  // namespace
