// Input that arrives in one read (a paste, a flood of mouse reports) is handled whole before the
// next frame: one frame for the burst, the same screen as key by key.
#include <gtest/gtest.h>

#include <string>

#include <valdemo/framework/dialog.h>
#include <valdemo/framework/inputline.h>
#include "support/test_app.h"
#include "support/ui_harness.h"

using namespace valdemo;

namespace {

// Types a 200-character paste into a dialog's line, in one burst or key by key; the frames drawn
// for it and the line's text at the end.
struct PasteRun {
    int frames = 0;
    std::string text;
    std::string screen;
};

PasteRun paste(bool burst) {
    PasteRun r;
    TInputLine* line = nullptr;
    testapp::Config cfg;
    cfg.makeDialog = [&] {
        auto* d = new TDialog(TRect(0, 0, 60, 8), "Paste");
        d->options |= ofCentered;
        line = new TInputLine(TRect(2, 2, 40, 3), 256, nullptr);
        d->insert(line);
        d->selectNext(False);
        return d;
    };
    const std::string text(200, 'x');
    int before = 0;
    ui::Session s;
    s.screen().setBursts(burst);
    s.key(kbF3).then([&](const TMemoryScreen& scr) { before = scr.flushes(); });
    s.type(text).then([&](const TMemoryScreen& scr) {
        r.frames = scr.flushes() - before;
        r.text = line != nullptr ? line->data : "";
        for (int y = 0; y < 25; ++y) r.screen += scr.row(y) + "\n";
    });
    s.key(kbEsc).key(kbAltX);
    s.run<testapp::App>(cfg);
    return r;
}

TEST(InputBurst, APasteIsOneFrameAndTheSameScreen) {
    const PasteRun byKey = paste(false);
    const PasteRun burst = paste(true);
    EXPECT_EQ(byKey.frames, 200);
    EXPECT_EQ(burst.frames, 1);
    EXPECT_EQ(burst.text, std::string(200, 'x'));
    EXPECT_EQ(burst.text, byKey.text);
    EXPECT_EQ(burst.screen, byKey.screen);
}

}  // namespace
