// The one parser of every command-line form: the same arguments get the same verdict from the
// program, check and try, with each form's prefix; and each form's help.
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

using namespace valdemo;

namespace {

// Returns everything written to f from its first byte, wherever the stream stood before. The
// stream stays open at its end, so the caller still has to close it.
std::string readAll(std::FILE* f) {
    std::string s;
    std::fflush(f);
    // C needs a flush or a reposition between writing and reading one stream. The rewind also
    // moves back to the start; without it fread would begin where the writer stopped and find
    // nothing.
    std::rewind(f);
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
    return s;
}

// The outcome of one parse, copied into strings so that it outlives the CommandLine and its argv.
// A status still at -1 means that no parse took place, and it matches neither 0 nor 2 in
// expectParsed. The two lists are filled only when status is 0.
struct Parsed {
    int status = -1;
    std::string err;
    std::vector<std::string> options;  // the options given, in the table's order
    std::vector<std::string> operands;
};

// Runs CommandLine over args as a program would and collects what it reports. The arguments come
// by value because argv needs writable char pointers; these point into the strings' own buffers,
// so args must not change once argv is built.
Parsed parse(const CommandForm& form, std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    // argv ends in a null pointer that the count leaves out, as for main: {"--help"} gives two
    // pointers and a count of 1. There is no program name in front, so index 0 is already an
    // argument.
    argv.push_back(nullptr);
    std::FILE* err = std::tmpfile();
    Parsed p;
    if (err == nullptr) {
        // A fatal ASSERT cannot be used in a function that returns a value, so the failure is
        // recorded and the unparsed result, status -1, goes back.
        ADD_FAILURE() << "no stream";
        return p;
    }
    CommandLine line(form, static_cast<int>(args.size()), argv.data());
    p.status = line.parse(err);
    p.err = readAll(err);
    std::fclose(err);
    // After a usage error the line is not asked for options or operands; both lists stay empty.
    if (p.status != 0) return p;
    // The index in the form's table is also the number by which has and argument know an option.
    // Walking the table therefore gives its order, not the order typed.
    for (std::size_t k = 0; k < form.options.size(); ++k) {
        if (!line.has(static_cast<int>(k))) continue;
        std::string o = form.options[k].name;
        // An option and its arguments become one string joined by spaces: "--range" with "-5" and
        // "--help" is listed as "--range -5 --help".
        for (int i = 0; i < form.options[k].count; ++i)
            o += std::string(" ") + line.argument(static_cast<int>(k), i);
        p.options.push_back(o);
    }
    for (int i = 0; i < line.operandCount(); ++i) p.operands.push_back(line.operand(i));
    // The operands must reach to the last argument. For {"--", "--help", "--"} there are two
    // operands, so the first has index 1, and 1 + 2 is the count of 3.
    EXPECT_EQ(line.firstOperand() + line.operandCount(), static_cast<int>(args.size()));
    return p;
}

// The tests of shared rules loop over this table, so a new form is covered by them only once it is
// added here.
const CommandForm* const kForms[] = {&kProgramForm, &kCheckForm, &kTryForm};

std::string firstLine(const std::string& s) {
    // Without a newline, find gives npos and substr returns the whole string.
    return s.substr(0, s.find('\n'));
}

// Parses args by form's rules: usable with those options and operands when message is empty,
// else a usage error whose first line is the form's prefix and message.
void expectParsed(const CommandForm& form, const std::vector<std::string>& args,
                  const std::string& message, const std::vector<std::string>& options,
                  const std::vector<std::string>& operands) {
    const Parsed p = parse(form, args);
    if (message.empty()) {
        EXPECT_EQ(p.status, 0);
        EXPECT_EQ(p.err, "");
        EXPECT_EQ(p.options, options);
        EXPECT_EQ(p.operands, operands);
    } else {
        // The expected options and operands are not compared here, so the error cases leave them
        // empty. The usage text after the first line has its own test below.
        EXPECT_EQ(p.status, 2);
        EXPECT_EQ(firstLine(p.err), form.prefix + message);
    }
}

// The rules every form shares. "--help" stands for an option of every form that takes no argument.
TEST(CommandLine, EveryFormReadsArgumentsAlike) {
    struct Case {
        std::vector<std::string> args;
        std::string message;  // after the prefix; empty when the arguments are usable
        std::vector<std::string> options;
        std::vector<std::string> operands;
    };
    const Case cases[] = {
        {{}, "", {}, {}},
        {{"--help"}, "", {"--help"}, {}},
        // The first operand ends the options, "--" too; "-" and "-<digit>" are operands.
        {{"x", "--help"}, "", {}, {"x", "--help"}},
        {{"--", "--help", "--"}, "", {}, {"--help", "--"}},
        {{"-"}, "", {}, {"-"}},
        {{"-5", "--help"}, "", {}, {"-5", "--help"}},
        {{"-0x"}, "", {}, {"-0x"}},
        {{"--"}, "", {}, {}},
        // What is not an option of the form.
        {{"--bogus"}, "unknown option '--bogus'", {}, {}},
        {{"-x", "y"}, "unknown option '-x'", {}, {}},
        {{"--help=yes"}, "unknown option '--help=yes'", {}, {}},
        {{"---"}, "unknown option '---'", {}, {}},
        // --help stands alone: the argument named is the one that is extra.
        {{"--help", "x"}, "unexpected argument 'x'", {}, {}},
        {{"--help", "--help"}, "unexpected argument '--help'", {}, {}},
        {{"--help", "--", "x"}, "unexpected argument '--'", {}, {}},
    };
    // Each of the 15 cases runs against each of the three forms, 45 parses in all, so a case may
    // use only what the three forms have in common.
    for (const CommandForm* form : kForms) {
        for (const Case& c : cases) {
            std::string name = std::string(form->command) + ":";
            for (const std::string& a : c.args) name += " '" + a + "'";
            SCOPED_TRACE(name);
            expectParsed(*form, c.args, c.message, c.options, c.operands);
        }
    }
}

// The options of each form: flags, options with arguments taken as they come, repetitions.
TEST(CommandLine, OptionsOfEachForm) {
    struct Case {
        const CommandForm* form;
        std::vector<std::string> args;
        std::string message;  // empty when usable
        std::vector<std::string> options;
        std::vector<std::string> operands;
    };
    // An option's arguments are consumed before anything is read as an option. In {"--list", "--",
    // "--", "-x"} the first "--" is the FILE, the second ends the options, and "-x" is left as an
    // operand.
    const Case cases[] = {
        {&kProgramForm, {"--version"}, "", {"--version"}, {}},
        {&kProgramForm, {"--version", "--help"}, "unexpected argument '--help'", {}, {}},
        {&kProgramForm, {"--fill"}, "unknown option '--fill'", {}, {}},
        {&kTryForm, {"--fill", "#"}, "", {"--fill"}, {"#"}},
        {&kTryForm, {"--fill", "--fill", "#"}, "repeated option '--fill'", {}, {}},
        {&kTryForm, {"#", "--fill"}, "", {}, {"#", "--fill"}},
        {&kTryForm, {"--quiet", "#"}, "unknown option '--quiet'", {}, {}},
        {&kTryForm, {"--fill", "--help"}, "unexpected argument '--help'", {}, {}},
        {&kCheckForm, {"--fill", "--quiet", "#", "1"}, "", {"--fill", "--quiet"}, {"#", "1"}},
        {&kCheckForm, {"--quiet", "--fill", "--quiet"}, "repeated option '--quiet'", {}, {}},
        {&kCheckForm, {"--range", "-5", "--help", "x"}, "", {"--range -5 --help"}, {"x"}},
        {&kCheckForm, {"--list", "--", "--", "-x"}, "", {"--list --"}, {"-x"}},
        {&kCheckForm,
         {"--range", "1", "2", "--range", "3", "4"},
         "repeated option '--range'",
         {},
         {}},
        {&kCheckForm, {"--range", "1"}, "--range needs MIN and MAX", {}, {}},
        {&kCheckForm, {"--list"}, "--list needs a FILE", {}, {}},
        {&kCheckForm, {"--version"}, "unknown option '--version'", {}, {}},
    };
    for (const Case& c : cases) {
        std::string name = std::string(c.form->command) + ":";
        for (const std::string& a : c.args) name += " '" + a + "'";
        SCOPED_TRACE(name);
        expectParsed(*c.form, c.args, c.message, c.options, c.operands);
    }
}

// The usage lines of a form, without "Usage: " and the indentation.
std::vector<std::string> usageLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // rfind with position 0 tests only the start of the line. "Usage: " and the indentation of
        // the following lines are both seven characters wide, so substr(7) strips either one.
        // Lines before the usage are skipped.
        if (lines.empty() && line.rfind("Usage: ", 0) == 0) {
            lines.push_back(line.substr(7));
        } else if (!lines.empty() && line.rfind("       ", 0) == 0) {
            lines.push_back(line.substr(7));
        } else if (!lines.empty()) {
            // The first line without the indentation ends the block, so indented text further
            // down, such as an option's description, is not taken for usage.
            break;
        }
    }
    return lines;
}

