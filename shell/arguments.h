// The program's command line and locale, settled before it takes the terminal.
#pragma once

namespace valdemo {

// What handleArguments returns when the program is to run.
constexpr int kRunProgram = -1;

// Handles the arguments (the "try" command has its own, in try_command.h): "--help" prints a usage to standard output and returns 0, "--version"
// prints "valdemo <version>" and returns 0, each only when alone; anything else prints a usage
// error naming the first argument that is not understood or is one too many to standard error
// and returns 2. Without arguments it prints nothing and returns kRunProgram.
int handleArguments(int argc, char** argv, const char* version);

// The user's locale, but numbers always with a decimal point (the validators' formats and the
// records use one).
void setProgramLocale();

}  // namespace valdemo
