// Program entry: the arguments, the locale, then the one application object on the terminal.
// The process ends through exit(), so the driver's exit hook restores the terminal; the
// application object itself is never destroyed.
#include <cstdlib>

#include "framework/terminal/curses/curses_screen.h"
#include "shell/arguments.h"
#include "shell/myapp.h"

namespace {

void runApplication() {
    TMyApp app;
    app.run();
    app.shutDown();
    std::exit(0);
}

}  // namespace

int main(int argc, char** argv) {
    const int status = handleArguments(argc, argv, VALDEMO_VERSION);
    if (status != kRunProgram) return status;
    setProgramLocale();
    return runOnTerminal("valdemo", runApplication);
}
