/*
 * Takes the program through its arguments, the terminal and the application's run, in that order.
 * An argument error returns before the locale or the screen is touched. The screen object is owned
 * by a local unique_ptr, and setScreenDriver gets its raw pointer only for the length of the run.
 */
#include "framework/terminal/curses/terminal_main.h"

#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>

#include "framework/terminal/curses/curses_screen.h"

namespace {

constexpr char kUsage[] =
    "Usage: valdemo [--help | --version]\n"
    "A full-screen demonstration of validated data entry in the terminal.\n"
    "Keys: F10 or Alt-V opens the menu, Alt-X quits, Tab and Shift+Tab move between fields,\n"
    "Esc closes a dialog.\n"
    "Moving a dialog (to reach the parts a small screen cuts off): Ctrl+F5, then the arrow\n"
    "keys move it, Home/End/PgUp/PgDn take it to an edge, Enter keeps the new place and Esc\n"
    "puts it back. With the mouse, drag it by its title bar.\n";

}  // namespace

int terminalMain(int argc, char** argv, void (*runApplication)(), const char* version) {
    if (argc > 1) {
        const char* arg = argv[1] != nullptr ? argv[1] : "";
        if (argc == 2 && std::strcmp(arg, "--help") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (argc == 2 && std::strcmp(arg, "--version") == 0) {
            std::printf("valdemo %s\n", version != nullptr ? version : "");
            return 0;
        }
        // "--help" and "--version" stand alone: after either, the next argument is the extra
        // one; otherwise the first argument is not understood.
        const bool known = std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "--version") == 0;
        // For "--help x" this names x, for "x y" it names x too, and a null argv[2] falls back to
        // the first argument.
        const char* extra = known && argc > 2 && argv[2] != nullptr ? argv[2] : arg;
        std::fprintf(stderr, "valdemo: unexpected argument '%s'\n", extra);
        std::fputs("Usage: valdemo [--help | --version]\n", stderr);
        return 2;
    }

    std::setlocale(LC_ALL, "");
    // LC_ALL has just set every category, so the numeric one has to be put back after it, not
    // before.
    std::setlocale(LC_NUMERIC, "C");

    std::string reason;
    std::unique_ptr<TCursesScreen> screen = TCursesScreen::create(reason);
    if (screen == nullptr) {
        std::fprintf(stderr, "valdemo: %s\n", reason.c_str());
        return 1;
    }
    setScreenDriver(screen.get());
    if (runApplication != nullptr) runApplication();
    // The driver is withdrawn before the screen is destroyed, so on this path the registered
    // pointer does not outlive its object.
    setScreenDriver(nullptr);
    screen.reset();
    return 0;
}
