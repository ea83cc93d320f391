// valdemo check through its command function: what it prints for texts given as arguments and as
// input lines, and the status it answers.
#include "shell/check_command.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

using namespace valdemo;

namespace {

struct CheckRun {
    int status = -1;
    std::string out, err;
};

std::string readAll(std::FILE* f) {
    std::string s;
    std::rewind(f);
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
    return s;
}

// The input comes from a temporary file (read through its descriptor) or, with memory, from a
// memory stream (read through stdio).
CheckRun check(std::vector<std::string> args, const std::string& input = "", bool memory = false) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::FILE* in = nullptr;
    if (memory && !input.empty()) {
        in = fmemopen(const_cast<char*>(input.data()), input.size(), "r");
    } else {
        in = std::tmpfile();
        if (in != nullptr) {
            std::fwrite(input.data(), 1, input.size(), in);
            std::rewind(in);
        }
    }
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    CheckRun r;
    if (in == nullptr || out == nullptr || err == nullptr) {
        ADD_FAILURE() << "no streams";
        return r;
    }
    r.status = runCheckCommand(static_cast<int>(args.size()), argv.data(), in, out, err);
    std::fflush(out);
    std::fflush(err);
    r.out = readAll(out);
    r.err = readAll(err);
    for (std::FILE* f : {in, out, err}) std::fclose(f);
    return r;
}

struct Case {
    std::vector<std::string> args;
    std::string input;
    int status;
    std::string out;
    std::string err;  // the first line of standard error
};

std::string firstLine(const std::string& s) {
    return s.substr(0, s.find('\n'));
}

void expectCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        std::string name;
        for (const std::string& a : c.args) name += "'" + a + "' ";
        SCOPED_TRACE(name + "input '" + c.input + "'");
        const CheckRun r = check(c.args, c.input);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(firstLine(r.err), c.err);
        // Results go only to standard output, messages only to standard error.
        if (c.status == 2) {
            EXPECT_EQ(r.out, "");
        } else {
            EXPECT_EQ(r.err, "");
        }
    }
}

TEST(CheckCommand, PictureTexts) {
    const std::string s255(255, '7');
    expectCases({
        {{"###-##-####", "123-45-6789", "123456789", "12", ""},
         "",
         1,
         "Complete\t123-45-6789\nMismatch\t123456789\nPartial\t12\nEmpty\t\n",
         ""},
        {{"###-##-####", "123-45-6789"}, "", 0, "Complete\t123-45-6789\n", ""},
        // Rewrites: case, literals typed as a space; with --fill the literals after the text.
        {{"&*?", "abc", "aBC"}, "", 0, "Complete\tAbc\nComplete\tABC\n", ""},
        {{"###-##-####", "123 45 6789"}, "", 0, "Complete\t123-45-6789\n", ""},
        {{"--fill", "###-##-####", "123", "123-45"},
         "",
         1,
         "Partial\t123-\nPartial\t123-45-\n",
         ""},
        {{"###-##-####", "123"}, "", 1, "Partial\t123\n", ""},
        {{"--fill", "[(###)]###-####", "(555"}, "", 1, "Partial\t(555)\n", ""},
        // Bytes, not characters: only ASCII letters change case or count as letters.
        {{"*!", "\xe9t\xc3\xa9"}, "", 0, "Complete\t\xe9T\xc3\xa9\n", ""},
        {{"*?", "\xc3\xa9"}, "", 1, "Mismatch\t\xc3\xa9\n", ""},
        // At most 255 bytes; a longer text is reported whole.
        {{"*#", s255, s255 + "7"}, "", 1, "Complete\t" + s255 + "\nTooLong\t" + s255 + "7\n", ""},
        // "--" ends the options: pictures and texts may start with "-".
        {{"--", "-#", "-5"}, "", 0, "Complete\t-5\n", ""},
        {{"--quiet", "--", "[-]#", "-5", "--"}, "", 1, "", ""},
        {{"--quiet", "#", "5"}, "", 0, "", ""},
        {{"#", "--fill"}, "", 1, "Mismatch\t--fill\n", ""},
        {{"--help"}, "", 0, "Usage:\n" + std::string(kCheckSynopsis), ""},
    });
}

