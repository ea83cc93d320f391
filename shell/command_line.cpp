/*
 * Splits a command line into options and operands and prints usage, help and error messages, all
 * driven by constant tables with one CommandForm for each way of calling the program. parse() must
 * answer 0 before the other queries mean anything: it records where each option stands and where
 * the operands begin, and the accessors in the header read just those indices. A usage error
 * prints its message, then the synopsis and a hint, and yields status 2. Help goes through Writer,
 * which keeps the first write error so that it is reported once, at the end.
 */
#include "shell/command_line.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>

namespace valdemo {

namespace {

// The usage lines of each form (the manual page's SYNOPSIS says the same).
constexpr char kProgramSynopsis[] = "valdemo [--help | --version]\n";
// Three usage lines in one string. putUsage() splits at the newlines, so each line needs its own,
// the last one too.
constexpr char kCheckSynopsis[] =
    "valdemo check [OPTION...] [--fill] [--] PICTURE [TEXT...]\n"
    "valdemo check [OPTION...] --range MIN MAX [--] [TEXT...]\n"
    "valdemo check [OPTION...] [--ignore-case] --list FILE [--] [TEXT...]\n";
constexpr char kTrySynopsis[] = "valdemo try [--fill] [--] PICTURE\n";

// Tells users the operand test that parse() makes; the two have to change together.
constexpr char kOptionRules[] =
    "Options come before the operands, each at most once; the first operand ends\n"
    "them, and so does \"--\". An argument that is \"-\" or starts with \"-\" and a\n"
    "digit is an operand: a negative number needs no \"--\".\n";

constexpr OptionSpec kHelpOption{"--help", "print this help and exit", nullptr, 0, nullptr, true};
constexpr OptionSpec kFillOption{"--fill", "let the picture type its literals (auto-fill)"};

// ---- the program ------------------------------------------------------------------------------

constexpr const char* kProgramUsage[] = {kProgramSynopsis, kCheckSynopsis, kTrySynopsis};
// Row order is the contract with program_option: parse() stores an option's place under its row
// number, and has() looks it up by the enumerator.
constexpr OptionSpec kProgramOptions[] = {
    kHelpOption,
    {"--version", "print the version and exit", nullptr, 0, nullptr, true},
};
// The whole table: the other forms' --help show their own rows of it.
constexpr ExitStatus kProgramStatuses[] = {
    {0,
     "the program was quit; --help, --version; check: every text good\n"
     "(Complete or Valid), or no text; try: OK accepted a text"},
    {1, "check: some text not good; try: cancelled (Esc, Cancel, Alt-X)"},
    {2,
     "trouble, told on standard error: a usage error, a bad picture, an\n"
     "unusable list, a read or write error, no usable terminal"},
};

// Ends in a newline because printHelp() writes "Options:" straight after it.
constexpr char kProgramAbout[] =
    "A full-screen demonstration of validated data entry in the terminal.\n"
    "Keys: F10 or Alt-V opens the menu, Alt-X quits, Tab and Shift+Tab move between\n"
    "fields, Alt-K presses OK, Esc closes a dialog.\n"
    "Moving a dialog (to reach the parts a small screen cuts off): Ctrl+F5, then the\n"
    "arrow keys move it, Home/End/PgUp/PgDn take it to an edge, Enter keeps the new\n"
    "place and Esc puts it back. With the mouse, drag it by its title bar.\n"
    "\"valdemo check\" prints, for each TEXT or each line of standard input, the\n"
    "validator's verdict and the text as it was rewritten.\n"
    "\"valdemo try\" opens one input line guarded by PICTURE and prints the text\n"
    "accepted by OK.\n"
    "\"valdemo check --help\" and \"valdemo try --help\" tell more of each.\n";

// ---- check ------------------------------------------------------------------------------------

constexpr const char* kCheckUsage[] = {kCheckSynopsis};
// Rows follow check_option, from fill = 0 to help = 6. A row with a count above 0 also needs its
// last text, which parse() prints when arguments are missing.
constexpr OptionSpec kCheckOptions[] = {
    kFillOption,
    {"--quiet", "print nothing: only the exit status tells"},
    {"--explain", "say where a text that is not good stops fitting"},
    {"--ignore-case", "with --list: the letters A-Z match in either case"},
    {"--range", "check against the integers from MIN to MAX", "MIN MAX", 2, "MIN and MAX"},
    {"--list", "check against the strings of FILE, one a line", "FILE", 1, "a FILE"},
    kHelpOption,
};
constexpr ExitStatus kCheckStatuses[] = {
    {0, "every text good (Complete or Valid), or no text"},
    {1, "some text not good"},
    {2,
     "trouble, told on standard error: a usage error, a bad picture, an\n"
     "unusable list, a read or write error"},
};

constexpr char kCheckAbout[] =
    "OPTION is --quiet or --explain; both go with every form.\n"
    "Checks each TEXT, or without any each line of standard input, against PICTURE,\n"
    "the integers from MIN to MAX or the strings of FILE, as the dialogs check them,\n"
    "and prints for each a line: the result (Complete, Partial, Empty or Mismatch\n"
    "for a picture, Valid or Invalid otherwise, TooLong over 255 characters), a tab\n"
    "and the text as it was rewritten; where a key was refused or a character has\n"
    "no place in the code page, a tab and its column. With --fill each text is\n"
    "typed key by key, as into a dialog's field. With --explain a text that is not\n"
    "good gets that column, or the column of its first character that no longer\n"
    "fits (one past its end when the text is short), and what fits there:\n"
    "\"3: expected digits 0-9\", \"4: refused, expected digits 0-9\".\n";

// ---- try --------------------------------------------------------------------------------------

constexpr const char* kTryUsage[] = {kTrySynopsis};
constexpr OptionSpec kTryOptions[] = {kFillOption, kHelpOption};
constexpr ExitStatus kTryStatuses[] = {
    {0, "OK accepted a text, printed on standard output"},
    {1, "cancelled (Esc, Cancel, Alt-X): nothing printed"},
    {2,
     "trouble, told on standard error: a usage error, a bad picture, no usable\n"
     "terminal, a write error"},
};

constexpr char kTryAbout[] =
    "The picture playground: one input line guarded by PICTURE, the match reported\n"
    "after every key. OK prints the accepted text on standard output once the\n"
    "terminal is given back; with standard output captured the screen goes to the\n"
    "controlling terminal.\n";

// Writes pieces to a stream, remembering the first failure.
class Writer {
  public:
    explicit Writer(std::FILE* f) : f_(f) {}
    void put(const char* s) { put(s, std::strlen(s)); }
    // After a failure nothing more is written, so the first error is the one kept. EIO stands in
    // when errno is 0, since a zero error_ means success.
    void put(const char* s, std::size_t n) {
        if (error_ == 0 && n > 0 && std::fwrite(s, 1, n, f_) != n)
            error_ = errno != 0 ? errno : EIO;
    }
    void spaces(int n) {
        for (; n > 0; --n) put(" ", 1);
    }
    // Lines of text, each after indent spaces but the first.
    void indented(const char* text, int indent) {
        // With indent 5, "a\nb" comes out as "a", then five blanks and "b", each ended by a
        // newline. A newline at the very end of the text adds no empty line.
        for (const char* p = text; *p != '\0';) {
            const char* nl = std::strchr(p, '\n');
            const std::size_t n = nl != nullptr ? static_cast<std::size_t>(nl - p) : std::strlen(p);
            if (p != text) spaces(indent);
            put(p, n);
            put("\n", 1);
            p += n + (nl != nullptr ? 1 : 0);
        }
    }
    // Everything written and flushed: 0, else the error.
    int finish() {
        // fwrite may only have filled the stream's buffer, so an error such as a full disk can
        // first show up here.
        if (error_ == 0 && std::fflush(f_) != 0) error_ = errno != 0 ? errno : EIO;
        return error_;
    }

