/*
 * Turns environment strings and terminal description facts into the curses driver's start-up
 * decisions: whether to start at all, and which encoding, Esc delay, colours, line-drawing
 * characters and cursor shapes to use. The functions keep no state and read no environment
 * themselves; the caller passes everything in. startRefusal comes before the description is loaded
 * and descriptionRefusal judges the result; from both, an empty string means go on.
 */
#include <valdemo/curses/terminal_environment.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <valdemo/terminal/colour_support.h>

namespace valdemo {

namespace {

std::string cannotPosition(const char* term) {
    return "the terminal type '" + printableTermName(term) + "' cannot position the cursor";
}

// Compares prefixes, so "screen-256color" and "tmux-direct" count too.
bool multiplexer(const char* term) {
    return std::strncmp(term, "screen", 6) == 0 || std::strncmp(term, "tmux", 4) == 0;
}

}  // namespace

// The name ends up in messages on the user's terminal, so control and non-ASCII bytes become '?'
// and at most 64 characters are kept. Null gives an empty string.
std::string printableTermName(const char* term) {
    std::string out;
    for (const char* p = term; p != nullptr && *p != '\0' && out.size() < 64; ++p)
        out += (*p >= 0x20 && *p < 0x7F) ? *p : '?';
    return out;
}

std::string startRefusal(const TTerminalEnvironment& env) {
    if (!env.inputIsTerminal) return "standard input is not a terminal";
    if (!env.outputIsTerminal) return "standard output is not a terminal";
    // Must come before the strcmp below, which needs a non-null string.
    if (env.term == nullptr || *env.term == '\0') return "TERM is not set";
    if (std::strcmp(env.term, "dumb") == 0) return cannotPosition(env.term);
    return {};
}

std::string descriptionRefusal(const char* term, const TTermDescription& d) {
    switch (d.lookup) {
        case TTermLookup::unknown:
            return "unknown terminal type '" + printableTermName(term) + "'";
        case TTermLookup::noDatabase:
            return "no terminal description database for '" + printableTermName(term) + "'";
        case TTermLookup::hardcopy:
            return cannotPosition(term);
        case TTermLookup::found:
            break;
    }
    if (!d.cursorAddress || d.generic || d.hardcopy) return cannotPosition(term);
    return {};
}

bool utf8Codeset(const char* codeset) {
    if (codeset == nullptr) return false;
    std::string c;
    // Case and hyphens are dropped, so "UTF-8" and "utf8" both compare as "utf8". The cap cannot
    // make a longer name match.
    for (const char* p = codeset; *p != '\0' && c.size() < 16; ++p)
        if (*p != '-') c += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    return c == "utf8";
}

int escDelayMs(const char* s) {
    if (s == nullptr || *s == '\0') return kDefaultEscDelayMs;
    char* end = nullptr;
    // strtol reports overflow only through errno, so a stale value must be cleared first.
    errno = 0;
    const long v = std::strtol(s, &end, 10);
    // The whole string must be a number: "50ms" stops at 'm' and gives the default, while "0" is
    // accepted.
    if (errno != 0 || end == s || *end != '\0' || v < 0) return kDefaultEscDelayMs;
    return static_cast<int>(std::min<long>(v, kMaxEscDelayMs));
}

int terminalColours(const TTerminalEnvironment& env, bool canSetColours, int colours,
                    bool rgbFlag) {
    TColourFacts facts;
    facts.noColor = env.noColor != nullptr;
    facts.canSetColours = canSetColours;
    facts.colours = colours;
    facts.rgbFlag = rgbFlag;
    facts.colorterm = env.colorterm;
    return decideColours(facts);
}

std::string lineDrawingSet(const char* term, std::string_view acsc) {
    if (term == nullptr || !multiplexer(term)) return std::string(acsc);
    constexpr std::string_view kVt100 = "`afgjklmnopqrstuvwxyz{|}~";
    std::string out;
    // acsc holds pairs, a VT100 character name and the byte to send for it. For "+,qq" only "qq"
    // is kept; an unpaired last character is dropped.
    for (std::size_t i = 0; i + 1 < acsc.size(); i += 2)
        if (kVt100.find(acsc[i]) != std::string_view::npos) out += acsc.substr(i, 2);
    return out;
}

namespace {

constexpr char kDecscusr[] = "\x1b[%p1%d q";

struct ShapeFamily {
    std::string_view name;
    const char* reset;
};
constexpr ShapeFamily kShapeFamilies[] = {
    {"xterm-kitty", "\x1b[0 q"}, {"kitty", "\x1b[0 q"},        {"foot", "\x1b[0 q"},
    {"vte", "\x1b[0 q"},         {"gnome", "\x1b[0 q"},        {"konsole", "\x1b[0 q"},
    {"wezterm", "\x1b[0 q"},     {"rxvt-unicode", "\x1b[2 q"},
};

// TERM is the family's name or begins with it and a '-' ("foot-direct", "rxvt-unicode-256color").
bool inFamily(std::string_view term, std::string_view family) {
    // "foot" and "foot-direct" match "foot"; "footer" does not. The index is read only when term
    // is longer than the family.
    return term.substr(0, family.size()) == family &&
           (term.size() == family.size() || term[family.size()] == '-');
}

}  // namespace

TCursorShapes cursorShapes(const char* term, const std::string& ss, const std::string& se) {
    TCursorShapes shapes;
    // One capability without the other is not used, since the shape could not be both set and put
    // back.
    if (!ss.empty() && !se.empty()) {
        shapes.set = ss;
        shapes.reset = se;
        shapes.ask = true;
        return shapes;
    }
    const std::string_view name = term != nullptr ? term : "";
    for (const ShapeFamily& f : kShapeFamilies) {
        if (!inFamily(name, f.name)) continue;
        shapes.set = kDecscusr;
        shapes.reset = f.reset;
        shapes.ask = true;
        break;
    }
    return shapes;
}

std::string cursorStyleSequence(int style) {
    // The style is written as a single digit: 3 gives ESC [ 3, a space and q.
    if (style < 0 || style > 6) return {};
    return std::string("\x1b[") + static_cast<char>('0' + style) + " q";
}

}  // namespace valdemo