TEST(CheckCommand, PictureLines) {
    const std::string s255(255, '7');
    expectCases({
        // No input at all: nothing to fail.
        {{"#"}, "", 0, "", ""},
        {{"*&"}, "abc\nxyz\n", 0, "Complete\tABC\nComplete\tXYZ\n", ""},
        // A trailing CR is dropped, a missing last newline is no matter.
        {{"*&"}, "abc\r\nxyz", 0, "Complete\tABC\nComplete\tXYZ\n", ""},
        {{"*&"}, "a\rb\r\r\n", 1, "Mismatch\tA\rb\r\n", ""},
        {{"*&"}, "\n\r\n", 1, "Empty\t\nEmpty\t\n", ""},
        {{"--fill", "###-##-####"}, "123\n123 45\n", 1, "Partial\t123-\nPartial\t123-45-\n", ""},
        {{"*#"},
         s255 + "\r\n" + s255 + "7\r\n5",
         1,
         "Complete\t" + s255 + "\nTooLong\t" + s255 + "7\nComplete\t5\n",
         ""},
        // Non-UTF-8 bytes are matched as bytes; a NUL byte fits no field.
        {{"*@"}, "\xff\xfe\x80\n", 0, "Complete\t\xff\xfe\x80\n", ""},
        {{"*@"}, std::string("a\0b\n", 4), 1, std::string("Mismatch\ta\0b\n", 13), ""},
        {{"--quiet", "*#"}, "1\n2\nx\n", 1, "", ""},
        {{"--quiet", "*#"}, "1\n2\n", 0, "", ""},
        // Texts as arguments: the input is not read.
        {{"*#", "1"}, "x\n", 0, "Complete\t1\n", ""},
    });
}

TEST(CheckCommand, BadPicturesAndUsage) {
    const std::string usage = "Usage:\n";
    expectCases({
        {{"###-##*", "1"},
         "",
         2,
         "",
         "valdemo: picture error at column 7: '*' must be followed by a term"},
        {{"[ab"}, "a\n", 2, "", "valdemo: picture error at column 1: unbalanced '['"},
        {{"{a[b}]"},
         "",
         2,
         "",
         "valdemo: picture error at column 5: '}' found where ']' was expected"},
        {{""}, "", 2, "", "valdemo: picture error at column 1: the picture is empty"},
        {{std::string(256, '#')},
         "",
         2,
         "",
         "valdemo: picture error at column 256: the picture is longer than 255 characters"},
        {{}, "", 2, "", "valdemo: check: missing PICTURE"},
        {{"--fill"}, "", 2, "", "valdemo: check: missing PICTURE"},
        {{"-#", "1"}, "", 2, "", "valdemo: check: unknown option '-#'"},
        {{"--quiet", "--quiet", "#"}, "", 2, "", "valdemo: check: repeated option '--quiet'"},
        {{"--range", "1"}, "", 2, "", "valdemo: check: --range needs MIN and MAX"},
        {{"--range", "1", "x"}, "", 2, "", "valdemo: check: bad bound 'x'"},
        {{"--range", "-", "5"}, "", 2, "", "valdemo: check: bad bound '-'"},
        {{"--range", "0", "2147483648"}, "", 2, "", "valdemo: check: bad bound '2147483648'"},
        {{"--range", "5", "1"}, "", 2, "", "valdemo: check: MIN is greater than MAX"},
        {{"--fill", "--range", "1", "5"},
         "",
         2,
         "",
         "valdemo: check: --fill goes only with a picture"},
        {{"--ignore-case", "#"}, "", 2, "", "valdemo: check: --ignore-case needs --list"},
        {{"--range", "1", "5", "--list", "x"},
         "",
         2,
         "",
         "valdemo: check: --range and --list exclude each other"},
        {{"--list"}, "", 2, "", "valdemo: check: --list needs a FILE"},
        {{"--list", "/nonexistent/list"},
         "",
         2,
         "",
         "valdemo: check: cannot read '/nonexistent/list': No such file or directory"},
    });
    // A usage error shows the forms.
    const CheckRun r = check({"--bogus"});
    EXPECT_NE(r.err.find(usage + kCheckSynopsis), std::string::npos) << r.err;
}

