#include "shell/arguments.h"

#include <clocale>
#include <cstdio>
#include <cstring>

#include "shell/check_command.h"

namespace valdemo {

namespace {

constexpr char kUsageLine[] = "Usage: valdemo [--help | --version]\n";
constexpr char kUsage[] =
    "       valdemo try [--fill] [--] PICTURE\n"
    "A full-screen demonstration of validated data entry in the terminal.\n"
    "Keys: F10 or Alt-V opens the menu, Alt-X quits, Tab and Shift+Tab move between fields,\n"
    "Esc closes a dialog.\n"
    "Moving a dialog (to reach the parts a small screen cuts off): Ctrl+F5, then the arrow\n"
    "keys move it, Home/End/PgUp/PgDn take it to an edge, Enter keeps the new place and Esc\n"
    "puts it back. With the mouse, drag it by its title bar.\n"
    "\"valdemo check\" prints, for each TEXT or each line of standard input, the validator's\n"
    "verdict and the text as it was rewritten; status 0 when every text passes.\n"
    "\"valdemo try\" opens one input line guarded by PICTURE and prints the text accepted by OK.\n"
    "The keys, the mouse, the picture notation and the exit status: see valdemo(1).\n";

}  // namespace

int handleArguments(int argc, char** argv, const char* version) {
    if (argc <= 1) return kRunProgram;
    const char* arg = argv[1] != nullptr ? argv[1] : "";
    if (argc == 2 && std::strcmp(arg, "--help") == 0) {
        std::fputs(kUsageLine, stdout);
        std::fputs(kCheckSynopsis, stdout);
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(arg, "--version") == 0) {
        std::printf("valdemo %s\n", version != nullptr ? version : "");
        return 0;
    }
    // "--help" and "--version" stand alone: after either, the next argument is the extra one;
    // otherwise the first argument is not understood.
    const bool known = std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "--version") == 0;
    const char* extra = known && argc > 2 && argv[2] != nullptr ? argv[2] : arg;
    std::fprintf(stderr, "valdemo: unexpected argument '%s'\n", extra);
    std::fputs(kUsageLine, stderr);
    return 2;
}

void setProgramLocale() {
    // Only the character set is taken from the environment (UTF-8 or not, character widths,
    // case); numbers, messages, dates and collation stay "C", which is also what the program
    // needs of them. Loading the other categories would map eleven more locale files.
    std::setlocale(LC_CTYPE, "");
}

}  // namespace valdemo
