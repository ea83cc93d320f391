// A picture whose program cannot be allocated leaves its validator unusable, as the dialogs'
// low-memory path expects (an input line whose validator's status is not vsOk makes its dialog
// invalid, and the dialog is not shown): status becomes vsSyntax and the match answers BadPicture,
// touching nothing, until the program can be allocated.
#include <gtest/gtest.h>

#include <cstring>
#include <new>

#include <valdemo/objects/strutil.h>
#include <valdemo/validation/picture_validator.h>

using namespace valdemo;

namespace {

// While failing is set, every nothrow array allocation fails once `allowed` more have been made.
bool failing = false;
int allowed = 0;

}  // namespace

void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    if (failing && allowed-- <= 0) return nullptr;
    try {
        return ::operator new[](n);
    } catch (...) {
        return nullptr;
    }
}

namespace {

void failArrays(int after) {
    failing = true;
    allowed = after;
}

TEST(PictureMemory, WithoutItsProgramTheValidatorIsUnusable) {
    struct Case {
        const char* picture;
        const char* text;
    };
    const Case cases[] = {
        {"[(###)]###-####", "555123"},
        {"{1[0,1,2],0#,#}/#[#]/##", "1/2"},
        {"!*[{ ,-,.,(,;,}*{ ,-,.,(,;,}!,@]", "john smith-jones"},
        {"###{-}##{-}####", "123 45"},
        {"[.[#]", "1"},  // fails the syntax check: no program to allocate
    };
    for (const Case& c : cases) {
        for (const bool fill : {false, true}) {
            SCOPED_TRACE(std::string(c.picture) + " fill=" + std::to_string(fill));
            TPXPictureValidator compiled(c.picture, False);
            char expected[256] = {};
            std::strncpy(expected, c.text, 255);
            const PictureResult want = compiled.picture(expected, fill);

            // The picture is compiled at its first match after the change, with no memory.
            TPXPictureValidator starved("#", False);
            ASSERT_EQ(starved.status, vsOk);
            delete[] starved.pattern;
            starved.pattern = newStr(c.picture);
            char buf[256] = {};
            std::strncpy(buf, c.text, 255);
            failArrays(0);
            const PictureResult got = starved.picture(buf, fill);
            failing = false;
            const bool usable = want != BadPicture;
            EXPECT_EQ(got, BadPicture);
            EXPECT_STREQ(buf, c.text);
            EXPECT_EQ(starved.status, usable ? vsSyntax : vsOk);

            // With memory again the next match compiles the picture and answers; the validator
            // stays marked unusable.
            std::strncpy(buf, c.text, 255);
            EXPECT_EQ(starved.picture(buf, fill), want);
            EXPECT_STREQ(buf, expected);
            EXPECT_EQ(starved.status, usable ? vsSyntax : vsOk);
        }
    }
}

// The constructor's own match compiles the picture: its copy made, its program not.
TEST(PictureMemory, AValidatorBuiltWithoutMemoryForItsProgramIsUnusable) {
    failArrays(1);
    TPXPictureValidator v("###-##-####", True);
    failing = false;
    ASSERT_NE(v.pattern, nullptr);
    EXPECT_EQ(v.status, vsSyntax);
    char buf[256] = "123";
    EXPECT_EQ(v.picture(buf, True), Partial);
    EXPECT_STREQ(buf, "123-");

    TPXPictureValidator fed("###-##-####", True);
    EXPECT_EQ(fed.status, vsOk);
}

}  // namespace
