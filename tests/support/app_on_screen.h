// An application built on an in-memory screen, for tests that hand it events themselves instead
// of running its loop: the screen is the driver while the application lives, and every wait of a
// modal view it runs goes to the screen's callback, which the test sets.
//
//   AppOnScreen<TMyApp> on;
//   on.screen.setCallback([](TMemoryScreen& s) { s.queueKey(kbEsc); });
//   TEvent e = messageEvent(evCommand, cmRangeDialog);
//   on.app.handleEvent(e);  // the dialog runs, sees Esc, closes
#pragma once

#include <valdemo/terminal/memory_screen.h>
#include "support/screen_driver.h"

namespace valdemo {

template <class App>
struct AppOnScreen {
    AppOnScreen() = default;
    ~AppOnScreen() { app.shutDown(); }
    AppOnScreen(const AppOnScreen&) = delete;
    AppOnScreen& operator=(const AppOnScreen&) = delete;

    TMemoryScreen screen;
    ScopedScreenDriver driver{&screen};
    App app;
};

}  // namespace valdemo
