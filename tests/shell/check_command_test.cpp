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

#include "shell/check_io.h"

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

// Where the results go: a temporary file, read back afterwards, or a stream whose writes fail.
enum class Sink {
    file,
    full,      // /dev/full: ENOSPC
    readOnly,  // a stream open for reading only: EBADF
};

std::FILE* openSink(Sink sink) {
    switch (sink) {
        case Sink::full:
            return std::fopen("/dev/full", "w");
        case Sink::readOnly:
            return std::fopen("/dev/null", "r");
        case Sink::file:
            break;
    }
    return std::tmpfile();
}

// The input comes from a temporary file (read through its descriptor) or, with memory, from a
// memory stream (read through stdio).
CheckRun check(std::vector<std::string> args, const std::string& input = "", bool memory = false,
               Sink sink = Sink::file, bool utf8 = false) {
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
    std::FILE* out = openSink(sink);
    std::FILE* err = std::tmpfile();
    CheckRun r;
    if (in == nullptr || out == nullptr || err == nullptr) {
        ADD_FAILURE() << "no streams";
        return r;
    }
    r.status = runCheckCommand(static_cast<int>(args.size()), argv.data(), in, out, err, utf8);
    std::fflush(out);
    std::fflush(err);
    if (sink == Sink::file) r.out = readAll(out);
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
    Sink sink = Sink::file;
};

std::string firstLine(const std::string& s) {
    return s.substr(0, s.find('\n'));
}

void expectCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        std::string name;
        for (const std::string& a : c.args) name += "'" + a + "' ";
        SCOPED_TRACE(name + "input '" + c.input + "'");
        const CheckRun r = check(c.args, c.input, false, c.sink);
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

