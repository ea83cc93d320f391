/*
 * Interprets the parts of terminal key and mouse sequences, turning parameter text, final letters
 * and modifier numbers into key codes, shift states and button bits. TKeyDecoder collects the
 * bytes, calls these functions on the pieces and posts the events itself. Nothing here keeps state
 * between calls. A key code of 0 means that there is no such key, and the parsers return false for
 * malformed text, when their outputs may be partly filled.
 */
#include "terminal/key_sequences.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace valdemo {

namespace {

constexpr ushort kFunctionKeys[10] = {kbF1, kbF2, kbF3, kbF4, kbF5, kbF6, kbF7, kbF8, kbF9, kbF10};

}  // namespace

ushort plainKey(uchar b) {
    // Esc gets no code here because the decoder must first learn whether a sequence follows it.
    if (b == 0x00 || (b >= 0x1C && b <= 0x1F) || b == kEsc) return 0;
    return keyCodeForChar(b);  // Ctrl letters, Backspace (0x08, 0x7F), Tab, Enter, printables
}

// A byte with no Alt code of its own falls back to its plain code, so Alt then shows only in the
// state the caller passes along.
ushort altKey(uchar b) {
    if (ushort code = getAltCode(static_cast<char>(b)); code != 0) return code;
    // '3' gives 0x78 + 2, so 0x7A00, with a zero low byte because no character is typed. '9' ends
    // at 0x8000, and the next three codes carry on from there.
    if (b >= '1' && b <= '9') return static_cast<ushort>((0x78 + (b - '1')) << 8);
    if (b == '0') return 0x8100;
    if (b == '-') return 0x8200;
    if (b == '=') return 0x8300;
    return plainKey(b);
}

// The parameter is one more than a set of bits: 6 means bits 5, Shift and Ctrl. An absent
// parameter arrives as 0 and, like 1, means no modifier.
ushort modifierState(int m) {
    if (m < 2) return 0;
    const int bits = m - 1;
    ushort state = 0;
    if (bits & 1) state |= kbLeftShift;
    if (bits & (2 | 8)) state |= kbAltShift;
    if (bits & 4) state |= kbCtrlShift;
    return state;
}

// Only Left and Right have separate Ctrl codes here; other keys keep theirs and show Ctrl in the
// state alone.
ushort withCtrl(ushort code, ushort state) {
    if (state & kbCtrlShift) {
        if (code == kbLeft) return kbCtrlLeft;
        if (code == kbRight) return kbCtrlRight;
    }
    return code;
}

ushort functionKey(int index) {
    return index >= 0 && index < 10 ? kFunctionKeys[index] : 0;
}

ushort tildeKey(int n) {
    switch (n) {
        case 1:
        case 7:
            return kbHome;
        case 2:
            return kbIns;
        case 3:
            return kbDel;
        case 4:
        case 8:
            return kbEnd;
        case 5:
            return kbPgUp;
        case 6:
            return kbPgDn;
        default:
            break;
    }
    if (n >= 11 && n <= 15) return kFunctionKeys[n - 11];
    // The numbering skips 16, so 17 maps to index 5, which is F6.
    if (n >= 17 && n <= 21) return kFunctionKeys[n - 17 + 5];
    return 0;
}

ushort letterKey(uchar f) {
    switch (f) {
        case 'A':
            return kbUp;
        case 'B':
            return kbDown;
        case 'C':
            return kbRight;
        case 'D':
            return kbLeft;
        case 'H':
            return kbHome;
        case 'F':
            return kbEnd;
        case 'P':
            return kbF1;
        case 'Q':
            return kbF2;
        case 'R':
            return kbF3;
        case 'S':
            return kbF4;
        default:
            return 0;
    }
}

// Folds 'a' to 'd' onto the plain arrows; the caller adds Shift for CSI and Ctrl for SS3.
ushort rxvtArrow(uchar f) {
    return f >= 'a' && f <= 'd' ? letterKey(static_cast<uchar>(f - 'a' + 'A')) : 0;
}

// Empty text gives a count of 0, but a separator always implies a number on both sides: "5;" gives
// a count of 2 with values 5 and 0.
bool parseParams(std::string_view text, std::array<int, kMaxParams>& out, int& count) {
    out.fill(0);
    count = 0;
    if (text.empty()) return true;
    count = 1;
    for (char c : text) {
        if (c == ';') {
            // Refuses the whole list instead of dropping the surplus, and keeps the index into out
            // within bounds.
            if (count == kMaxParams) return false;
            ++count;
        } else if (c >= '0' && c <= '9') {
            int& v = out[count - 1];
            // Clamping at each digit keeps a long run of digits from overflowing the int.
            v = std::min(v * 10 + (c - '0'), kMaxParamValue);
        } else {
            return false;
        }
    }
    return true;
}

