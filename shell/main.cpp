// Program entry: the arguments, the locale, the terminal, then the one application object. The
// process ends through exit(), so the driver's exit hook restores the terminal; the application
// object itself is never destroyed.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "framework/terminal/curses/curses_screen.h"
#include "shell/arguments.h"
#include "shell/myapp.h"

int main(int argc, char** argv) {
    const int status = handleArguments(argc, argv, VALDEMO_VERSION);
    if (status != kRunProgram) return status;
    setProgramLocale();

    std::string reason;
    std::unique_ptr<TCursesScreen> screen = TCursesScreen::create(reason);
    if (screen == nullptr) {
        std::fprintf(stderr, "valdemo: %s\n", reason.c_str());
        return 1;
    }
    setScreenDriver(screen.get());
    TMyApp app;
    app.run();
    app.shutDown();
    std::exit(0);
}
