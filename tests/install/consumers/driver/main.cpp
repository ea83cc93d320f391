/*
 * Looks up one terminal description, then prints the printable form of a terminal name.
 */
#include <cstdio>

#include <valdemo/curses/terminal_environment.h>
#include <valdemo/curses/terminfo.h>
int main() {
    const valdemo::TTermDescription d = valdemo::lookUpTerminal("xterm");
    (void)d;
    std::printf("%s\n", valdemo::printableTermName("xterm").c_str());
}
