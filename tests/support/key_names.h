// Keys by name, for tables of keys and for failure messages that show keys rather than codes.
//
// A name is a key, after the modifiers held with it, in the order Ctrl+, Alt+, Shift+ (each one
// a bit of the shift state: kbCtrlShift, kbAltShift, kbLeftShift):
//   "a", "Z", "1", ".", "+"   a character key: the character with its US-layout scan code
//   "Space", "Esc", "Enter", "Tab", "Backspace", "Up", "Down", "Left", "Right", "Home", "End",
//   "PgUp", "PgDn", "Ins", "Del", "F1" to "F10"
//   "^A" to "^Z"              the control character alone (as a terminal sends 0x01 to 0x1A:
//                             the Ctrl+letter code with no shift state)
//   "cp437:82"                a code page 437 character beyond ASCII (no scan code)
// With a modifier a key takes the code a PC keyboard gives for the pair: "Ctrl+A" is the Ctrl+A
// code, "Alt+X" kbAltX, "Alt+1" to "Alt+0", "Alt+-" and "Alt+=" their Alt codes, "Shift+Tab"
// kbShiftTab, "Ctrl+Left" and "Ctrl+Right" kbCtrlLeft and kbCtrlRight; any other pair keeps the
// key's own code ("Shift+A" is 'A' with Shift held, "Ctrl+F5" F5 with Ctrl held). Letters take
// Ctrl and Alt in capitals only, so that every key has one name.
//
// keyName() gives that one name, or "K:code/state" in hex for a code and state no name stands
// for; it never gives one name to two keys, so names compare as the keys do.
#pragma once

#include <cstdio>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

#include <valdemo/terminal/event.h>

