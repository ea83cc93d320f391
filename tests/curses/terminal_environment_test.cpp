// The driver's decisions from the environment and the terminal description, case by case.
#include <valdemo/curses/terminal_environment.h>

#include <gtest/gtest.h>

#include <string>

#include <valdemo/terminal/term_caps.h>

using namespace valdemo;

// An empty reason means that the start may go ahead. The row with both streams redirected fixes
// the order of the checks: input is judged before output, so just one reason comes back.
TEST(TerminalEnvironment, RefusalsBeforeTheDescriptionIsRead) {
    struct Case {
        const char* name;
        TTerminalEnvironment env;
        std::string reason;
    };
    const TTerminalEnvironment tty{.inputIsTerminal = true, .outputIsTerminal = true};
    // Works on a copy of tty, so the rows built with it differ in TERM alone and a failure there
    // cannot come from the stream flags.
    const auto withTerm = [&tty](const char* term) {
        TTerminalEnvironment e = tty;
        e.term = term;
        return e;
    };
    // A row that leaves out a stream flag counts on its default standing for "not a terminal".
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

// A description that was found is not enough. Without cursorAddress it is refused, and the generic
// and hardcopy flags refuse it even when cursorAddress is set. These cases share one message with
// the hardcopy lookup, while an unknown type and a missing database have their own.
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

    // The name is cut to 64 characters, so a long TERM cannot flood the message.
    EXPECT_EQ(printableTermName(std::string(100, 'x').c_str()), std::string(64, 'x'));
    EXPECT_EQ(printableTermName(nullptr), "");
    // Replacement goes byte by byte: the e acute is two bytes in UTF-8, C3 and A9, and so turns
    // into two question marks.
    EXPECT_EQ(printableTermName("caf\xC3\xA9"), "caf??");
}

// Case and dashes are ignored, but what remains has to be the whole name: "Utf-8" comes down to
// utf8 and passes, "UTF-8x" leaves an x over and fails. A null or empty codeset counts as not
// UTF-8.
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

// Two kinds of bad value are told apart. A number that can be read but is too large, such as
// 10001, is cut to kMaxEscDelayMs; one that cannot be read as a whole, is negative or overflows
// gives the default. So "10ms" is not taken as 10, while "0" is a valid delay and stays 0.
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
    // The terminal's description: left out, it can set 256 colours and has no RGB flag.
    struct Case {
        const char* name;
        TTerminalEnvironment env = {};
        bool canSetColours = true;
        int colours = 256;
        bool rgbFlag = false;
        // Has no initializer of its own, so a row that forgot it would silently expect 0 colours.
        int expected;
    };
    // The rows fix the precedence: NO_COLOR wins over everything, even when empty; then a terminal
    // that cannot set colours gets 0 whatever COLORTERM says; then COLORTERM or the RGB flag gives
    // direct colours, even over a count of 8; otherwise the description's count stands, as the 16
    // does beside COLORTERM=yes.
    const Case cases[] = {
        {.name = "256 colours", .expected = 256},
        {.name = "NO_COLOR empty still counts", .env = {.noColor = ""}, .expected = 0},
        {.name = "NO_COLOR over COLORTERM",
         .env = {.noColor = "1", .colorterm = "truecolor"},
         .rgbFlag = true,
         .expected = 0},
        {.name = "COLORTERM=truecolor",
         .env = {.colorterm = "truecolor"},
         .colours = 8,
         .expected = kDirectColours},
        {.name = "COLORTERM=24bit", .env = {.colorterm = "24bit"}, .expected = kDirectColours},
        {.name = "COLORTERM of another kind",
         .env = {.colorterm = "yes"},
         .colours = 16,
         .expected = 16},
        {.name = "RGB flag", .rgbFlag = true, .expected = kDirectColours},
        {.name = "COLORTERM on a colourless terminal",
         .env = {.colorterm = "truecolor"},
         .canSetColours = false,
         .colours = -1,
         .expected = 0},
    };
    for (const Case& k : cases)
        EXPECT_EQ(terminalColours(k.env, k.canSetColours, k.colours, k.rgbFlag), k.expected)
            << k.name;
}

// The set is a string of pairs, a character's name followed by what the terminal is sent for it.
// For screen and tmux, with or without a suffix such as -256color, the PC additions are taken out;
// other terminals, and a null name, keep the string as it is.
TEST(TerminalEnvironment, LineDrawingSet) {
    // xterm's acsc, and the PC additions ('0' block, '+' ',' '-' '.' arrows, 'h' board).
    const std::string xterm = "``aaffggjjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
    const std::string pc = "++,,--..00hh";
    struct Case {
        const char* term;
        std::string acsc;
        std::string expected;
    };
    // The additions stand behind xterm's pairs in one screen row and before them in the other, so
    // the filter has to go through the whole string pair by pair and not just cut off a tail.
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
    // Both hold the same text; the two names only say where an expected value comes from, the
    // description or the family. %p1%d is terminfo's place for the style number, so style 4 is
    // sent as "\x1b[4 q".
    const std::string ss = "\x1b[%p1%d q", decscusr = "\x1b[%p1%d q";
    // Left out: no Ss or Se in the description, and no shapes set, put back or asked for.
    struct Case {
        const char* term;
        std::string ss = "", se = "";
        std::string set = "", reset = "";
        bool ask = false;
    };
    // What puts the shape back differs by source: the description's own Se in the first row,
    // otherwise style 0 or, for rxvt-unicode, style 2. A family matches with a suffix after a
    // dash, as in foot-direct. The terminal is asked for its style in just those rows where a
    // shape can be set.
    const Case cases[] = {
        {.term = "xterm-256color",
         .ss = ss,
         .se = "\x1b[2 q",
         .set = ss,
         .reset = "\x1b[2 q",
         .ask = true},
        {.term = "xterm-kitty", .set = decscusr, .reset = "\x1b[0 q", .ask = true},
        {.term = "foot-direct", .set = decscusr, .reset = "\x1b[0 q", .ask = true},
        {.term = "rxvt-unicode-256color", .set = decscusr, .reset = "\x1b[2 q", .ask = true},
        {.term = "rxvt-unicodex"},  // a family name is matched whole
        {.term = "linux"},
        {.term = "screen-256color"},
        // Ss without Se: the family's shapes.
        {.term = "vte-256color", .ss = ss, .set = decscusr, .reset = "\x1b[0 q", .ask = true},
        {.term = "dumbterm", .ss = ss},  // Ss alone cannot be undone
        {.term = nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.term ? c.term : "(null)");
        const TCursorShapes s = cursorShapes(c.term, c.ss, c.se);
        EXPECT_EQ(s.set, c.set);
        EXPECT_EQ(s.reset, c.reset);
        EXPECT_EQ(s.ask, c.ask);
    }
    EXPECT_EQ(cursorStyleSequence(4), "\x1b[4 q");
    // DECSCUSR styles end at 6 in xterm, so 7 gives an empty string, and sending that changes
    // nothing.
    EXPECT_EQ(cursorStyleSequence(7), "");
}