// A usage error is the message, the form's usage and where to find more.
TEST(CommandLine, UsageErrorsShowTheFormsUsage) {
    const std::vector<std::string> check = {
        "valdemo check [OPTION...] [--fill] [--] PICTURE [TEXT...]",
        "valdemo check [OPTION...] --range MIN MAX [--] [TEXT...]",
        "valdemo check [OPTION...] [--ignore-case] --list FILE [--] [TEXT...]",
    };
    const std::vector<std::string> tryLines = {"valdemo try [--fill] [--] PICTURE"};
    std::vector<std::string> program = {"valdemo [--help | --version]"};
    // The program's usage is its own line followed by those of check and try: 1 + 3 + 1 = 5 lines.
    program.insert(program.end(), check.begin(), check.end());
    program.insert(program.end(), tryLines.begin(), tryLines.end());
    const struct {
        const CommandForm* form;
        // A reference, so the three vectors above must live as long as this table.
        const std::vector<std::string>& usage;
    } forms[] = {{&kProgramForm, program}, {&kCheckForm, check}, {&kTryForm, tryLines}};
    for (const auto& f : forms) {
        SCOPED_TRACE(f.form->command);
        const Parsed p = parse(*f.form, {"--bogus"});
        // The message line is cut off first, so that only the text after it is searched for usage.
        EXPECT_EQ(usageLines(p.err.substr(p.err.find('\n') + 1)), f.usage) << p.err;
        const std::string more =
            std::string("Try '") + f.form->command + " --help' for more information.\n";
        // Stops the test when the text is too short; otherwise the subtraction below would wrap
        // around and substr would throw.
        ASSERT_GE(p.err.size(), more.size());
        EXPECT_EQ(p.err.substr(p.err.size() - more.size()), more);
    }
}

