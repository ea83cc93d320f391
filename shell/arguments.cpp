#include "shell/arguments.h"

#include <clocale>
#include <cstdio>

#include "shell/command_line.h"

namespace valdemo {

int handleArguments(int argc, char** argv, const char* version) {
    if (argc <= 1) return kRunProgram;
    CommandLine line(kProgramForm, argc - 1, argv + 1);
    if (const int status = line.parse(stderr); status != 0) return status;
    if (line.operandCount() > 0)
        return line.usageError(stderr, "unexpected argument", line.operand(0));
    if (line.has(program_option::help)) return printHelp(kProgramForm, stdout, stderr);
    if (line.has(program_option::version)) {
        std::printf("valdemo %s\n", version != nullptr ? version : "");
        return finishOutput(kProgramForm.prefix, stdout, stderr);
    }
    return kRunProgram;
}

void setProgramLocale() {
    // Only the character set is taken from the environment (UTF-8 or not, character widths,
    // case); numbers, messages, dates and collation stay "C", which is also what the program
    // needs of them. Loading the other categories would map eleven more locale files.
    std::setlocale(LC_CTYPE, "");
}

}  // namespace valdemo
