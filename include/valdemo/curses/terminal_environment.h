// The terminal driver's decisions from its environment and the terminal description: whether the
// terminal can be used at all (and the one line that says why not), whether it takes UTF-8, how
// long an Esc waits for the rest of a sequence, which colours and which line-drawing characters
// it gets. Pure functions of what they are given: the driver reads the environment and terminfo
// and passes what it found, so every combination can be tried in a table.
#pragma once

#include <valdemo/export.h>

#include <string>
#include <string_view>

namespace valdemo {

// What the process finds around it; null strings are unset variables.
struct VALDEMO_API TTerminalEnvironment {
    bool inputIsTerminal = false;
    bool outputIsTerminal = false;
    const char* term = nullptr;       // TERM
    const char* escDelay = nullptr;   // ESCDELAY, in milliseconds
    const char* noColor = nullptr;    // NO_COLOR: set to anything, empty included, means none
    const char* colorterm = nullptr;  // COLORTERM
    const char* codeset = nullptr;    // the locale's character set (nl_langinfo(CODESET))
};

// What terminfo says of a terminal type.
enum class TTermLookup { found, unknown, hardcopy, noDatabase };
struct VALDEMO_API TTermDescription {
    TTermLookup lookup = TTermLookup::unknown;
    bool cursorAddress = false;  // cup
    bool generic = false;        // gn: a generic type such as "dialup"
    bool hardcopy = false;       // hc: a printing terminal
};

constexpr int kDefaultEscDelayMs = 25;
constexpr int kMaxEscDelayMs = 10000;

// The TERM name for a message: printable ASCII only (others become '?'), at most 64 characters.
VALDEMO_API std::string printableTermName(const char* term);

// Why the program cannot run before the terminal type is looked up: standard input or output
// is no terminal, TERM is unset or empty, or TERM is "dumb". "" when nothing stands in the way.
VALDEMO_API std::string startRefusal(const TTerminalEnvironment& env);
// Why the description of `term` rules it out: the type is unknown, there is no terminfo database,
// or it cannot position the cursor (a hardcopy or generic type, or no cup). "" when it may run.
VALDEMO_API std::string descriptionRefusal(const char* term, const TTermDescription& description);

// Whether the locale's character set is UTF-8, however it is spelt ("UTF-8", "utf8").
VALDEMO_API bool utf8Codeset(const char* codeset);
// The Esc delay: ESCDELAY when it is a whole number of milliseconds (at most kMaxEscDelayMs),
// otherwise kDefaultEscDelayMs.
VALDEMO_API int escDelayMs(const char* escDelay);
// The colour mode (0, 8, 16, 256 or kDirectColours) from the description's colours and what
// NO_COLOR and COLORTERM say; see decideColours.
VALDEMO_API int terminalColours(const TTerminalEnvironment& env, bool canSetColours, int colours,
                                bool rgbFlag);
// The pairs of the terminal's acsc (terminfo's alternate character set) to draw lines with.
// screen and tmux describe the PC additions to the graphics set (arrows, solid block, board of
// squares) but can show them only where the terminal they run in has them too, else they print
// the name ('0' for the block); that cannot be known from inside, so they get the VT100's own
// graphics set only.
VALDEMO_API std::string lineDrawingSet(const char* term, std::string_view acsc);

// How the cursor's shape is set and put back (TERM's family and terminfo's Ss and Se). With Ss,
// terminfo's strings; without it, DECSCUSR ("CSI Ps SP q") for the families known to take it,
// put back to the family's default: "CSI 0 SP q" where 0 means the user's configured shape
// (kitty, foot, VTE, Konsole, WezTerm), a steady block for rxvt-unicode (its 0 is a blinking
// one). Empty strings where the terminal has no known way. `ask` says whether a DECRQSS
// request for the current style is worth sending (the terminal takes DECSCUSR): its answer, the
// shape the user had, is then what puts the shape back.
struct VALDEMO_API TCursorShapes {
    std::string set;
    std::string reset;
    bool ask = false;
};
VALDEMO_API TCursorShapes cursorShapes(const char* term, const std::string& ss,
                                       const std::string& se);
// "CSI Ps SP q" for a style 0 to 6 that a DECRQSS answer gave.
VALDEMO_API std::string cursorStyleSequence(int style);

}  // namespace valdemo
