// The terminfo side of the driver that needs no terminal: the expansion of parameterised strings.
#include <valdemo/curses/terminfo.h>

#include <gtest/gtest.h>

#include <string>

using namespace valdemo;

TEST(Terminfo, ExpanderFillsInParametersAndDropsPadding) {
    struct Case {
        std::string capability;
        int p1, p2;
        std::string expected;
    };
    const Case cases[] = {
        {"\x1b[%i%p1%d;%p2%dH", 4, 9, "\x1b[5;10H"},  // xterm's cup: 1-based
        {"\x1b[%p1%dC", 12, 0, "\x1b[12C"},
        {"\x1b[38;5;%p1%dm", 231, 0, "\x1b[38;5;231m"},
        {"\x1b[%p1%d q", 6, 0, "\x1b[6 q"},
        {"$<5>\x1b[%p1%dA$<2*/>", 3, 0, "\x1b[3A"},
        {"", 1, 2, ""},
    };
    const TTerminfoExpander expander;
    for (const Case& k : cases) EXPECT_EQ(expander.expand(k.capability, k.p1, k.p2), k.expected);
}
