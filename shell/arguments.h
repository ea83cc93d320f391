// The program's command line and locale, settled before it takes the terminal.
#pragma once

namespace valdemo {

// What handleArguments returns when the program is to run.
constexpr int kRunProgram = -1;

// Handles the program's own arguments (argv[0] is its name) by the rules of command_line.h:
// "--help" prints the usage and the help to standard output, "--version" prints
// "valdemo <version>", each only alone, and either returns 0 (2 after a write error); anything
// else prints a usage error naming the first argument not understood, or the first one too many,
// to standard error and returns 2. With nothing to handle it prints nothing and returns
// kRunProgram.
int handleArguments(int argc, char** argv, const char* version);

// The user's locale, but numbers always with a decimal point (the validators' formats and the
// records use one).
void setProgramLocale();

}  // namespace valdemo
