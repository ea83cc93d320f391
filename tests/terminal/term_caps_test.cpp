// The one padding stripper every control string from the terminal description passes through.
#include <valdemo/terminal/term_caps.h>

#include <gtest/gtest.h>

#include <string>

using namespace valdemo;

TEST(TermCaps, PaddingMarksAreDropped) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"\x1b[H\x1b[2J$<50>", "\x1b[H\x1b[2J"},
        {"$<5>\b", "\b"},
        {"\x1b[%p1%dA$<2*/>x$<1>", "\x1b[%p1%dAx"},
        {"$<5", "$<5"},  // no end: not a mark
        {"$5>", "$5>"},  // no '<': not a mark
        {"cost $", "cost $"},
        {"$$<3>", "$"},
        {"", ""},
    };
    for (const Case& k : cases) EXPECT_EQ(withoutPadding(k.in), k.out) << k.in;
}
