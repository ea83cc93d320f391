// The driver's decisions from the environment and the terminal description, case by case.
#include <valdemo/curses/terminal_environment.h>

#include <gtest/gtest.h>

#include <string>

#include <valdemo/terminal/term_caps.h>

using namespace valdemo;

TEST(TerminalEnvironment, RefusalsBeforeTheDescriptionIsRead) {
    struct Case {
        const char* name;
        TTerminalEnvironment env;
        std::string reason;
    };
    const TTerminalEnvironment tty{.inputIsTerminal = true, .outputIsTerminal = true};
    const auto withTerm = [&tty](const char* term) {
        TTerminalEnvironment e = tty;
        e.term = term;
        return e;
    };
    const Case cases[] = {
        {"usable", withTerm("xterm"), ""},
        {"input redirected",
         {.outputIsTerminal = true, .term = "xterm"},
         "standard input is not a terminal"},
        {"output redirected",
         {.inputIsTerminal = true, .term = "xterm"},
         "standard output is not a terminal"},
        {"both redirected: input is named", {.term = "xterm"}, "standard input is not a terminal"},
        {"TERM unset", withTerm(nullptr), "TERM is not set"},
        {"TERM empty", withTerm(""), "TERM is not set"},
        {"TERM=dumb", withTerm("dumb"), "the terminal type 'dumb' cannot position the cursor"},
        {"a name starting with dumb is another type", withTerm("dumb-ish"), ""},
    };
    for (const Case& k : cases) EXPECT_EQ(startRefusal(k.env), k.reason) << k.name;
}