namespace valdemo {

namespace key_names {

struct NamedKey {
    ushort code;
    ushort state;  // controlKeyState
    friend bool operator==(const NamedKey&, const NamedKey&) = default;
};

// The name of a key code with a shift state (below).
inline std::string keyName(ushort code, ushort state = 0);

// A key in a failure message: its name.
inline void PrintTo(const NamedKey& k, std::ostream* os) {
    *os << keyName(k.code, k.state);
}

namespace detail {

struct Special {
    const char* name;
    ushort code;
};

inline constexpr Special kSpecials[] = {
    {"Space", kbSpace},    {"Esc", kbEsc},   {"Enter", kbEnter}, {"Tab", kbTab},
    {"Backspace", kbBack}, {"Up", kbUp},     {"Down", kbDown},   {"Left", kbLeft},
    {"Right", kbRight},    {"Home", kbHome}, {"End", kbEnd},     {"PgUp", kbPgUp},
    {"PgDn", kbPgDn},      {"Ins", kbIns},   {"Del", kbDel},     {"F1", kbF1},
    {"F2", kbF2},          {"F3", kbF3},     {"F4", kbF4},       {"F5", kbF5},
    {"F6", kbF6},          {"F7", kbF7},     {"F8", kbF8},       {"F9", kbF9},
    {"F10", kbF10},
};

inline constexpr ushort kAltLetters[26] = {
    kbAltA, kbAltB, kbAltC, kbAltD, kbAltE, kbAltF, kbAltG, kbAltH, kbAltI,
    kbAltJ, kbAltK, kbAltL, kbAltM, kbAltN, kbAltO, kbAltP, kbAltQ, kbAltR,
    kbAltS, kbAltT, kbAltU, kbAltV, kbAltW, kbAltX, kbAltY, kbAltZ,
};

// The US keyboard: each row of keys from its first scan code, unshifted and shifted.
struct KeyRow {
    uchar firstScan;
    const char* plain;
    const char* shifted;
};

inline constexpr KeyRow kRows[] = {
    {0x02, "1234567890-=", "!@#$%^&*()_+"},
    {0x10, "qwertyuiop[]", "QWERTYUIOP{}"},
    {0x1E, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
    {0x2B, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
};

// The scan code of a printable character other than the space; 0 for anything else.
inline uchar scanOf(char c) {
    for (const KeyRow& row : kRows) {
        for (int i = 0; row.plain[i] != '\0'; ++i)
            if (row.plain[i] == c || row.shifted[i] == c)
                return static_cast<uchar>(row.firstScan + i);
    }
    return 0;
}

inline ushort charKey(char c) {
    return static_cast<ushort>((scanOf(c) << 8) | static_cast<uchar>(c));
}

inline bool isCapital(char c) {
    return c >= 'A' && c <= 'Z';
}

// The Ctrl+letter code: the letter's scan code and its control character.
inline ushort controlKey(char capital) {
    return static_cast<ushort>((scanOf(capital) << 8) | (capital - 'A' + 1));
}

// Alt with a digit, '-' or '=': the codes past the function keys; 0 for other characters.
inline ushort altDigitKey(char c) {
    if (c >= '1' && c <= '9') return static_cast<ushort>((0x78 + (c - '1')) << 8);
    if (c == '0') return 0x8100;
    if (c == '-') return 0x8200;
    if (c == '=') return 0x8300;
    return 0;
}

inline int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The key a name without modifiers stands for, and which kind it is.
enum class Kind { special, character, control, codePage };
struct Base {
    Kind kind;
    ushort code;
    char ch;  // the character, the control letter or 0
};

inline std::optional<Base> parseBase(std::string_view s) {
    for (const Special& k : kSpecials)
        if (s == k.name) return Base{Kind::special, k.code, 0};
    if (s.size() == 1 && scanOf(s[0]) != 0) return Base{Kind::character, charKey(s[0]), s[0]};
    if (s.size() == 2 && s[0] == '^' && isCapital(s[1]))
        return Base{Kind::control, controlKey(s[1]), s[1]};
    if (s.size() == 8 && s.substr(0, 6) == "cp437:") {
        const int hi = hexDigit(s[6]), lo = hexDigit(s[7]);
        if (hi >= 8 && lo >= 0) return Base{Kind::codePage, static_cast<ushort>(hi * 16 + lo), 0};
    }
    return std::nullopt;
}

struct Modifier {
    std::string_view prefix;
    ushort bit;
};

inline constexpr Modifier kModifiers[] = {
    {"Ctrl+", kbCtrlShift}, {"Alt+", kbAltShift}, {"Shift+", kbLeftShift}};

}  // namespace detail

// The key a name stands for; nullopt for anything that is not a name.
inline std::optional<NamedKey> parseKey(std::string_view name) {
    using namespace detail;
    ushort state = 0;
    for (const Modifier& m : kModifiers) {
        if (name.size() > m.prefix.size() && name.substr(0, m.prefix.size()) == m.prefix) {
            state |= m.bit;
            name.remove_prefix(m.prefix.size());
        }
    }
    const std::optional<Base> base = parseBase(name);
    if (!base) return std::nullopt;
    const bool ctrl = (state & kbCtrlShift) != 0, alt = (state & kbAltShift) != 0;
    const bool letter = base->kind == Kind::character && base->ch >= 'a' && base->ch <= 'z';
    if ((ctrl || alt) && letter) return std::nullopt;  // capitals only
    ushort code = base->code;
    if (base->kind == Kind::special) {
        if (code == kbTab && (state & kbLeftShift) != 0) code = kbShiftTab;
        if (code == kbLeft && ctrl) code = kbCtrlLeft;
        if (code == kbRight && ctrl) code = kbCtrlRight;
    } else if (base->kind == Kind::character) {
        if (ctrl && isCapital(base->ch)) {
            code = controlKey(base->ch);
        } else if (alt && isCapital(base->ch)) {
            code = kAltLetters[base->ch - 'A'];
        } else if (alt && altDigitKey(base->ch) != 0) {
            code = altDigitKey(base->ch);
        }
    }
    return NamedKey{code, state};
}

// The key of a name that a test spells; an unknown name is a mistake in the test.
inline NamedKey namedKey(std::string_view name) {
    const std::optional<NamedKey> k = parseKey(name);
    if (!k) throw std::invalid_argument("no key is named '" + std::string(name) + "'");
    return *k;
}

inline ushort keyCode(std::string_view name) {
    return namedKey(name).code;
}

inline std::string keyName(ushort code, ushort state) {
    using namespace detail;
    std::string prefix;
    ushort known = 0;
    for (const Modifier& m : kModifiers) {
        if ((state & m.bit) != 0) prefix += m.prefix;
        known |= m.bit;
    }
    if ((state & ~known) == 0) {
        // Each base a key could have, in the order that makes capitals win over control
        // characters; the first whose name reads back as this key is its name.
        const auto fits = [&](const std::string& base) {
            return parseKey(prefix + base) == NamedKey{code, state};
        };
        for (const Special& k : kSpecials)
            if (fits(k.name)) return prefix + k.name;
        for (int c = '!'; c <= '~'; ++c)
            if (fits(std::string(1, static_cast<char>(c)))) return prefix + static_cast<char>(c);
        for (char c = 'A'; c <= 'Z'; ++c)
            if (fits(std::string("^") + c)) return prefix + "^" + c;
        if (code >= 0x80 && code <= 0xFF) {
            char b[16];
            std::snprintf(b, sizeof b, "cp437:%02X", code);
            if (fits(b)) return prefix + b;
        }
    }
    char b[32];
    if (state == 0)
        std::snprintf(b, sizeof b, "K:%04X", code);
    else
        std::snprintf(b, sizeof b, "K:%04X/%X", code, state);
    return b;
}

}  // namespace key_names

}  // namespace valdemo
