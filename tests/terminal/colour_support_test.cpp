// The colour mode chosen from the terminal description and the environment.
#include <valdemo/terminal/colour_support.h>

#include <gtest/gtest.h>

using namespace valdemo;

// Runs decideColours over a table of made-up facts, so the result doesn't depend on the terminal
// the test runs in. A count between two modes drops to the lower one: 88 gives 16, and 2 gives 0.
TEST(ColourSupport, DecidesFromTerminfoAndEnvironment) {
    struct Case {
        const char* name;
        TColourFacts facts;
        int colours;
    };
    // Designated initialisers must follow the declaration order of TColourFacts, and a field left
    // out takes its default. COLORTERM can raise 8 colours to kDirectColours, but not when
    // canSetColours is false: that row expects 0 even with "truecolor".
    const Case cases[] = {
        {"xterm", {.canSetColours = true, .colours = 8}, 8},
        {"linux", {.canSetColours = true, .colours = 8}, 8},
        {"xterm-16color", {.canSetColours = true, .colours = 16}, 16},
        {"rxvt-unicode: 88 colours are used as 16", {.canSetColours = true, .colours = 88}, 16},
        {"xterm-256color", {.canSetColours = true, .colours = 256}, 256},
        {"xterm-direct",
         {.canSetColours = true, .colours = 1 << 24, .rgbFlag = true},
         kDirectColours},
        {"RGB flag alone",
         {.canSetColours = true, .colours = 256, .rgbFlag = true},
         kDirectColours},
        {"COLORTERM=truecolor",
         {.canSetColours = true, .colours = 256, .colorterm = "truecolor"},
         kDirectColours},
        {"COLORTERM=24bit on an 8-colour description",
         {.canSetColours = true, .colours = 8, .colorterm = "24bit"},
         kDirectColours},
        {"COLORTERM of another kind",
         {.canSetColours = true, .colours = 256, .colorterm = "yes"},
         256},
        {"NO_COLOR wins over everything",
         {.noColor = true,
          .canSetColours = true,
          .colours = 256,
          .rgbFlag = true,
          .colorterm = "truecolor"},
         0},
        {"no colours in the description", {.canSetColours = false, .colorterm = "truecolor"}, 0},
        {"colours that cannot be set", {.canSetColours = false, .colours = 8}, 0},
        {"fewer than 8 colours", {.canSetColours = true, .colours = 2}, 0},
        {"colors absent (-1)", {.canSetColours = true, .colours = -1}, 0},
    };
    // A failed row is reported by its name and the loop goes on, so one run shows every wrong row.
    for (const Case& k : cases) EXPECT_EQ(decideColours(k.facts), k.colours) << k.name;
}