// Each form's help: its usage, every option of its table, its exit statuses, lines that fit a
// terminal of 80 columns; and a failed write of it is told.
TEST(CommandLine, Help) {
    for (const CommandForm* form : kForms) {
        SCOPED_TRACE(form->command);
        std::FILE* out = std::tmpfile();
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(printHelp(*form, out, stderr), 0);
        const std::string help = readAll(out);
        std::fclose(out);
        const Parsed error = parse(*form, {"--bogus"});
        // Help and usage errors must show the same usage lines; the error's message line is
        // dropped before comparing.
        EXPECT_EQ(usageLines(help), usageLines(error.err.substr(error.err.find('\n') + 1)));
        for (const OptionSpec& o : form->options) {
            // The newline and two spaces before the name, and the two spaces searched for after
            // the entry, tie the match to a row of the option table. A mention in the usage lines
            // or a longer option name does not count.
            std::string entry = std::string("\n  ") + o.name;
            if (o.arguments != nullptr) entry += std::string(" ") + o.arguments;
            EXPECT_NE(help.find(entry + "  "), std::string::npos) << o.name << "\n" << help;
        }
        const std::size_t statuses = help.find("\nExit status:\n");
        ASSERT_NE(statuses, std::string::npos) << help;
        for (const ExitStatus& st : form->statuses) {
            // A meaning may run over several lines; only its first is looked for. The search
            // starts at the "Exit status:" heading, so a similar row above it cannot match.
            const std::string meaning = firstLine(st.meaning);
            EXPECT_NE(
                help.find("\n  " + std::to_string(st.status) + "  " + meaning + "\n", statuses),
                std::string::npos)
                << meaning;
        }
        EXPECT_NE(help.find("valdemo(1)"), std::string::npos);
        std::istringstream in(help);
        std::string line;
        while (std::getline(in, line)) EXPECT_LE(line.size(), 79u) << line;

        // On Linux /dev/full opens normally, but writes to it fail with "No space left on device".
        // As stdio buffers output, the failure may show only when the stream is flushed.
        std::FILE* full = std::fopen("/dev/full", "w");
        std::FILE* err = std::tmpfile();
        ASSERT_TRUE(full != nullptr && err != nullptr);
        EXPECT_EQ(printHelp(*form, full, err), 2);
        EXPECT_EQ(readAll(err),
                  std::string(form->prefix) + "write error: No space left on device\n");
        std::fclose(full);
        std::fclose(err);
    }
}

// Every form's help has the same three statuses, in order.
TEST(CommandLine, ExitStatusTables) {
    for (const CommandForm* form : kForms) {
        SCOPED_TRACE(form->command);
        // Comparing whole vectors checks the number of rows, their values and their order at once.
        std::vector<int> listed;
        for (const ExitStatus& st : form->statuses) listed.push_back(st.status);
        EXPECT_EQ(listed, (std::vector<int>{0, 1, 2}));
    }
}

TEST(CommandLine, FinishOutputTellsAFailedWrite) {
    struct Case {
        const char* path;
        const char* mode;
        int status;
        std::string err;
    };
    // /dev/null takes everything, /dev/full refuses the bytes when they reach the device, and a
    // stream opened for reading refuses the write itself.
    const Case cases[] = {
        {"/dev/null", "w", 0, ""},
        {"/dev/full", "w", 2, "valdemo: try: write error: No space left on device\n"},
        {"/dev/null", "r", 2, "valdemo: try: write error: Bad file descriptor\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + c.mode);
        std::FILE* out = std::fopen(c.path, c.mode);
        std::FILE* err = std::tmpfile();
        ASSERT_TRUE(out != nullptr && err != nullptr);
        // The result is deliberately not checked: with /dev/full the text may just sit in the
        // buffer, and finishOutput has to bring the failure out.
        std::fputs("text\n", out);
        EXPECT_EQ(finishOutput(kTryForm.prefix, out, err), c.status);
        EXPECT_EQ(readAll(err), c.err);
        // finishOutput must leave out open, since it is closed here.
        std::fclose(out);
        std::fclose(err);
    }
}

}  // namespace
