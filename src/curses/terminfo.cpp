#include <valdemo/curses/terminfo.h>

#include <algorithm>

#include <valdemo/curses/process_hooks.h>
#include <valdemo/terminal/key_decoder.h>

// term.h last: it defines a macro for every capability name (lines, columns, bell, ...).
#include <term.h>

namespace valdemo {

namespace {

// A string capability as terminfo holds it, or null when the terminal lacks it.
const char* rawString(const char* name) {
    char* s = tigetstr(const_cast<char*>(name));
    return (s == nullptr || s == reinterpret_cast<char*>(-1)) ? nullptr : s;
}

std::string text(const char* s) {
    return s != nullptr ? withoutPadding(s) : std::string();
}

// Keys the terminal description names, added to the decoder's own table.
struct TerminfoKey {
    const char* name;
    ushort keyCode;
    ushort controlKeyState;
};
constexpr TerminfoKey kTerminfoKeys[] = {
    {"kcuu1", kbUp, 0},    {"kcud1", kbDown, 0}, {"kcub1", kbLeft, 0},
    {"kcuf1", kbRight, 0}, {"khome", kbHome, 0}, {"kend", kbEnd, 0},
    {"kich1", kbIns, 0},   {"kdch1", kbDel, 0},  {"kpp", kbPgUp, 0},
    {"knp", kbPgDn, 0},    {"kf1", kbF1, 0},     {"kf2", kbF2, 0},
    {"kf3", kbF3, 0},      {"kf4", kbF4, 0},     {"kf5", kbF5, 0},
    {"kf6", kbF6, 0},      {"kf7", kbF7, 0},     {"kf8", kbF8, 0},
    {"kf9", kbF9, 0},      {"kf10", kbF10, 0},   {"kcbt", kbShiftTab, kbLeftShift},
    {"kent", kbEnter, 0},
};

}  // namespace

TTermDescription openTerminal(const char* term) {
    TTermDescription d;
    closeTerminal();
    int err = 0;
    if (setupterm(term, kTerminalOut, &err) != 0) {
        d.lookup = err == 1   ? TTermLookup::hardcopy
                   : err == 0 ? TTermLookup::unknown
                              : TTermLookup::noDatabase;
        return d;
    }
    d.lookup = TTermLookup::found;
    d.cursorAddress = rawString("cup") != nullptr;
    d.generic = terminfoFlag("gn");
    d.hardcopy = terminfoFlag("hc");
    return d;
}

void closeTerminal() {
    if (cur_term == nullptr) return;
    del_curterm(cur_term);
    cur_term = nullptr;
}

TTermDescription lookUpTerminal(const char* term) {
    const TTermDescription d = openTerminal(term);
    closeTerminal();
    return d;
}

std::string terminfoText(const char* name) {
    return text(rawString(name));
}

bool terminfoFlag(const char* name) {
    return tigetflag(const_cast<char*>(name)) > 0;
}

int terminfoNumber(const char* name) {
    const int n = tigetnum(const_cast<char*>(name));
    return n < 0 ? -1 : n;
}

bool terminfoRgb() {
    return terminfoFlag("RGB") || terminfoFlag("Tc");
}

bool terminfoCanSetColours() {
    // Colours and pairs named, and a way to set both colours (or a pair).
    if (terminfoNumber("colors") < 0 || terminfoNumber("pairs") < 0) return false;
    const auto has = [](const char* name) { return rawString(name) != nullptr; };
    return (has("setf") && has("setb")) || (has("setaf") && has("setab")) || has("scp");
}

std::string TTerminfoExpander::expand(const std::string& capability, int p1, int p2) const {
    if (capability.empty()) return {};
    return text(tiparm(capability.c_str(), p1, p2));
}

TTermCaps terminfoCaps(int& colours, const TCapabilityExpander& expander) {
    TTermCaps c;
    c.clearScreen = terminfoText("clear");
    c.normal = terminfoText("sgr0");
    c.bold = terminfoText("bold");
    c.reverse = terminfoText("rev");
    c.underline = terminfoText("smul");
    c.hideCursor = terminfoText("civis");
    c.showCursor = terminfoText("cnorm");
    c.veryVisibleCursor = terminfoText("cvvis");
    c.cursorShape = terminfoText("Ss");  // DECSCUSR, an extended capability
    c.cursorShapeReset = terminfoText("Se");
    c.altCharsetOn = terminfoText("smacs");
    c.altCharsetOff = terminfoText("rmacs");
    c.altCharsetEnable = terminfoText("enacs");
    c.carriageReturn = terminfoText("cr");
    c.left1 = terminfoText("cub1");
    c.right1 = terminfoText("cuf1");
    c.up1 = terminfoText("cuu1");
    c.down1 = terminfoText("cud1");
    c.marginsOff = terminfoText("rmam");
    c.marginsOn = terminfoText("smam");
    c.clearToEnd = terminfoText("el");
    c.clearBelow = terminfoText("ed");
    c.repeatChar = terminfoText("rep");
    c.eraseChars = terminfoText("ech");
    c.moveTo = terminfoText("cup");
    c.toColumn = terminfoText("hpa");
    c.toRow = terminfoText("vpa");
    c.left = terminfoText("cub");
    c.right = terminfoText("cuf");
    c.up = terminfoText("cuu");
    c.down = terminfoText("cud");
    c.expander = &expander;
    c.autoMargins = terminfoFlag("am");
    c.eatNewline = terminfoFlag("xenl");
    c.eraseInColour = terminfoFlag("bce");
    if (colours > 0) {
        // The ANSI strings take curses colour numbers; the older setf/setb take PC numbers
        // (1 blue, 4 red), so red and blue, yellow and cyan swap places for them.
        const std::string ansiFg = terminfoText("setaf");
        const std::string ansiBg = terminfoText("setab");
        const bool ansi = !ansiFg.empty() && !ansiBg.empty();
        const std::string fg = ansi ? ansiFg : terminfoText("setf");
        const std::string bg = ansi ? ansiBg : terminfoText("setb");
        if (fg.empty() || bg.empty()) {
            colours = 0;
        } else {
            if (ansi) {
                c.setForeground = ansiFg;
                c.setBackground = ansiBg;
                // Only the RGB flag makes setaf take 0xRRGGBB; Tc (kitty, tmux) only says the
                // terminal shows direct colour, and its setaf stays indexed.
                c.directRgb = terminfoFlag("RGB");
            }
            for (int n = 0; n < std::min(colours, 16); ++n) {
                const int code = ansi ? n : (n & ~5) | ((n & 1) << 2) | ((n & 4) >> 2);
                c.foreground[n] = expander.expand(fg, code, 0);
                c.background[n] = expander.expand(bg, code, 0);
            }
        }
    }
    return c;
}

void addTerminfoKeys(TKeyDecoder& decoder) {
    for (const TerminfoKey& k : kTerminfoKeys) {
        const std::string s = terminfoText(k.name);
        if (!s.empty()) decoder.addSequence(s, k.keyCode, k.controlKeyState);
    }
}

}  // namespace valdemo
