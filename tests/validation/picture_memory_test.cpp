// A picture whose program cannot be allocated is matched by the plain procedures: the answers,
// texts and step counts stay those of the compiled program.
#include <gtest/gtest.h>

#include <cstring>
#include <new>

#include <valdemo/objects/strutil.h>
#include <valdemo/validation/picture_validator.h>

using namespace valdemo;

namespace {

bool failArrays = false;  // every nothrow array allocation fails while set

}  // namespace

void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    if (failArrays) return nullptr;
    try {
        return ::operator new[](n);
    } catch (...) {
        return nullptr;
    }
}

namespace {

TEST(PictureMemory, WithoutItsProgramAPictureMatchesAsCompiled) {
    struct Case {
        const char* picture;
        const char* text;
    };
    const Case cases[] = {
        {"[(###)]###-####", "555123"},
        {"{1[0,1,2],0#,#}/#[#]/##", "1/2"},
        {"!*[{ ,-,.,(,;,}*{ ,-,.,(,;,}!,@]", "john smith-jones"},
        {"###{-}##{-}####", "123 45"},
        {"[.[#]", "1"},
    };
    for (const Case& c : cases) {
        for (const bool fill : {false, true}) {
            TPXPictureValidator compiled(c.picture, False);
            char expected[256] = {};
            std::strncpy(expected, c.text, 255);
            const PictureResult want = compiled.picture(expected, fill);

            // The picture is compiled at its first match after the change, with no memory.
            TPXPictureValidator starved("#", False);
            delete[] starved.pattern;
            starved.pattern = newStr(c.picture);
            char buf[256] = {};
            std::strncpy(buf, c.text, 255);
            failArrays = true;
            const PictureResult got = starved.picture(buf, fill);
            failArrays = false;

            EXPECT_EQ(got, want) << c.picture << " fill=" << fill;
            EXPECT_STREQ(buf, expected) << c.picture << " fill=" << fill;
            EXPECT_EQ(starved.steps(), compiled.steps()) << c.picture << " fill=" << fill;
        }
    }
}

}  // namespace
