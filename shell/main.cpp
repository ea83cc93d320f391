// Program entry: "valdemo check" runs on its own, without the terminal; otherwise the arguments,
// the locale, then the one application object on the terminal. The process ends through exit(),
// so the driver's exit hook restores the terminal; the application object itself is never
// destroyed. The playground ("try") instead returns through runOnTerminal, so that its text is
// printed only after the terminal is given back.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <valdemo/curses/curses_screen.h>
#include "shell/arguments.h"
#include "shell/check_command.h"
#include "shell/myapp.h"
#include "shell/text_encoding.h"
#include "shell/try_command.h"

namespace valdemo {

namespace {

void runApplication() {
    TMyApp app;
    app.run();
    app.shutDown();
    std::exit(0);
}

TryOptions gTryOptions;
TryOutcome gTryOutcome;

void runPlayground() {
    TTryApp app(gTryOptions, gTryOutcome);
    app.run();
    app.shutDown();
}

// 0 with the accepted text on standard output; 1 when the dialog was left without it; 2 for bad
// arguments, a terminal that cannot be taken and a failed write of the text.
int runTryCommand(int argc, char** argv) {
    setProgramLocale();
    const int status = parseTryArguments(argc, argv, gTryOptions, utf8Locale());
    if (status != kRunProgram) return status;
    // With standard output captured (text=$(valdemo try ...)) the screen goes to the
    // controlling terminal and only the text to the original output.
    int savedOut = -1;
    if (isatty(STDOUT_FILENO) == 0) {
        const int tty = open("/dev/tty", O_WRONLY | O_CLOEXEC);
        if (tty >= 0) {
            savedOut = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
            if (savedOut >= 0 && dup2(tty, STDOUT_FILENO) < 0) {
                close(savedOut);
                savedOut = -1;
            }
            close(tty);
        }
    }
    const int terminal = runOnTerminal("valdemo: try", runPlayground);
    if (savedOut >= 0) {
        std::fflush(stdout);
        dup2(savedOut, STDOUT_FILENO);
        close(savedOut);
    }
    if (terminal != 0) return 2;
    return printAcceptedText(gTryOutcome, stdout, stderr, gTryOptions.utf8);
}

}  // namespace

}  // namespace valdemo

using namespace valdemo;

int main(int argc, char** argv) {
    // The checker runs without the terminal.
    if (argc >= 2 && argv[1] != nullptr && std::strcmp(argv[1], "check") == 0) {
        setProgramLocale();
        return runCheckCommand(argc - 2, argv + 2, stdin, stdout, stderr, utf8Locale());
    }
    if (argc >= 2 && argv[1] != nullptr && std::strcmp(argv[1], "try") == 0) {
        return runTryCommand(argc - 2, argv + 2);
    }
    const int status = handleArguments(argc, argv, VALDEMO_VERSION);
    if (status != kRunProgram) return status;
    setProgramLocale();
    // A terminal that cannot be taken is trouble, as a usage error is.
    return runOnTerminal("valdemo", runApplication) == 0 ? 0 : 2;
}