TEST(TerminalEnvironment, RefusalsFromTheDescription) {
    struct Case {
        const char* name;
        const char* term;
        TTermDescription description;
        std::string reason;
    };
    const TTermDescription usable{.lookup = TTermLookup::found, .cursorAddress = true};
    const Case cases[] = {
        {"usable", "xterm", usable, ""},
        {"unknown", "no-such", {.lookup = TTermLookup::unknown}, "unknown terminal type 'no-such'"},
        {"no database",
         "xterm",
         {.lookup = TTermLookup::noDatabase},
         "no terminal description database for 'xterm'"},
        {"hardcopy lookup",
         "tty33",
         {.lookup = TTermLookup::hardcopy},
         "the terminal type 'tty33' cannot position the cursor"},
        {"no cup",
         "nocup",
         {.lookup = TTermLookup::found},
         "the terminal type 'nocup' cannot position the cursor"},
        {"generic",
         "dialup",
         {.lookup = TTermLookup::found, .cursorAddress = true, .generic = true},
         "the terminal type 'dialup' cannot position the cursor"},
        {"hardcopy flag",
         "printer",
         {.lookup = TTermLookup::found, .cursorAddress = true, .hardcopy = true},
         "the terminal type 'printer' cannot position the cursor"},
        // The name goes into a message on the user's terminal: no control characters in it.
        {"escapes in the name",
         "x\x1b]2;owned\x07",
         {.lookup = TTermLookup::unknown},
         "unknown terminal type 'x?]2;owned?'"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(descriptionRefusal(k.term, k.description), k.reason) << k.name;

    EXPECT_EQ(printableTermName(std::string(100, 'x').c_str()), std::string(64, 'x'));
    EXPECT_EQ(printableTermName(nullptr), "");
    EXPECT_EQ(printableTermName("caf\xC3\xA9"), "caf??");
}

TEST(TerminalEnvironment, Codeset) {
    struct Case {
        const char* codeset;
        bool utf8;
    };
    const Case cases[] = {
        {"UTF-8", true},       {"utf8", true},
        {"Utf-8", true},       {"ANSI_X3.4-1968", false},
        {"ISO-8859-1", false}, {"", false},
        {nullptr, false},      {"UTF-16", false},
        {"UTF-8x", false},     {"--------------------utf8", true},  // dashes do not count
    };
    for (const Case& k : cases)
        EXPECT_EQ(utf8Codeset(k.codeset), k.utf8) << (k.codeset ? k.codeset : "(null)");
}

TEST(TerminalEnvironment, EscDelay) {
    struct Case {
        const char* value;
        int ms;
    };
    const Case cases[] = {
        {nullptr, kDefaultEscDelayMs},
        {"", kDefaultEscDelayMs},
        {"0", 0},
        {"100", 100},
        {"10000", kMaxEscDelayMs},
        {"10001", kMaxEscDelayMs},
        {"99999999999999999999999", kDefaultEscDelayMs},  // out of range
        {"-5", kDefaultEscDelayMs},
        {"abc", kDefaultEscDelayMs},
        {"10ms", kDefaultEscDelayMs},
        {" 50", 50},  // strtol skips leading blanks
    };
    for (const Case& k : cases)
        EXPECT_EQ(escDelayMs(k.value), k.ms) << (k.value ? k.value : "(null)");
}

TEST(TerminalEnvironment, ColoursFromTheEnvironment) {
    struct Case {
        const char* name;
        TTerminalEnvironment env;
        bool canSetColours;
        int colours;
        bool rgbFlag;
        int expected;
    };
    const Case cases[] = {
        {"256 colours", {}, true, 256, false, 256},
        {"NO_COLOR empty still counts", {.noColor = ""}, true, 256, false, 0},
        {"NO_COLOR over COLORTERM", {.noColor = "1", .colorterm = "truecolor"}, true, 256, true, 0},
        {"COLORTERM=truecolor", {.colorterm = "truecolor"}, true, 8, false, kDirectColours},
        {"COLORTERM=24bit", {.colorterm = "24bit"}, true, 256, false, kDirectColours},
        {"COLORTERM of another kind", {.colorterm = "yes"}, true, 16, false, 16},
        {"RGB flag", {}, true, 256, true, kDirectColours},
        {"COLORTERM on a colourless terminal", {.colorterm = "truecolor"}, false, -1, false, 0},
    };
    for (const Case& k : cases)
        EXPECT_EQ(terminalColours(k.env, k.canSetColours, k.colours, k.rgbFlag), k.expected)
            << k.name;
}

TEST(TerminalEnvironment, LineDrawingSet) {
    // xterm's acsc, and the PC additions ('0' block, '+' ',' '-' '.' arrows, 'h' board).
    const std::string xterm = "``aaffggjjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
    const std::string pc = "++,,--..00hh";
    struct Case {
        const char* term;
        std::string acsc;
        std::string expected;
    };
    const Case cases[] = {
        {"xterm", xterm + pc, xterm + pc},
        {"linux", pc, pc},
        {"screen", xterm + pc, xterm},
        {"screen-256color", pc + xterm, xterm},
        {"tmux-256color", xterm + pc, xterm},
        {"xterm", "", ""},
        {"screen", "q", ""},  // half a pair
        {nullptr, pc, pc},
    };
    for (const Case& k : cases)
        EXPECT_EQ(lineDrawingSet(k.term, k.acsc), k.expected) << (k.term ? k.term : "(null)");
}

// Terminfo's Ss and Se where the description has them; DECSCUSR for the families known to take
// it, put back to their default; nothing elsewhere, and nothing asked.
TEST(TerminalEnvironment, CursorShapes) {
    const std::string ss = "\x1b[%p1%d q", decscusr = "\x1b[%p1%d q";
    struct Case {
        const char* term;
        std::string ss, se;
        std::string set, reset;
        bool ask;
    };
    const Case cases[] = {
        {"xterm-256color", ss, "\x1b[2 q", ss, "\x1b[2 q", true},
        {"xterm-kitty", "", "", decscusr, "\x1b[0 q", true},
        {"foot-direct", "", "", decscusr, "\x1b[0 q", true},
        {"rxvt-unicode-256color", "", "", decscusr, "\x1b[2 q", true},
        {"rxvt-unicodex", "", "", "", "", false},  // a family name is matched whole
        {"linux", "", "", "", "", false},
        {"screen-256color", "", "", "", "", false},
        {"vte-256color", ss, "", decscusr, "\x1b[0 q", true},  // Ss without Se: the family's
        {"dumbterm", ss, "", "", "", false},                  // Ss alone cannot be undone
        {nullptr, "", "", "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.term ? c.term : "(null)");
        const TCursorShapes s = cursorShapes(c.term, c.ss, c.se);
        EXPECT_EQ(s.set, c.set);
        EXPECT_EQ(s.reset, c.reset);
        EXPECT_EQ(s.ask, c.ask);
    }
    EXPECT_EQ(cursorStyleSequence(4), "\x1b[4 q");
    EXPECT_EQ(cursorStyleSequence(7), "");
}
