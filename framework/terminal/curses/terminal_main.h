// The program's entry on a real terminal: arguments, locale, the terminal driver, the run.
#pragma once

// Handles the arguments ("--help" prints a usage to standard output and returns 0, "--version"
// prints "valdemo <version>" and returns 0, each only when alone; anything else prints a usage
// error naming the first argument that is not understood or is one too many to standard error
// and returns 2), sets the locale (the user's, but numbers always with a decimal point), takes
// the terminal (on refusal prints "valdemo: <reason>" to standard error and returns 1), makes it
// the screen driver, calls runApplication() and gives the terminal back; then returns 0. If
// runApplication() ends the process through exit(), the terminal is given back all the same.
int terminalMain(int argc, char** argv, void (*runApplication)(), const char* version);

#ifdef VALDEMO_VERSION
// The same with the version the executable was built with.
inline int terminalMain(int argc, char** argv, void (*runApplication)()) {
    return terminalMain(argc, argv, runApplication, VALDEMO_VERSION);
}
#endif