TEST(CheckCommand, Range) {
    expectCases({
        {{"--range", "-5", "5", "--", "-5", "5", "+3", "6", "-6", "", "3x", " 3"},
         "",
         1,
         "Valid\t-5\nValid\t5\nValid\t+3\nInvalid\t6\nInvalid\t-6\nInvalid\t\nInvalid\t3x\n"
         "Invalid\t 3\n",
         ""},
        {{"--range", "-5", "5"}, "-1\r\n0\n1", 0, "Valid\t-1\nValid\t0\nValid\t1\n", ""},
        {{"--quiet", "--range", "0", "9"}, "10\n", 1, "", ""},
        // An argument of "-" and a digit is never an option: it is a bound or a text.
        {{"--range", "-2147483648", "2147483647", "-2147483648", "2147483647"},
         "",
         0,
         "Valid\t-2147483648\nValid\t2147483647\n",
         ""},
        {{"--range", "0", "9"}, "", 0, "", ""},
        {{"--range", "0", "9"},
         "1\n" + std::string(256, '1') + "\n",
         1,
         "Valid\t1\nTooLong\t" + std::string(256, '1') + "\n",
         ""},
        {{"--range", "-5", "5", "-3", "-"}, "", 1, "Valid\t-3\nInvalid\t-\n", ""},
    });
}

