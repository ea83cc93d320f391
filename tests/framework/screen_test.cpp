// The in-memory screen and whole-screen drawing: the script's safety nets, resizes that must end
// in the very screen a direct start at the final size draws, and screens too small for anything.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <valdemo/framework/button.h>
#include <valdemo/framework/inputline.h>
#include <valdemo/framework/label.h>
#include <valdemo/framework/program.h>
#include <valdemo/terminal/memory_screen.h>
#include "support/screen_driver.h"
#include "support/test_app.h"
#include "support/ui_harness.h"

using namespace valdemo;

namespace {

// Runs the test application on scr, whose own callback is the only script.
void runTestApp(TMemoryScreen& scr) {
    // Declared before the application so that it is destroyed after it: the application starts,
    // runs and shuts down with scr as its screen.
    ScopedScreenDriver driver(&scr);
    testapp::Config cfg;
    testapp::App app(cfg);
    app.run();
    app.shutDown();
}

// The callback is asked for input once and queues none. The run must then end by itself, marked as
// run dry and not as finished, instead of waiting forever.
TEST(MemoryScreen, ScriptThatQueuesNothingEndsTheRunAndIsReported) {
    TMemoryScreen scr(40, 10);
    int calls = 0;
    scr.setCallback([&](TMemoryScreen&) { ++calls; });
    runTestApp(scr);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(scr.ranDry());
    EXPECT_FALSE(scr.finished());
    EXPECT_EQ(scr.frameSize(), TPoint(40, 10));
}

TEST(MemoryScreen, CallbackLimitStopsAnEndlessScript) {
    TMemoryScreen scr;
    scr.setCallbackLimit(5);
    int calls = 0;
    scr.setCallback([&](TMemoryScreen& s) {
        ++calls;
        // A key is queued on each call, so the script cannot run dry and only the limit of 5 ends
        // the run.
        s.queueKey(kbF9);  // nobody takes it
    });
    runTestApp(scr);
    EXPECT_EQ(calls, 5);
    EXPECT_TRUE(scr.hitCallbackLimit());
}

TEST(MemoryScreen, RowsAreUtf8AndRawRowsCodePage437) {
    testapp::Config cfg;
    cfg.makeDialog = [] {
        auto* d = new TDialog(TRect(0, 0, 20, 5), "Box");
        d->options |= ofCentered;
        return d;
    };
    ui::Session s(40, 12);
    // Desktop 40 x 10 from row 1: the dialog's corner at (10, 1 + 2) = (10, 3).
    s.key(kbF3).then([](const TMemoryScreen& scr) {
        EXPECT_EQ(scr.text(10, 3, 3), "╔═[");
        // The raw row has one byte per column, so 10 is a plain index, which would not work in
        // UTF-8 text. The cast is needed where char is signed and 0xC9 would read as negative.
        EXPECT_EQ(static_cast<uchar>(scr.rawRow(3)[10]), 0xC9);
        EXPECT_EQ(scr.charAt(10, 3), 0xC9);
        EXPECT_EQ(scr.find("Box"), TPoint(18, 3));
        EXPECT_EQ(scr.charAt(0, 2), 0xB0) << "desktop pattern";
        // Reading outside the 40 x 12 screen gives 0 or an empty row, not a failure.
        EXPECT_EQ(scr.attrAt(100, 100), 0);
        EXPECT_EQ(scr.row(99), "");
    });
    s.run<testapp::App>(cfg);
}

// Draws the same open menu twice, in colour and in monochrome. The monochrome cells must keep to
// the allowed attributes and also differ from the colour ones, which shows that the switch had an
// effect.
TEST(Drawing, MonochromeUsesItsOwnAttributes) {
    std::vector<TScreenCell> colour, mono;
    for (bool m : {false, true}) {
        testapp::Config cfg;
        ui::Session s;
        s.screen().setMonochrome(m);
        s.alt('f').then([&](const TMemoryScreen& scr) { (m ? mono : colour) = scr.cells(); });
        s.run<testapp::App>(cfg);
    }
    ASSERT_EQ(colour.size(), mono.size());
    const uchar allowed[] = {0x00, 0x01, 0x07, 0x09, 0x0F, 0x70, 0x71, 0x78, 0x79};
    for (const TScreenCell& c : mono)
        EXPECT_NE(std::find(std::begin(allowed), std::end(allowed), c.attr), std::end(allowed))
            << std::hex << int(c.attr);
    EXPECT_NE(colour, mono);
}

TEST(Drawing, DialogShadowDimsTheCellsBelowAndRight) {
    testapp::Config cfg;
    cfg.makeDialog = [] {
        auto* d = new TDialog(TRect(0, 0, 20, 5), "S");
        d->options |= ofCentered;
        return d;
    };
    ui::Session s;
    // Dialog at (30, 1 + 9) = (30, 10), 20 x 5: shadow columns 50 and 51, shadow row 15.
    s.key(kbF3).then([](const TMemoryScreen& scr) {
        // A desktop cell far from the dialog serves as the undimmed reference.
        const uchar desk = scr.attrAt(5, 5);
        EXPECT_NE(scr.attrAt(50, 11), desk);
        EXPECT_NE(scr.attrAt(51, 14), desk);
        EXPECT_NE(scr.attrAt(40, 15), desk);
        // Column 52 and row 16 are the first cells past the shadow, so these two checks fix its
        // width at two columns and its height at one row.
        EXPECT_EQ(scr.attrAt(52, 11), desk);
        EXPECT_EQ(scr.attrAt(31, 16), desk);
        EXPECT_EQ(scr.attrAt(50, 10), desk) << "the shadow starts one row down";
        EXPECT_EQ(scr.charAt(50, 11), 0xB0) << "a shadow keeps the characters";
        EXPECT_NE(scr.attrAt(49, 14), scr.attrAt(50, 14)) << "the dialog itself is not dimmed";
    });
    s.run<testapp::App>(cfg);
}

// Writes one buffer of letters ('a' + i % 26 in cell i) as h rows of w cells from column x.
class TLetterRows : public TView {
  public:
    TLetterRows(const TRect& bounds, int x, int w, int h) : TView(bounds), x_(x), w_(w), h_(h) {}
    void draw() override {
        TDrawBuffer b;
        for (int i = 0; i < TDrawBuffer::maxWidth; ++i)
            b.putChar(i, static_cast<uchar>('a' + i % 26));
        // Row r is taken from cell r * w_ of the buffer on, so the letters on the screen tell
        // which cells were written.
        writeBuf(x_, 0, w_, h_, b);
    }

