// Makes a screen the driver for as long as it is in scope, then puts back the one before.
#pragma once

#include <valdemo/terminal/screen.h>

namespace valdemo {

class ScopedScreenDriver {
  public:
    explicit ScopedScreenDriver(TScreenDriver* driver) : previous_(screenDriver()) {
        setScreenDriver(driver);
    }
    ~ScopedScreenDriver() { setScreenDriver(previous_); }
    ScopedScreenDriver(const ScopedScreenDriver&) = delete;
    ScopedScreenDriver& operator=(const ScopedScreenDriver&) = delete;

  private:
    TScreenDriver* previous_;
};

}  // namespace valdemo