// A list file in the temporary directory, removed with the object.
class ListFile {
  public:
    explicit ListFile(const std::string& content) {
        const char* dir = std::getenv("TMPDIR");
        path_ = std::string(dir != nullptr ? dir : "/tmp") + "/valdemo-check-list.XXXXXX";
        const int fd = mkstemp(path_.data());
        if (fd < 0) {
            ADD_FAILURE() << "no temporary file";
            return;
        }
        if (write(fd, content.data(), content.size()) != static_cast<ssize_t>(content.size())) {
            ADD_FAILURE() << "short write";
        }
        close(fd);
    }
    ~ListFile() { unlink(path_.c_str()); }
    ListFile(const ListFile&) = delete;
    ListFile& operator=(const ListFile&) = delete;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

TEST(CheckCommand, List) {
    // Empty lines are no entries; CRLF lines and duplicates are fine.
    const ListFile cpus("8086\nPentium\r\n\nIntel386\n8086\nIntel486");
    const std::string& p = cpus.path();
    expectCases({
        {{"--list", p, "Pentium", "pentium", "", "Intel486", "Intel"},
         "",
         1,
         "Valid\tPentium\nInvalid\tpentium\nInvalid\t\nValid\tIntel486\nInvalid\tIntel\n",
         ""},
        {{"--list", p}, "8086\nIntel386\r\n", 0, "Valid\t8086\nValid\tIntel386\n", ""},
        // The text takes the case of the entry it begins.
        {{"--ignore-case", "--list", p, "pentium", "INTEL386", "pent", "x86"},
         "",
         1,
         "Valid\tPentium\nValid\tIntel386\nInvalid\tPent\nInvalid\tx86\n",
         ""},
        {{"--quiet", "--list", p, "8086"}, "", 0, "", ""},
    });

    std::string full;
    for (int i = 0; i < 16384; ++i) full += std::to_string(i) + "\n";
    const ListFile atLimit(full);
    EXPECT_EQ(check({"--list", atLimit.path(), "16383"}).out, "Valid\t16383\n");
    const ListFile overLimit(full + "16384\n");
    const CheckRun over = check({"--list", overLimit.path(), "1"});
    EXPECT_EQ(over.status, 2);
    EXPECT_EQ(over.out, "");
    EXPECT_EQ(over.err, "valdemo: check: " + overLimit.path() +
                            ", line 16385: more strings than a list holds\n");

    const ListFile longEntry("a\n" + std::string(256, 'b') + "\n");
    const CheckRun tooLong = check({"--list", longEntry.path(), "a"});
    EXPECT_EQ(tooLong.status, 2);
    EXPECT_EQ(tooLong.err,
              "valdemo: check: " + longEntry.path() + ", line 2: a string longer than 255 bytes\n");
}

// What "*@" gives for an input, worked out line by line.
std::string expectedAnyText(const std::string& input) {
    std::string out;
    std::size_t start = 0;
    while (start < input.size()) {
        std::size_t end = input.find('\n', start);
        if (end == std::string::npos) end = input.size();
        std::string line = input.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const char* word = line.empty()                           ? "Empty"
                           : line.size() > 255                    ? "TooLong"
                           : line.find('\0') != std::string::npos ? "Mismatch"
                                                                  : "Complete";
        out += std::string(word) + "\t" + line + "\n";
        start = end + 1;
    }
    return out;
}

TEST(CheckCommand, LinesOfAnyLengthAcrossReads) {
    // Each kind of line placed so that the reader's 256 KiB blocks split it at each point near a
    // CR, a newline or the 255-byte limit: short lines carried over, lines at the limit with their
    // CR, CRs inside and at the end of long lines, a NUL byte.
    const std::size_t block = 1 << 18;
    const std::string lines[] = {
        "abc\r\n",
        std::string(255, 'y') + "\r\n",
        std::string(256, 'y') + "\n",
        std::string(300, 'w') + "\rxx\r\r\n",
        std::string(3000, 'w') + std::string(1, '\0') + "\n",
        "\r\n",
    };
    std::string input;
    for (const std::string& line : lines) {
        for (std::size_t j = 0; j <= line.size(); ++j) {
            const bool near = j < 2 || (j >= 254 && j <= 258) || j + 2 >= line.size() ||
                              line[j - 1] == '\r' || line[j] == '\r' || line[j - 1] == '\0';
            if (!near) continue;
            // A filler line up to the point where the next block starts at the line's byte j.
            std::size_t start = (input.size() / block + 1) * block - j;
            if (start < input.size() + 1) start += block;
            input += std::string(start - input.size() - 1, 'q') + "\n";
            input += line;
        }
    }
    input += std::string(2 * block + 5, 'L') + "\r";  // the last line: long, no newline
    const std::string expected = expectedAnyText(input);
    for (bool memory : {false, true}) {
        SCOPED_TRACE(memory ? "through stdio" : "through the descriptor");
        const CheckRun r = check({"*@"}, input, memory);
        EXPECT_EQ(r.status, 1);
        ASSERT_EQ(r.out.size(), expected.size());
        EXPECT_TRUE(r.out == expected);
    }
}

// Each result is written as soon as its line has been read and the input has nothing more for the
// moment: a script can talk to the checker through pipes, line by line.
TEST(CheckCommand, AnswersEachLineAsItComes) {
    int toChecker[2], fromChecker[2];
    ASSERT_EQ(pipe(toChecker), 0);
    ASSERT_EQ(pipe(fromChecker), 0);
    std::FILE* in = fdopen(toChecker[0], "r");
    std::FILE* out = fdopen(fromChecker[1], "w");
    std::FILE* err = std::tmpfile();
    ASSERT_TRUE(in != nullptr && out != nullptr && err != nullptr);
    int status = -1;
    std::thread checker([&] {
        char arg[] = "*#";
        char* args[] = {arg, nullptr};
        status = runCheckCommand(1, args, in, out, err);
        std::fclose(out);
    });
    auto readLine = [&] {
        std::string line;
        char c;
        while (read(fromChecker[0], &c, 1) == 1 && c != '\n') line += c;
        return line;
    };
    ASSERT_EQ(write(toChecker[1], "12\n", 3), 3);
    EXPECT_EQ(readLine(), "Complete\t12");
    ASSERT_EQ(write(toChecker[1], "x\n", 2), 2);
    EXPECT_EQ(readLine(), "Mismatch\tx");
    close(toChecker[1]);
    checker.join();
    EXPECT_EQ(status, 1);
    EXPECT_EQ(readLine(), "");
    std::fclose(in);
    std::fclose(err);
    close(fromChecker[0]);
}

}  // namespace