  private:
    std::FILE* const f_;
    int error_ = 0;
};

// "Usage: " before the first line of the synopsis, its width of blanks before the others.
void putUsage(Writer& w, const CommandForm& form) {
    constexpr char kUsage[] = "Usage: ";
    bool first = true;
    for (const char* lines : form.synopsis) {
        for (const char* p = lines; *p != '\0';) {
            const char* nl = std::strchr(p, '\n');
            // The count includes the newline, so put() below ends the line by itself.
            const std::size_t n =
                nl != nullptr ? static_cast<std::size_t>(nl + 1 - p) : std::strlen(p);
            if (first) {
                w.put(kUsage);
            } else {
                w.spaces(sizeof kUsage - 1);
            }
            first = false;
            w.put(p, n);
            p += n;
        }
    }
}

// Columns taken by the name and its arguments: "--range MIN MAX" gives 7 + 1 + 7 = 15.
std::size_t optionWidth(const OptionSpec& o) {
    return std::strlen(o.name) + (o.arguments != nullptr ? 1 + std::strlen(o.arguments) : 0);
}

}  // namespace

const CommandForm kProgramForm{"valdemo: ",   "valdemo",       kProgramUsage,
                               kProgramAbout, kProgramOptions, kProgramStatuses};
const CommandForm kCheckForm{"valdemo: check: ", "valdemo check", kCheckUsage,
                             kCheckAbout,        kCheckOptions,   kCheckStatuses};
const CommandForm kTryForm{"valdemo: try: ", "valdemo try", kTryUsage,
                           kTryAbout,        kTryOptions,   kTryStatuses};

// at_ has one slot for each row of the form's table, so a table longer than kMaxOptions must not
// build.
static_assert(std::size(kProgramOptions) <= CommandLine::kMaxOptions &&
              std::size(kCheckOptions) <= CommandLine::kMaxOptions &&
              std::size(kTryOptions) <= CommandLine::kMaxOptions);

CommandLine::CommandLine(const CommandForm& form, int argc, char** args)
    : form_(form), argc_(argc > 0 ? argc : 0), args_(args) {
    // -1 means not given; 0 would be the first argument.
    for (int& at : at_) at = -1;
}

// For "--range -5 5 -3" the option is found at 0, its two arguments are skipped unexamined, and
// "-3" at index 3 ends the loop as the first operand. After an error first_ is still 0 and at_ may
// be partly filled.
int CommandLine::parse(std::FILE* err) {
    int i = 0;
    for (; i < argc_; ++i) {
        const char* a = arg(i);
        // The "--" itself is stepped over and belongs to neither group; a second one would be an
        // operand.
        if (std::strcmp(a, "--") == 0) {
            ++i;
            break;
        }
        if (a[0] != '-' || a[1] == '\0' || (a[1] >= '0' && a[1] <= '9')) break;
        int k = 0;
        const int n = static_cast<int>(form_.options.size());
        while (k < n && std::strcmp(a, form_.options[k].name) != 0) ++k;
        // Names must match in full: an abbreviation or "--list=FILE" ends up here.
        if (k == n) return usageError(err, "unknown option", a);
        const OptionSpec& o = form_.options[k];
        // The message names the argument that is out of place: for "--help x" it is 'x', for
        // "--quiet --help" it is '--help'.
        if (o.alone && argc_ > 1)
            return usageError(err, "unexpected argument", arg(i == 0 ? 1 : i));
        if (at_[k] >= 0) return usageError(err, "repeated option", a);
        // Counts what is left after the option: "--range 5" leaves 1 where 2 are needed. Anything
        // left counts, so in "--list --quiet" the file is "--quiet".
        if (argc_ - i - 1 < o.count) {
            std::fprintf(err, "%s%s needs %s\n", form_.prefix, o.name, o.needs);
            return usage(err);
        }
        at_[k] = i;
        // Stops on the option's last argument; the loop's own increment moves past it.
        i += o.count;
    }
    // Equals argc_ when there are no operands, which makes operandCount() 0.
    first_ = i;
    return 0;
}

int CommandLine::usageError(std::FILE* err, const char* what, const char* a) const {
    std::fputs(form_.prefix, err);
    std::fputs(what, err);
    if (a != nullptr) std::fprintf(err, " '%s'", a);
    std::fputc('\n', err);
    return usage(err);
}

int CommandLine::usage(std::FILE* err) const {
    // Writer has no buffer of its own, so its output and the fprintf below reach err in order.
    Writer w(err);
    putUsage(w, form_);
    std::fprintf(err, "Try '%s --help' for more information.\n", form_.command);
    return 2;
}

int printHelp(const CommandForm& form, std::FILE* out, std::FILE* err) {
    Writer w(out);
    putUsage(w, form);
    w.put(form.about);
    w.put("Options:\n");
    // The widest option is measured first so that all help texts start in one column. For check it
    // is 15, so "--help" gets 15 - 6 + 2 = 11 blanks.
    std::size_t width = 0;
    for (const OptionSpec& o : form.options) width = std::max(width, optionWidth(o));
    for (const OptionSpec& o : form.options) {
        w.spaces(2);
        w.put(o.name);
        if (o.arguments != nullptr) {
            w.put(" ");
            w.put(o.arguments);
        }
        w.spaces(static_cast<int>(width - optionWidth(o)) + 2);
        w.put(o.help);
        w.put("\n");
    }
    w.put(kOptionRules);
    w.put("Exit status:\n");
    for (const ExitStatus& s : form.statuses) {
        // Makes "  2  ", five characters, which is the indent passed below. One digit is all it
        // can show, so a status must be 0 to 9.
        const char line[] = {' ', ' ', static_cast<char>('0' + s.status), ' ', ' ', '\0'};
        w.put(line);
        w.indented(s.meaning, 5);
    }
    w.put("The keys, the mouse, the picture notation and more: see valdemo(1).\n");
    const int error = w.finish();
    return error == 0 ? 0 : writeError(form.prefix, error, err);
}

int finishOutput(const char* prefix, std::FILE* out, std::FILE* err) {
    // An earlier write may have failed even though the flush now succeeds, so the stream's error
    // flag counts too.
    const bool failed = std::ferror(out) != 0;
    if (std::fflush(out) != 0 || failed) return writeError(prefix, errno != 0 ? errno : EIO, err);
    return 0;
}

// Answers 2 so that callers can return it directly as the exit status.
int writeError(const char* prefix, int error, std::FILE* err) {
    std::fprintf(err, "%swrite error: %s\n", prefix, std::strerror(error));
    return 2;
}

}  // namespace valdemo
