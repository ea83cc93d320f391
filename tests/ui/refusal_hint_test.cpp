// A refused key is answered in the status line with what the focused line takes there, until
// the next key, click or change of focus; the items come back then.
#include <string>

#include "shell/myapp.h"
#include "support/top_dialog.h"
#include "support/ui_harness.h"

using namespace valdemo;

using namespace shell_ui;

namespace {

std::string statusRow(const TMemoryScreen& scr) {
    return scr.row(scr.frameSize().y - 1);
}

bool showsItems(const TMemoryScreen& scr) {
    return statusRow(scr).find("Alt-X Exit") != std::string::npos &&
           statusRow(scr).find("Expected") == std::string::npos;
}

TEST(RefusalHint, ComesWithARefusedKeyAndGoesWithTheNext) {
    ui::Session s;
    s.command(cmFilterDialog).type("a").then([](const TMemoryScreen& scr) {
        EXPECT_EQ(text(1), "");
        EXPECT_EQ(statusRow(scr).rfind(" Expected: digits 0-9", 0), 0u) << statusRow(scr);
    });
    // A key the line takes ends it.
    s.type("1").then([](const TMemoryScreen& scr) {
        EXPECT_EQ(text(1), "1");
        EXPECT_TRUE(showsItems(scr)) << statusRow(scr);
    });
    // So does a key that is no character, and such a key never brings one.
    s.type("x").key(kbLeft).then(
        [](const TMemoryScreen& scr) { EXPECT_TRUE(showsItems(scr)) << statusRow(scr); });
    s.key(kbHome).key(kbLeft).key(kbF1).then(
        [](const TMemoryScreen& scr) { EXPECT_TRUE(showsItems(scr)) << statusRow(scr); });
    // A click, even one that changes nothing.
    s.type("x").click(0, 1).then(
        [](const TMemoryScreen& scr) { EXPECT_TRUE(showsItems(scr)) << statusRow(scr); });
    // Another line: its own phrase, and Tab away ends it.
    s.key(kbTab).type("a").then([](const TMemoryScreen& scr) {
        EXPECT_EQ(focusedLine(), 2);
        EXPECT_NE(statusRow(scr).find("Expected: capital letters A-Z"), std::string::npos)
            << statusRow(scr);
    });
    s.key(kbTab).then(
        [](const TMemoryScreen& scr) { EXPECT_TRUE(showsItems(scr)) << statusRow(scr); });
    s.run<TMyApp>();
}

// A character a full line drops gets a hint too: the line is full.
TEST(RefusalHint, AFullLineSaysSo) {
    ui::Session s;
    s.command(cmFilterDialog).type("12345678901").then([](const TMemoryScreen& scr) {
        EXPECT_EQ(text(1), "1234567890");
        EXPECT_NE(statusRow(scr).find("Expected: the line is full (10 characters)"),
                  std::string::npos)
            << statusRow(scr);
    });
    s.run<TMyApp>();
}

// The words before the colon take the status line's shortcut look, the phrase its normal one:
// the colours every status text is held to, and apart without colours too.
TEST(RefusalHint, LooksLikeTheStatusLine) {
    for (ColourMode mode : {ColourMode::sixteen, ColourMode::eight, ColourMode::monochrome}) {
        SCOPED_TRACE(static_cast<int>(mode));
        ui::Session s;
        s.screen().setColourMode(mode);
        uchar hot = 0, normal = 0;
        s.then([&](const TMemoryScreen& scr) {
            const int y = scr.frameSize().y - 1;
            const TPoint alt = scr.find("Alt-X");
            ASSERT_EQ(alt.y, y);
            hot = scr.attrAt(alt.x, y);
            normal = scr.attrAt(alt.x + 6, y);  // "Exit"
            EXPECT_NE(hot, normal);
        });
        s.command(cmFilterDialog).type("a").then([&](const TMemoryScreen& scr) {
            const int y = scr.frameSize().y - 1;
            EXPECT_EQ(scr.text(1, y, 9), "Expected:");
            EXPECT_EQ(scr.attrAt(1, y), hot);
            EXPECT_EQ(scr.attrAt(11, y), normal);
        });
        s.run<TMyApp>();
    }
}

// Narrow status lines get shorter forms; the hint is never wider than the line.
TEST(RefusalHint, FitsNarrowScreens) {
    struct Case {
        int width;
        const char* shows;
    };
    for (const Case c :
         {Case{80, " Expected: digits 0-9"}, Case{40, " Expected: digits 0-9"},
          Case{30, " Next: digits 0-9"}, Case{20, " Next: digits 0-9"}, Case{12, " Next: 0-9"}}) {
        SCOPED_TRACE(c.width);
        ui::Session s(c.width, 12);
        s.command(cmFilterDialog).type("a").then([&](const TMemoryScreen& scr) {
            const std::string row = statusRow(scr);
            EXPECT_EQ(row.rfind(c.shows, 0), 0u) << row;
            EXPECT_EQ(row.find_last_not_of(' ') + 1, std::string(c.shows).size()) << row;
        });
        s.run<TMyApp>();
    }
}

// The formatted number lines answer from their own key table: a letter is refused there too.
TEST(RefusalHint, FormattedLinesNameTheirOwnKeys) {
    ui::Session s;
    s.command(cmDerivedDialog).key(kbTab).type("x").then([](const TMemoryScreen& scr) {
        EXPECT_EQ(focusedLine(), 2);
        EXPECT_NE(statusRow(scr).find("Expected: "), std::string::npos) << statusRow(scr);
        EXPECT_NE(statusRow(scr).find("digit"), std::string::npos) << statusRow(scr);
    });
    s.type("5").then(
        [](const TMemoryScreen& scr) { EXPECT_TRUE(showsItems(scr)) << statusRow(scr); });
    s.run<TMyApp>();
}

}  // namespace