// What printHelp writes for a form.
std::string helpOf(const CommandForm& form) {
    std::FILE* out = std::tmpfile();
    if (out == nullptr) return "";
    EXPECT_EQ(printHelp(form, out, stderr), 0);
    std::fflush(out);
    std::string text = readAll(out);
    std::fclose(out);
    return text;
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
        // Rewrites: case, literals typed as a space. With --fill the text is typed into the line
        // key by key with auto-fill; the first key the line refuses makes a Mismatch, named by
        // its column, and typing goes on as in the line.
        {{"&*?", "abc", "aBC"}, "", 0, "Complete\tAbc\nComplete\tABC\n", ""},
        {{"###-##-####", "123 45 6789"}, "", 0, "Complete\t123-45-6789\n", ""},
        {{"--fill", "###-##-####", "123", "123-45", "123456789"},
         "",
         1,
         "Partial\t123-\nMismatch\t123-45-\t4: refused\nComplete\t123-45-6789\n",
         ""},
        {{"--fill", "[(###)]###-####", "5551234", "(5551234567"},
         "",
         0,
         "Complete\t555-1234\nComplete\t(555)123-4567\n",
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
        // The first operand ends the options: after it, everything is a text.
        {{"#", "--fill"}, "", 1, "Mismatch\t--fill\n", ""},
        {{"*@", "--help", "--"}, "", 0, "Complete\t--help\nComplete\t--\n", ""},
        // "-" and a digit starts an operand, never an option.
        {{"-#", "-5"}, "", 2, "", "valdemo: check: unknown option '-#'"},
        {{"-5", "-5"}, "", 0, "Complete\t-5\n", ""},
        {{"--help"}, "", 0, helpOf(kCheckForm), ""},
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
        {{"--fill", "###-##-####"},
         "123\n123 45\n",
         1,
         "Partial\t123-\nMismatch\t123-45-\t4: refused\n",
         ""},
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
    expectCases({
        {{"###-##*", "1"},
         "",
         2,
         "",
         "valdemo: check: picture error at column 7: '*' must be followed by a term"},
        {{"[ab"}, "a\n", 2, "", "valdemo: check: picture error at column 1: unbalanced '['"},
        {{"{a[b}]"},
         "",
         2,
         "",
         "valdemo: check: picture error at column 5: '}' found where ']' was expected"},
        {{""}, "", 2, "", "valdemo: check: picture error at column 1: the picture is empty"},
        {{std::string(256, '#')},
         "",
         2,
         "",
         "valdemo: check: picture error at column 256: the picture is longer than 255 characters"},
        {{}, "", 2, "", "valdemo: check: missing PICTURE"},
        {{"--fill"}, "", 2, "", "valdemo: check: missing PICTURE"},
        {{"-#", "1"}, "", 2, "", "valdemo: check: unknown option '-#'"},
        {{"--quiet", "--quiet", "#"}, "", 2, "", "valdemo: check: repeated option '--quiet'"},
        {{"--list", "a", "--list", "b"}, "", 2, "", "valdemo: check: repeated option '--list'"},
        {{"--help", "#"}, "", 2, "", "valdemo: check: unexpected argument '#'"},
        {{"--quiet", "--help"}, "", 2, "", "valdemo: check: unexpected argument '--help'"},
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
    EXPECT_NE(r.err.find("\nUsage: valdemo check [OPTION...] [--fill] [--] PICTURE [TEXT...]\n"
                         "       valdemo check [OPTION...] --range MIN MAX [--] [TEXT...]\n"
                         "       valdemo check [OPTION...] [--ignore-case] --list FILE [--] "
                         "[TEXT...]\n"),
              std::string::npos)
        << r.err;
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

    // No limit but memory: past the dialogs' 16384 strings, every entry is still found.
    std::string full;
    for (int i = 0; i < 100000; ++i) full += std::to_string(i) + "\n";
    const ListFile large(full);
    const CheckRun big = check({"--list", large.path(), "16383", "16384", "99999", "100000"});
    EXPECT_EQ(big.status, 1);
    EXPECT_EQ(big.out, "Valid\t16383\nValid\t16384\nValid\t99999\nInvalid\t100000\n");
    EXPECT_EQ(big.err, "");

    const ListFile longEntry("a\n" + std::string(256, 'b') + "\n");
    const CheckRun tooLong = check({"--list", longEntry.path(), "a"});
    EXPECT_EQ(tooLong.status, 2);
    EXPECT_EQ(tooLong.err,
              "valdemo: check: " + longEntry.path() + ", line 2: a string longer than 255 bytes\n");
}

// --explain: a text that is not good gets the column where it stops fitting and what fits there;
// a short one the column after its end. Good texts, and texts that cannot be judged, print as
// without it.
TEST(CheckCommand, Explain) {
    const ListFile cpus("8086\nPentium\nIntel386\nIntel486\n");
    const ListFile none("");
    const std::string& p = cpus.path();
    expectCases({
        {{"--explain", "#####", "12a45", "123", "", "12345", "123456"},
         "",
         1,
         "Mismatch\t12a45\t3: expected digits 0-9\n"
         "Partial\t123\t4: expected digits 0-9\n"
         "Empty\t\t1: expected digits 0-9\n"
         "Complete\t12345\n"
         "Mismatch\t123456\t6: expected nothing more: the text is complete\n",
         ""},
        // A space stands for the dash, so only the dash is named; the picture's rewrites stay.
        {{"--explain", "###-##-####", "123", "1234", "123 45"},
         "",
         1,
         "Partial\t123\t4: expected -\nMismatch\t1234\t4: expected -\n"
         "Partial\t123-45\t7: expected -\n",
         ""},
        {{"--explain", "&&#"}, "abc\n", 1, "Mismatch\tABc\t3: expected digits 0-9\n", ""},
        // Typed: a refused key keeps its note and says what the line takes there; a short text
        // gets the key after the last one typed.
        {{"--explain", "--fill", "###-##-####", "123", "123 45 6789", "abc", "123456789"},
         "",
         1,
         "Partial\t123-\t4: expected digits 0-9\n"
         "Mismatch\t123-45-6789\t4: refused, expected digits 0-9\n"
         "Mismatch\t\t1: refused, expected digits 0-9\n"
         "Complete\t123-45-6789\n",
         ""},
        // A range: from the first character after which no text is a number in the bounds.
        {{"--explain", "--range", "10", "90", "999", "5", "5+", "50+9", "", "abc", "-5"},
         "",
         1,
         "Invalid\t999\t2: expected a number from 10 to 90\n"
         "Invalid\t5\t2: expected a number from 10 to 90\n"
         "Invalid\t5+\t2: expected a number from 10 to 90\n"
         "Valid\t50+9\n"
         "Invalid\t\t1: expected a number from 10 to 90\n"
         "Invalid\tabc\t1: expected a number from 10 to 90\n"
         "Invalid\t-5\t1: expected a number from 10 to 90\n",
         ""},
        // A list: the entries that complete the text up to the first character none continues.
        {{"--explain", "--list", p, "Intex", "Intel38", "Pentium2", "pentium", "Pentium"},
         "",
         1,
         "Invalid\tIntex\t5: expected one of: Intel386, Intel486\n"
         "Invalid\tIntel38\t8: expected Intel386\n"
         "Invalid\tPentium2\t8: expected nothing more: the text is complete\n"
         "Invalid\tpentium\t1: expected one of: 8086, Intel386, Intel486, Pentium\n"
         "Valid\tPentium\n",
         ""},
        {{"--explain", "--ignore-case", "--list", p, "inteX", "pentium", "pentium pro"},
         "",
         1,
         "Invalid\tinteX\t5: expected one of: Intel386, Intel486\n"
         "Valid\tPentium\n"
         "Invalid\tpentium pro\t8: expected nothing more: the text is complete\n",
         ""},
        {{"--explain", "--list", none.path(), "x"},
         "",
         1,
         "Invalid\tx\t1: expected nothing: the list is empty\n",
         ""},
        {{"--explain", "#"},
         std::string(256, '1') + "\n",
         1,
         "TooLong\t" + std::string(256, '1') + "\n",
         ""},
        {{"--quiet", "--explain", "#", "x"}, "", 1, "", ""},
    });
    // In UTF-8 the note is UTF-8 too, and counts characters; a character the code page lacks
    // keeps its own note.
    const ListFile names("M\xc3\xbcller\n");
    const CheckRun r = check({"--explain", "--list", names.path(), "M\xc3\xbcx", "\xc3\xa9"}, "",
                             false, Sink::file, true);
    EXPECT_EQ(r.out,
              "Invalid\tM\xc3\xbcx\t3: expected M\xc3\xbcller\n"
              "Invalid\t\xc3\xa9\t1: expected M\xc3\xbcller\n");
    EXPECT_EQ(check({"--explain", "*#", "1\xe2\x82\xac"}, "", false, Sink::file, true).out,
              "Mismatch\t1\xe2\x82\xac\t2: '\xe2\x82\xac' is not in the code page\n");
}

// In a UTF-8 locale pictures, texts and list files are read as UTF-8 and the engine sees its code
// page; the text column comes back as UTF-8. A character the code page lacks is named, with its
// column, never dropped.
TEST(CheckCommand, Utf8AtTheBoundary) {
    const auto utf8Check = [](std::vector<std::string> args, const std::string& input = "") {
        return check(std::move(args), input, false, Sink::file, true);
    };
    struct Utf8Case {
        std::vector<std::string> args;
        int status;
        std::string out;
        std::string err;
    };
    const ListFile names("M\xc3\xbcller\nBr\xc3\xa9sil\n");
    const ListFile euro(
        "ok\n\xe2\x82\xac"
        "uro\n");
    const Utf8Case cases[] = {
        // é and ü are letters of the code page: the picture holds them, texts match them.
        {{"\xc3\xa9#\xc3\xbc",
          "\xc3\xa9"
          "1\xc3\xbc"},
         0,
         "Complete\t\xc3\xa9"
         "1\xc3\xbc\n",
         ""},
        {{"*@",
          "a\xc3\xa9\xc3\xbc"
          "b"},
         0,
         "Complete\ta\xc3\xa9\xc3\xbc"
         "b\n",
         ""},
        {{"*@",
          "a\xe2\x82\xac"
          "b",
          "x\xff"},
         1,
         "Mismatch\ta\xe2\x82\xac"
         "b\t2: '\xe2\x82\xac' is not in the code page\n"
         "Mismatch\tx\xff\t2: byte 0xff is not UTF-8\n",
         ""},
        // Picture errors count characters, and a character the code page lacks is one.
        {{"\xc3\xa9\xc3\xa9[", "x"},
         2,
         "",
         "valdemo: check: picture error at column 3: unbalanced '['\n"},
        {{"\xe2\x82\xac#", "1"},
         2,
         "",
         "valdemo: check: picture error at column 1: '\xe2\x82\xac' is not in the code page\n"},
        {{"--range", "1", "9", "\xc2\xbd", "5"}, 1, "Invalid\t\xc2\xbd\nValid\t5\n", ""},
        {{"--list", names.path(), "M\xc3\xbcller", "Bresil"},
         1,
         "Valid\tM\xc3\xbcller\nInvalid\tBresil\n",
         ""},
        {{"--ignore-case", "--list", names.path(), "m\xc3\xbcller", "BR\xc3\xa9SIL"},
         0,
         "Valid\tM\xc3\xbcller\nValid\tBr\xc3\xa9sil\n",
         ""},
        {{"--list", euro.path(), "ok"},
         2,
         "",
         "valdemo: check: " + euro.path() +
             ", line 2: column 1: '\xe2\x82\xac' is not in the code page\n"},
    };
    for (const Utf8Case& c : cases) {
        SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
        const CheckRun r = utf8Check(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
    }
    // A field holds 255 characters, however many bytes they take in UTF-8.
    std::string e255;
    for (int i = 0; i < 255; ++i) e255 += "\xc3\xa9";
    EXPECT_EQ(utf8Check({"*@", e255}).out, "Complete\t" + e255 + "\n");
    EXPECT_EQ(utf8Check({"*@"}, e255 + "\n" + e255 + "\xc3\xa9\n").out,
              "Complete\t" + e255 + "\nTooLong\t" + e255 + "\xc3\xa9\n");
    EXPECT_EQ(utf8Check({"*@", e255 + "\xc3\xa9"}).out, "TooLong\t" + e255 + "\xc3\xa9\n");
    // Lines of the input the same way; without UTF-8 the bytes pass as they are.
    EXPECT_EQ(utf8Check({"*@"}, "\xc3\xa9\n").out, "Complete\t\xc3\xa9\n");
    EXPECT_EQ(check({"?"}, "\xc3\xa9\n").out, "Mismatch\t\xc3\xa9\n");
    EXPECT_EQ(utf8Check({"?"}, "\xc3\xa9\n").out, "Mismatch\t\xc3\xa9\n");  // é is no ASCII letter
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

// A failed write ends the run with status 2 and the reason; what writes nothing cannot fail.
TEST(CheckCommand, WriteErrors) {
    const std::string full = "valdemo: check: write error: No space left on device";
    const ListFile cpus("8086\nPentium\n");
    expectCases({
        {{"*#", "1", "x"}, "", 2, "", full, Sink::full},
        {{"*#"}, "1\nx\n", 2, "", full, Sink::full},
        {{"--range", "0", "9", "5"}, "", 2, "", full, Sink::full},
        {{"--list", cpus.path()}, "8086\n", 2, "", full, Sink::full},
        {{"*#", std::string(300, '1')}, "", 2, "", full, Sink::full},
        {{"--help"}, "", 2, "", full, Sink::full},
        {{"*#", "1"},
         "",
         2,
         "",
         "valdemo: check: write error: Bad file descriptor",
         Sink::readOnly},
        {{"--quiet", "*#", "1", "x"}, "", 1, "", "", Sink::full},
        {{"*#"}, "", 0, "", "", Sink::full},
        // Usage errors and bad pictures go to standard error as ever.
        {{"--bogus"}, "", 2, "", "valdemo: check: unknown option '--bogus'", Sink::full},
        {{"[#"},
         "",
         2,
         "",
         "valdemo: check: picture error at column 1: unbalanced '['",
         Sink::full},
    });
    // Said once, whatever follows.
    const CheckRun r = check({"*#"}, std::string(100000, '\n'), false, Sink::full);
    EXPECT_EQ(r.err, full + "\n");
}

// Nothing more is read after the first failed write: of a long input only the first block.
TEST(CheckCommand, StopsReadingAtTheFirstFailedWrite) {
    std::string input;
    while (input.size() < 8 * check_io::kReadSize) input += "123\n";
    for (Sink sink : {Sink::full, Sink::readOnly}) {
        SCOPED_TRACE(sink == Sink::full ? "full" : "read-only");
        std::FILE* in = std::tmpfile();
        std::FILE* out = openSink(sink);
        std::FILE* err = std::tmpfile();
        ASSERT_TRUE(in != nullptr && out != nullptr && err != nullptr);
        std::fwrite(input.data(), 1, input.size(), in);
        std::rewind(in);
        char picture[] = "###";
        char* args[] = {picture, nullptr};
        EXPECT_EQ(runCheckCommand(1, args, in, out, err), 2);
        const off_t read = lseek(fileno(in), 0, SEEK_CUR);
        EXPECT_GT(read, 0);
        EXPECT_LE(read, static_cast<off_t>(check_io::kReadSize));
        for (std::FILE* f : {in, out, err}) std::fclose(f);
    }
}

}  // namespace
