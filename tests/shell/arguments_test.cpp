// The program's command line and locale, each run in a child process: what it prints where, and
// the status it ends with.
#include "shell/arguments.h"

#include <gtest/gtest.h>
#include <langinfo.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/captured_child.h"

using namespace valdemo;

namespace {

// handleArguments on "valdemo" and args, in the calling process.
int handle(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    static char program[] = "valdemo";
    argv.push_back(program);
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    return handleArguments(static_cast<int>(argv.size()) - 1, argv.data(), "test");
}

}  // namespace

TEST(Arguments, UsageVersionAndUnexpectedArguments) {
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string out;  // prefix of standard output
        std::string err;  // prefix of standard error
    };
    const Case cases[] = {
        {{"--help"}, 0, "Usage: valdemo [--help | --version]\n", ""},
        {{"--version"}, 0, "valdemo test\n", ""},
        {{"--verbose"}, 2, "", "valdemo: unknown option '--verbose'\nUsage: valdemo"},
        {{"-5"}, 2, "", "valdemo: unexpected argument '-5'\nUsage: valdemo"},
        {{"--", "--help"}, 2, "", "valdemo: unexpected argument '--help'\n"},
        // The argument named is the one that is actually extra.
        {{"--help", "extra"}, 2, "", "valdemo: unexpected argument 'extra'\nUsage:"},
        {{"--version", "--help"}, 2, "", "valdemo: unexpected argument '--help'\n"},
        {{"--help", "--help"}, 2, "", "valdemo: unexpected argument '--help'\n"},
        {{"extra", "--help"}, 2, "", "valdemo: unexpected argument 'extra'\n"},
        {{"--help", "a", "b"}, 2, "", "valdemo: unexpected argument 'a'\n"},
        {{"--version", ""}, 2, "", "valdemo: unexpected argument ''\n"},
        {{""}, 2, "", "valdemo: unexpected argument ''\n"},
        // Nothing to handle: the program runs (the child's status is the low byte).
        {{}, kRunProgram & 0xFF, "", ""},
        {{"--"}, kRunProgram & 0xFF, "", ""},
    };
    for (const Case& k : cases) {
        std::string name = k.args.empty() ? "(none)" : "";
        for (const std::string& a : k.args) name += "'" + a + "' ";
        SCOPED_TRACE(name);
        const CapturedChild r = runCaptured([&k] { return handle(k.args); });
        ASSERT_TRUE(WIFEXITED(r.status)) << r.status;
        EXPECT_EQ(WEXITSTATUS(r.status), k.code);
        EXPECT_EQ(r.out.substr(0, k.out.size()), k.out);
        if (k.out.empty()) {
            EXPECT_EQ(r.out, "");
        }
        EXPECT_EQ(r.err.substr(0, k.err.size()), k.err);
        if (k.err.empty()) {
            EXPECT_EQ(r.err, "");
        }
    }
}

// --help and --version tell a failed write of their text and end with status 2.
TEST(Arguments, WriteErrors) {
    struct Case {
        std::vector<std::string> args;
        const char* path;  // standard output
        const char* mode;
        int code;
        std::string err;  // prefix of standard error
    };
    const Case cases[] = {
        {{"--help"}, "/dev/full", "w", 2, "valdemo: write error: No space left on device\n"},
        {{"--version"}, "/dev/full", "w", 2, "valdemo: write error: No space left on device\n"},
        {{"--version"}, "/dev/null", "r", 2, "valdemo: write error: Bad file descriptor\n"},
        {{"--version"}, "/dev/null", "w", 0, ""},
        {{"--bogus"}, "/dev/full", "w", 2, "valdemo: unknown option '--bogus'\nUsage: valdemo"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.args[0] + " > " + k.path + " (" + k.mode + ")");
        const CapturedChild r = runCaptured([&k] {
            if (std::freopen(k.path, k.mode, stdout) == nullptr) return 99;
            return handle(k.args);
        });
        ASSERT_TRUE(WIFEXITED(r.status)) << r.status;
        EXPECT_EQ(WEXITSTATUS(r.status), k.code);
        EXPECT_EQ(r.err.substr(0, k.err.size()), k.err);
        if (k.err.empty()) {
            EXPECT_EQ(r.err, "");
        }
    }
}

// In a locale whose decimal point is a comma, numbers still use a point, while the character set
// stays the user's.
TEST(Arguments, NumbersUseAPointInACommaLocale) {
    locale_t de = newlocale(LC_ALL_MASK, "de_DE.UTF-8", static_cast<locale_t>(0));
    if (de == static_cast<locale_t>(0)) GTEST_SKIP() << "no de_DE.UTF-8 locale";
    freelocale(de);
    const CapturedChild r = runCaptured([] {
        setenv("LC_ALL", "de_DE.UTF-8", 1);
        setProgramLocale();
        std::printf("NUM %.1f %s", 1.5, nl_langinfo(CODESET));
        return 0;
    });
    ASSERT_TRUE(WIFEXITED(r.status)) << r.status;
    EXPECT_EQ(r.out, "NUM 1.5 UTF-8");
}
