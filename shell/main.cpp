// Program entry: the terminal driver checks the arguments and the terminal, then runs the one
// application object. The process ends through exit(), so the driver's exit hook restores the
// terminal; the application object itself is never destroyed.
#include <cstdlib>

#include "framework/terminal/curses/terminal_main.h"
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
    return terminalMain(argc, argv, runApplication);
}
