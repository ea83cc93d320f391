/*
 * Holds the one driver pointer the program shares, null until set and not deleted here.
 */
#include <valdemo/terminal/screen.h>

namespace valdemo {

namespace {
TScreenDriver* gDriver = nullptr;
}

TScreenDriver* screenDriver() {
    return gDriver;
}
void setScreenDriver(TScreenDriver* driver) {
    gDriver = driver;
}

}  // namespace valdemo
