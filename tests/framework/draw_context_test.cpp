// Drawing goes only where the draw pass sends it: a view writes into the context it is handed,
// in that context's colour mode and clip, whatever screen driver is installed, and nowhere
// outside a pass.
#include <gtest/gtest.h>

#include <vector>

#include <valdemo/framework/button.h>
#include <valdemo/framework/drawctx.h>
#include <valdemo/framework/palette.h>
#include <valdemo/terminal/memory_screen.h>

using namespace valdemo;

namespace {

constexpr int kW = 10;
constexpr int kH = 2;
constexpr TScreenCell kUntouched{'?', 0x5A};

// A button drawn by itself (no owner, no application) into cells of its size.
class DrawContextTest : public testing::Test {
  protected:
    void SetUp() override {
        // The installed driver disagrees with every context below, so a view that asked it
        // would draw in the wrong set.
        old_ = screenDriver();
        setScreenDriver(&screen_);
    }
    void TearDown() override { setScreenDriver(old_); }

    TDrawContext contextFor(ColourMode mode) {
        cells_.assign(kW * kH, kUntouched);
        TDrawContext ctx;
        ctx.cells = cells_.data();
        ctx.size = TPoint(kW, kH);
        ctx.clip = TRect(0, 0, kW, kH);
        ctx.mode = mode;
        return ctx;
    }
    const TScreenCell& at(int x, int y) const { return cells_[y * kW + x]; }

    TMemoryScreen screen_{kW, kH};
    TScreenDriver* old_ = nullptr;
    std::vector<TScreenCell> cells_;
    TButton button_{TRect(0, 0, kW, kH), "O~K~", cmOK, bfNormal};
};

TEST_F(DrawContextTest, ColoursAndGlyphsFollowTheContextsMode) {
    struct Case {
        ColourMode context;
        ColourMode driver;
        uchar shadowTop;     // right of the face on its row
        uchar shadowBottom;  // the row below the face
    };
    const Case cases[] = {
        {ColourMode::sixteen, ColourMode::monochrome, 0xDC, 0xDF},
        {ColourMode::eight, ColourMode::monochrome, 0xDC, 0xDF},
        {ColourMode::monochrome, ColourMode::sixteen, ' ', 0xB0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.context));
        screen_.setColourMode(c.driver);
        const TDrawContext ctx = contextFor(c.context);
        button_.drawIn(ctx);
        EXPECT_EQ(at(0, 0).attr, colorOf(ColorRole::buttonNormal, ColorScheme::normal, c.context));
        EXPECT_EQ(at(kW - 1, 0).ch, c.shadowTop);
        EXPECT_EQ(at(1, 1).ch, c.shadowBottom);
    }
}

TEST_F(DrawContextTest, NothingIsWrittenOutsideThePassOrItsClip) {
    TDrawContext ctx = contextFor(ColourMode::sixteen);
    button_.draw();  // not in a pass: nowhere to write
    for (const TScreenCell& cell : cells_) EXPECT_EQ(cell, kUntouched);

    ctx.clip = TRect(2, 0, 5, 1);
    button_.drawIn(ctx);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            SCOPED_TRACE(testing::Message() << "cell " << x << "," << y);
            EXPECT_EQ(at(x, y) == kUntouched, !ctx.clip.contains(TPoint(x, y)));
        }
    }

    // The pass is over: the button no longer holds the context.
    button_.draw();
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (!ctx.clip.contains(TPoint(x, y))) {
                EXPECT_EQ(at(x, y), kUntouched);
            }
}

}  // namespace