  private:
    int x_, w_, h_;
};

TEST(Drawing, BufferRowsAreCutToTheViewAndTheBuffer) {
    TView* cut = nullptr;
    TView* wide = nullptr;
    testapp::Config cfg;
    cfg.makeDialog = [&] {
        auto* d = new TDialog(TRect(0, 0, 40, 10), "Rows");
        d->options |= ofCentered;
        // 4 x 2: rows of 6 cells from column -1 lose a cell on the left, one on the right, and
        // the third row.
        cut = new TLetterRows(TRect(2, 2, 6, 4), -1, 6, 3);
        // 30 x 2: the second row starts at cell 1000, so only 24 cells remain in the buffer.
        wide = new TLetterRows(TRect(2, 5, 32, 7), 0, 1000, 2);
        d->insert(cut);
        d->insert(wide);
        return d;
    };
    ui::Session s;
    s.key(kbF3).then([&](const TMemoryScreen& scr) {
        const TPoint c = cut->makeGlobal(TPoint(0, 0));
        // Cells 0 to 5 fall on columns -1 to 4 and the view shows 0 to 3, so "bcde" remains. The
        // next row starts at cell 6, "g", and shows "hijk". Reading from one column further left
        // also proves that nothing spilled out.
        EXPECT_EQ(scr.text(c.x - 1, c.y, 6), " bcde ");
        EXPECT_EQ(scr.text(c.x - 1, c.y + 1, 6), " hijk ");
        EXPECT_EQ(scr.text(c.x - 1, c.y + 2, 6), "      ");
        const TPoint w = wide->makeGlobal(TPoint(0, 0));
        EXPECT_EQ(scr.text(w.x, w.y, 30), "abcdefghijklmnopqrstuvwxyzabcd");
        // Cell 1000 holds "m", as 1000 % 26 = 12. The 24 cells left in the buffer end with "j",
        // and the last six columns of the view stay blank.
        EXPECT_EQ(scr.text(w.x, w.y + 1, 30), "mnopqrstuvwxyzabcdefghij      ");
    });
    s.run<testapp::App>(cfg);
}

// ---------------------------------------------------------------------------------------------
// Resizes

TDialog* sampleDialog() {
    auto* d = new TDialog(TRect(0, 0, 50, 12), "Sample");
    d->options |= ofCentered;
    auto* line = new TInputLine(TRect(20, 2, 40, 3), 21);
    d->insert(line);
    d->insert(new TLabel(TRect(2, 2, 19, 3), "~N~ame:", line));
    d->insert(new TButton(TRect(20, 8, 30, 10), "O~K~", cmOK, bfNormal));
    // Settles the focus before the dialog opens, so that typed text goes to the same control in
    // each run being compared.
    d->selectNext(False);
    return d;
}

// The screen after opening the dialog and typing, at the given size.
std::vector<TScreenCell> direct(int w, int h, TPoint* cursor = nullptr) {
    std::vector<TScreenCell> cells;
    testapp::Config cfg;
    cfg.makeDialog = sampleDialog;
    ui::Session s(w, h);
    s.key(kbF3).type("typed").then([&](const TMemoryScreen& scr) {
        cells = scr.cells();
        // A hidden cursor is stored as (-1, -1), so one comparison covers both its visibility and
        // its position.
        if (cursor != nullptr) *cursor = scr.cursorVisible() ? scr.cursor() : TPoint(-1, -1);
    });
    s.run<testapp::App>(cfg);
    return cells;
}

struct Storm {
    const char* name;
    // Must not be empty, as the test takes the final size with back().
    std::vector<TPoint> sizes;  // the last is the final size
};

class ResizeStorm : public ::testing::TestWithParam<Storm> {};

TEST_P(ResizeStorm, EndsInTheScreenOfADirectStart) {
    const Storm& storm = GetParam();
    const TPoint last = storm.sizes.back();
    TPoint wantCursor;
    // The reference comes from a complete run of its own, finished before the second session is
    // created.
    const std::vector<TScreenCell> want = direct(last.x, last.y, &wantCursor);

    testapp::Config cfg;
    cfg.makeDialog = sampleDialog;
    ui::Session s(80, 25);
    s.key(kbF3).type("typed");
    // The dialog is open and the text typed before the first resize, so both have to survive sizes
    // as small as 0 x 0.
    for (TPoint p : storm.sizes) s.resize(p.x, p.y);
    s.then([&](const TMemoryScreen& scr) {
        EXPECT_EQ(scr.frameSize(), last);
        EXPECT_TRUE(scr.cells() == want) << scr.screenText();
        EXPECT_EQ(scr.cursorVisible() ? scr.cursor() : TPoint(-1, -1), wantCursor);
    });
    s.run<testapp::App>(cfg);
}

INSTANTIATE_TEST_SUITE_P(
    Drawing, ResizeStorm,
    ::testing::Values(Storm{"GrowAndBack", {{120, 40}, {80, 25}}},
                      Storm{"ThroughTiny", {{10, 3}, {1, 1}, {0, 0}, {80, 25}}},
                      Storm{"ShrinkBelowDialog", {{200, 60}, {30, 8}}},
                      Storm{"OddSizes", {{81, 26}, {79, 24}, {33, 17}, {101, 31}}},
                      Storm{"ToTiny", {{100, 30}, {10, 3}}}, Storm{"ToNothing", {{0, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Drawing, TinyScreensClipEverythingAndNeverCrash) {
    const TPoint sizes[] = {{10, 3}, {1, 1}, {0, 0}, {5, 2}, {3, 10}, {200, 1}, {1, 60}};
    for (TPoint size : sizes) {
        testapp::Config cfg;
        cfg.makeDialog = sampleDialog;
        cfg.message = [] { return messageBox(mfError | mfOKButton, "Tiny %d", 1); };
        ui::Session s(size.x, size.y);
        // For the 0 x 0 screen the second click is at (-1, -1), outside the screen altogether.
        s.key(kbF10).key(kbDown).click(0, 0).click(size.x - 1, size.y - 1).key(kbEsc);
        // Esc ends the dialog with cmCancel, and the Enter below ends the message box with cmOK;
        // the order of these two lines gives the order of the last two results.
        s.key(kbF3).type("abc").click(1, 1).key(kbTab).key(kbEsc);
        s.command(testapp::cmRunMessage).key(kbEnter);
        s.then([&](const TMemoryScreen& scr) {
            EXPECT_EQ(scr.frameSize(), size);
            // The clicks may choose a menu item on the smallest screens; the last two results
            // are the dialog's and the message box's.
            ASSERT_GE(cfg.results.size(), 2u) << size.x << "x" << size.y;
            // Stepping back two from the end needs the size check above, which leaves this step
            // when there are fewer results.
            EXPECT_EQ(std::vector<ushort>(cfg.results.end() - 2, cfg.results.end()),
                      (std::vector<ushort>{cmCancel, cmOK}))
                << size.x << "x" << size.y;
            // An empty rectangle contains no point, so on the 0 x 0 screen this demands a hidden
            // cursor.
            if (scr.cursorVisible()) {
                EXPECT_TRUE(TRect(0, 0, size.x, size.y).contains(scr.cursor()));
            }
        });
        s.run<testapp::App>(cfg);
    }
}

}  // namespace
