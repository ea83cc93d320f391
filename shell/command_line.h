// The command line of every form of the program (the program itself, "check" and "try"): one
// parser over a table of options per form, and each form's usage, help and exit statuses, all
// written here and nowhere else. The same rules for every form:
//   - options come before the operands: the first operand ends them, and so does "--";
//   - an argument that does not start with "-", is "-" alone, or starts with "-" and a digit is
//     an operand (no option looks like a negative number), so "--range -5 5 -3" needs no "--";
//   - an option's own arguments are taken as they come, whatever they start with;
//   - each option at most once; "--help" and "--version" only alone.
// Every message starts with the form's prefix ("valdemo: ", "valdemo: check: ", "valdemo: try: ").
#pragma once

#include <cstdio>
#include <span>

namespace valdemo {

struct OptionSpec {
    const char* name;                 // "--range"
    const char* help;                 // what it does, for --help
    const char* arguments = nullptr;  // "MIN MAX": what it takes, for --help
    int count = 0;                    // how many arguments it takes
    const char* needs = nullptr;      // "MIN and MAX": for the message when they are missing
    bool alone = false;               // must be the only argument
};

struct ExitStatus {
    int status;
    const char* meaning;  // lines after the first indented to follow "  N  "
};

struct CommandForm {
    const char* prefix;                     // of every message: "valdemo: check: "
    const char* command;                    // "valdemo check"
    std::span<const char* const> synopsis;  // usage lines, one a form, each ending in '\n'
    const char* about;                      // what --help says between the usage and the options
    std::span<const OptionSpec> options;
    std::span<const ExitStatus> statuses;
};

// The forms; the options of each in the order of its enumeration below.
extern const CommandForm kProgramForm;
extern const CommandForm kCheckForm;
extern const CommandForm kTryForm;

namespace program_option {
enum : int { help, version };
}
namespace check_option {
enum : int { fill, quiet, explain, ignoreCase, range, list, help };
}
namespace try_option {
enum : int { fill, help };
}

class CommandLine {
  public:
    static constexpr int kMaxOptions = 8;

    CommandLine(const CommandForm& form, int argc, char** args);

    // Splits the arguments into options and operands: 0, or 2 after a usage error on err.
    int parse(std::FILE* err);

    bool has(int option) const { return at_[option] >= 0; }
    // The k-th argument of a given option.
    const char* argument(int option, int k = 0) const { return arg(at_[option] + 1 + k); }
    int operandCount() const { return argc_ - first_; }
    const char* operand(int i) const { return arg(first_ + i); }
    // The index of the first operand in the arguments.
    int firstOperand() const { return first_; }

    // "<prefix>what 'name'" and the usage on err; answers 2.
    int usageError(std::FILE* err, const char* what, const char* name = nullptr) const;

  private:
    // The usage on err; answers 2.
    int usage(std::FILE* err) const;
    const char* arg(int i) const { return args_[i] != nullptr ? args_[i] : ""; }

    const CommandForm& form_;
    const int argc_;
    char** const args_;
    int at_[kMaxOptions];
    int first_ = 0;
};

// The form's help on out: 0, or 2 after a write error on err.
int printHelp(const CommandForm& form, std::FILE* out, std::FILE* err);

// Flushes out: 0 when everything written to it arrived, else 2 after "<prefix>write error:
// <reason>" on err.
int finishOutput(const char* prefix, std::FILE* out, std::FILE* err);

// "<prefix>write error: <strerror(error)>" on err; answers 2.
int writeError(const char* prefix, int error, std::FILE* err);

}  // namespace valdemo
