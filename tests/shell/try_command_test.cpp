// The playground's arguments and the longest form of a picture, which sets its line's length.
#include "shell/try_command.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <valdemo/validation/picture_validator.h>
#include "shell/picture_rows.h"
#include "support/captured_child.h"

using namespace valdemo;

namespace {

TEST(TryCommand, LongestForm) {
    struct Case {
        const char* picture;
        int longest;
    };
    const Case cases[] = {
        {"###-##-####", 11},
        {"#####[-####]", 10},
        {"[(###)]###-####[x#*#]", 255},  // an open repetition is unbounded
        {"*3#", 3},
        {"*3{##,#}", 6},
        {"*2[ab,c]x", 5},
        {"*0#", 255},  // count 0 is an open repetition
        {"*[]", 0},    // a repetition of nothing adds nothing
        {"*99999#", 255},
        {"Feb,Sep,J{an,u{n,l}}", 3},
        {"M{iss,s.,r{.,s.}}", 4},
        {";*;{x", 3},      // escapes are single literals
        {"{a;,b,cd}", 3},  // an escaped comma does not split
        {"*#*#", 255},
        {"@", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(longestPictureForm(c.picture), c.longest) << c.picture;
    }
}

// Every form of the program's own pictures fits their dialogs' lines: the longest form of a
// bounded picture is at most the line's capacity.
TEST(TryCommand, LongestFormAgreesWithTheDialogLines) {
    for (const PictureRow& r : kMorePicturesDialogRows) {
        const int longest = longestPictureForm(r.picture);
        if (longest < 255) {
            EXPECT_LE(longest, r.length - 1) << r.picture;
        }
    }
    // The longest form itself is a text the picture accepts, so the count is not too small.
    char text[kEditBufferSize] = "12345-6789";
    TPXPictureValidator v("#####[-####]", False);
    EXPECT_EQ(v.picture(text, False), Complete);
    EXPECT_EQ(static_cast<int>(std::strlen(text)), longestPictureForm("#####[-####]"));
}

TEST(TryCommand, Arguments) {
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string picture;  // when the code is kRunProgram
        bool fill;
        std::string err;       // prefix of standard error
        std::string out = "";  // prefix of standard output, when the code is not kRunProgram
    };
    const Case cases[] = {
        {{"###"}, kRunProgram, "###", false, ""},
        {{"--fill", "###"}, kRunProgram, "###", true, ""},
        {{"--", "-#"}, kRunProgram, "-#", false, ""},
        {{"--fill", "--", "--fill"}, kRunProgram, "--fill", true, ""},
        {{"-"}, kRunProgram, "-", false, ""},
        // "-" and a digit is a picture, as for check.
        {{"-5"}, kRunProgram, "-5", false, ""},
        {{}, 2, "", false, "valdemo: try: missing PICTURE\nUsage: valdemo try"},
        {{"--fill"}, 2, "", false, "valdemo: try: missing PICTURE\n"},
        {{"-#"}, 2, "", false, "valdemo: try: unknown option '-#'\nUsage: valdemo try"},
        {{"###", "x"}, 2, "", false, "valdemo: try: unexpected argument 'x'\n"},
        // The picture ends the options.
        {{"###", "--fill"}, 2, "", false, "valdemo: try: unexpected argument '--fill'\n"},
        {{"--fill", "--fill", "#"}, 2, "", false, "valdemo: try: repeated option '--fill'\n"},
        {{"--quiet", "#"}, 2, "", false, "valdemo: try: unknown option '--quiet'\n"},
        {{"[#"}, 2, "", false, "valdemo: try: picture error at column 1: unbalanced '['\n"},
        {{"#*"},
         2,
         "",
         false,
         "valdemo: try: picture error at column 2: '*' must be followed by a term\n"},
        {{""}, 2, "", false, "valdemo: try: picture error at column 1: the picture is empty\n"},
        {{std::string(256, '#')},
         2,
         "",
         false,
         "valdemo: try: picture error at column 256: the picture is longer"},
        {{"--help"}, 0, "", false, "", "Usage: valdemo try [--fill] [--] PICTURE\n"},
        {{"--help", "#"}, 2, "", false, "valdemo: try: unexpected argument '#'\n"},
    };
    for (const Case& k : cases) {
        std::string name;
        // Appended in place: GCC 12 at -O3 wrongly sees an overlapping copy (-Wrestrict) in
        // "'" + a.substr(0, 20).
        for (const std::string& a : k.args) name.append("'").append(a, 0, 20).append("' ");
        SCOPED_TRACE(name);
        const CapturedChild r = runCaptured([&k] {
            std::vector<char*> argv;
            for (const std::string& a : k.args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            TryOptions o;
            const int code = parseTryArguments(static_cast<int>(argv.size()) - 1, argv.data(), o);
            if (code != kRunProgram) return code;
            // Reports what was parsed through the output, and success as status 0.
            std::printf("%s|%d", o.picture.c_str(), o.autoFill ? 1 : 0);
            return 0;
        });
        ASSERT_TRUE(WIFEXITED(r.status)) << r.status;
        EXPECT_EQ(r.err.substr(0, k.err.size()), k.err);
        if (k.code == kRunProgram) {
            EXPECT_EQ(WEXITSTATUS(r.status), 0);
            EXPECT_EQ(r.out, k.picture + "|" + (k.fill ? "1" : "0"));
            EXPECT_EQ(r.err, "");
        } else {
            EXPECT_EQ(WEXITSTATUS(r.status), k.code);
            EXPECT_EQ(r.out.substr(0, k.out.size()), k.out);
            if (k.out.empty()) {
                EXPECT_EQ(r.out, "");
            }
            if (k.err.empty()) {
                EXPECT_EQ(r.err, "");
            }
        }
    }
}

// The status once the playground is over, and the accepted text written or its failure told.
TEST(TryCommand, PrintsTheAcceptedText) {
    struct Case {
        const char* name;
        bool accepted;
        const char* path;  // of the output stream
        const char* mode;
        int status;
        std::string out;
        std::string err;
    };
    const Case cases[] = {
        {"accepted", true, nullptr, nullptr, 0, "123-45\n", ""},
        {"cancelled", false, nullptr, nullptr, 1, "", ""},
        {"full", true, "/dev/full", "w", 2, "",
         "valdemo: try: write error: No space left on device\n"},
        {"read-only", true, "/dev/null", "r", 2, "",
         "valdemo: try: write error: Bad file descriptor\n"},
        {"cancelled, full", false, "/dev/full", "w", 1, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TryOutcome outcome;
        outcome.accepted = c.accepted;
        if (c.accepted) std::strcpy(outcome.text, "123-45");
        std::FILE* out = c.path != nullptr ? std::fopen(c.path, c.mode) : std::tmpfile();
        std::FILE* err = std::tmpfile();
        ASSERT_TRUE(out != nullptr && err != nullptr);
        EXPECT_EQ(printAcceptedText(outcome, out, err), c.status);
        auto readAll = [](std::FILE* f) {
            std::string s;
            std::rewind(f);
            char buf[256];
            std::size_t n;
            while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
            return s;
        };
        if (c.path == nullptr) {
            EXPECT_EQ(readAll(out), c.out);
        }
        EXPECT_EQ(readAll(err), c.err);
        std::fclose(out);
        std::fclose(err);
    }
}

// OK's refusal in the playground says what it means, with the picture; never past the limit of a
// message.
// In a UTF-8 locale the picture is read as UTF-8 and the accepted text written as UTF-8, so
// that the playground, the checker and the terminal agree on what a character is.
TEST(TryCommand, Utf8PictureAndText) {
    const auto parsed = [](std::string picture) {
        return runCaptured([picture] {
            std::string arg = picture;
            char* argv[] = {arg.data(), nullptr};
            TryOptions o;
            const int code = parseTryArguments(1, argv, o, true);
            if (code != kRunProgram) return code;
            std::printf("%s", o.picture.c_str());
            return 0;
        });
    };
    const CapturedChild ok = parsed("\xc3\xa9#\xc3\xbc");
    EXPECT_EQ(WEXITSTATUS(ok.status), 0);
    EXPECT_EQ(ok.out, "\x82#\x81");  // é # ü in the code page
    const CapturedChild euro = parsed("#\xe2\x82\xac");
    EXPECT_EQ(WEXITSTATUS(euro.status), 2);
    EXPECT_EQ(euro.err,
              "valdemo: try: picture error at column 2: '\xe2\x82\xac' is not in the code page\n");
    const CapturedChild column = parsed("\xc3\xa9\xc3\xa9[");
    EXPECT_EQ(column.err, "valdemo: try: picture error at column 3: unbalanced '['\n");

    TryOutcome outcome;
    outcome.accepted = true;
    std::strcpy(outcome.text,
                "\x82"
                "1\x81");
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    ASSERT_TRUE(out != nullptr && err != nullptr);
    EXPECT_EQ(printAcceptedText(outcome, out, err, true), 0);
    std::rewind(out);
    char buf[32] = {};
    const std::size_t n = std::fread(buf, 1, sizeof buf - 1, out);
    EXPECT_EQ(std::string(buf, n),
              "\xc3\xa9"
              "1\xc3\xbc\n");
    std::fclose(out);
    std::fclose(err);
}

TEST(TryCommand, IncompleteTextMessage) {
    EXPECT_EQ(incompleteTextMessage("###-##"), "Text not complete for the picture\n ###-##");
    const std::string longest = incompleteTextMessage(std::string(255, '#').c_str());
    EXPECT_EQ(longest.size(), kMaxErrorLength);
    EXPECT_EQ(longest.rfind("Text not complete for the picture\n ###", 0), 0u);
}

}  // namespace