namespace {

// A number of at most five digits (kMaxParamValue * 10 + 9 bounds longer ones); empty is `empty`.
bool parseNumber(std::string_view text, int empty, int& out) {
    out = text.empty() ? empty : 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        out = std::min(out * 10 + (c - '0'), kMaxParamValue * 10 + 9);
    }
    return true;
}

// Splits `text` at the first `sep`: `head` before it, `text` after it (empty when none).
std::string_view cut(std::string_view& text, char sep, bool& more) {
    const std::size_t at = text.find(sep);
    // Tells "5" from "5:", which both leave the remaining text empty.
    more = at != std::string_view::npos;
    const std::string_view head = text.substr(0, at);
    text = more ? text.substr(at + 1) : std::string_view();
    return head;
}

}  // namespace

// Reads a key code with alternates, then modifiers with an event type, then text. "97;5:3" gives
// code 97, mods 5 and event 3.
bool parseProtocolKey(std::string_view text, TProtocolKey& out) {
    out = TProtocolKey{};
    bool more = false;
    std::string_view key = cut(text, ';', more);
    bool hasMods = more;
    std::string_view mods = cut(text, ';', more);
    // The text field: code points separated by ':'.
    if (text.find_first_not_of("0123456789:") != std::string_view::npos) return false;
    // The key: its code, then up to two alternates (shifted and base layout keys).
    bool sub = false;
    // The default of -1 makes a missing key code fail the sign test.
    if (!parseNumber(cut(key, ':', sub), -1, out.code) || out.code < 0) return false;
    for (int i = 0; sub && i < 2; ++i) {
        int alternate = 0;
        if (!parseNumber(cut(key, ':', sub), 0, alternate)) return false;
    }
    // Still true after two alternates means there is yet another subfield, so the text is
    // malformed.
    if (sub) return false;
    if (!hasMods) return true;
    if (!parseNumber(cut(mods, ':', sub), 1, out.mods)) return false;
    // The first sub says an event type follows; cut then overwrites it, so the last one catches a
    // surplus subfield.
    if (sub && (!parseNumber(cut(mods, ':', sub), 1, out.event) || sub)) return false;
    return true;
}

// The bits differ from those in modifierState: 8 and 16 set foreign, which makes protocolKey drop
// the key, and 32 counts as Alt. Higher bits are ignored, so 65 gives no state.
ushort protocolModifierState(int m, bool& foreign) {
    foreign = false;
    if (m < 2) return 0;
    const int bits = m - 1;
    foreign = (bits & (8 | 16)) != 0;
    ushort state = 0;
    if (bits & 1) state |= kbLeftShift;
    if (bits & (2 | 32)) state |= kbAltShift;
    if (bits & 4) state |= kbCtrlShift;
    return state;
}

ushort protocolKeypadKey(int code) {
    // KP_0 to KP_9, then KP_DECIMAL, DIVIDE, MULTIPLY, SUBTRACT, ADD, ENTER, EQUAL, SEPARATOR,
    // LEFT, RIGHT, UP, DOWN, PAGE_UP, PAGE_DOWN, HOME, END, INSERT, DELETE.
    constexpr int kFirst = 57399;
    static constexpr ushort kEditing[] = {kbLeft, kbRight, kbUp,  kbDown, kbPgUp,
                                          kbPgDn, kbHome,  kbEnd, kbIns,  kbDel};
    static constexpr std::string_view kText = "0123456789./*-+\r=,";
    if (code < kFirst) return 0;
    const auto i = static_cast<std::size_t>(code - kFirst);
    if (i < kText.size()) return keyCodeForChar(static_cast<uchar>(kText[i]));
    // kText holds 18 characters, so code 57417 has index 18 and yields kEditing[0], kbLeft.
    if (i - kText.size() < std::size(kEditing)) return kEditing[i - kText.size()];
    return 0;
}

// '[' gives 0x5B - 0x40 = 0x1B, the Esc byte. The result -1 means no control form, since 0 is a
// valid answer for '@' and space.
int controlByte(int c) {
    if (c >= 'a' && c <= 'z') return c - 'a' + 1;
    if (c >= '@' && c <= '_') return c - '@';
    if (c == '?') return 0x7F;
    if (c == ' ') return 0;
    return -1;
}

// Takes the raw button number of a report: 20 is 16 + 4, Ctrl and Shift with the left button.
ushort mouseState(int button) {
    ushort state = 0;
    if (button & 4) state |= kbLeftShift;
    if (button & 8) state |= kbAltShift;
    if (button & 16) state |= kbCtrlShift;
    return state;
}

uchar buttonBit(int low) {
    switch (low) {
        case 0:
            return mbLeftButton;
        case 1:
            return mbMiddleButton;
        case 2:
            return mbRightButton;
        default:
            // For 3 the result is no button, which mouse() takes on a release or motion as all
            // buttons being up.
            return 0;
    }
}

}  // namespace valdemo
