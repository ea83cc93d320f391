/*
 * Holds the current driver without owning it; null until set.
 */
#include "framework/terminal/screen.h"

namespace {
TScreenDriver* gDriver = nullptr;
}

TScreenDriver* screenDriver() { return gDriver; }
void setScreenDriver(TScreenDriver* driver) { gDriver = driver; }
