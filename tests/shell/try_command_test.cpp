// The playground's arguments and the longest form of a picture, which sets its line's length.
#include "shell/try_command.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "shell/picture_rows.h"
#include "support/captured_child.h"
#include <valdemo/validation/picture_validator.h>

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
        std::string err;  // prefix of standard error
    };
    const Case cases[] = {
        {{"###"}, kRunProgram, "###", false, ""},
        {{"--fill", "###"}, kRunProgram, "###", true, ""},
        {{"###", "--fill"}, kRunProgram, "###", true, ""},
        {{"--", "-#"}, kRunProgram, "-#", false, ""},
        {{"--fill", "--", "--fill"}, kRunProgram, "--fill", true, ""},
        {{"-"}, kRunProgram, "-", false, ""},
        {{}, 2, "", false, "valdemo: try needs a PICTURE\nUsage: valdemo try"},
        {{"--fill"}, 2, "", false, "valdemo: try needs a PICTURE\n"},
        {{"-#"}, 2, "", false, "valdemo: unexpected argument '-#'\nUsage: valdemo try"},
        {{"###", "x"}, 2, "", false, "valdemo: unexpected argument 'x'\n"},
        {{"--quiet", "#"}, 2, "", false, "valdemo: unexpected argument '--quiet'\n"},
        {{"[#"}, 2, "", false, "valdemo: picture error at column 1: unbalanced '['\n"},
        {{"#*"}, 2, "", false, "valdemo: picture error at column 2: '*' must be followed by a term\n"},
        {{""}, 2, "", false, "valdemo: picture error at column 1: the picture is empty\n"},
        {{std::string(256, '#')}, 2, "", false,
         "valdemo: picture error at column 256: the picture is longer"},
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
            std::printf("%s|%d", o.picture, o.autoFill ? 1 : 0);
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
            EXPECT_EQ(r.out, "");
        }
    }
}

}  // namespace
