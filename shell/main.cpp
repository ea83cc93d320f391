// Program entry: "valdemo check" runs on its own, without the terminal; otherwise the arguments,
// the locale, then the one application object on the terminal. The process ends through exit(),
// so the driver's exit hook restores the terminal; the application object is never destroyed.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "framework/terminal/curses/curses_screen.h"
#include "shell/arguments.h"
#include "shell/check_command.h"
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
    // The checker runs without the terminal.
    if (argc >= 2 && argv[1] != nullptr && std::strcmp(argv[1], "check") == 0) {
        return runCheckCommand(argc - 2, argv + 2, stdin, stdout, stderr);
    }
    const int status = handleArguments(argc, argv, VALDEMO_VERSION);
    if (status != kRunProgram) return status;
    setProgramLocale();
    return runOnTerminal("valdemo", runApplication);
}
