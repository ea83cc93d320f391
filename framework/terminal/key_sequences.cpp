/*
 * Translates already isolated pieces of a key sequence into key codes, shift bits and button bits.
 * Unrecognised input gives 0, or false from parseParams, so the caller can tell it from a key. The
 * number parsed as a modifier goes through modifierState, whose result withCtrl then combines with
 * a code from a lookup such as letterKey.
 */
#include "framework/terminal/key_sequences.h"

#include <algorithm>
#include <array>

namespace {

// Large enough for the numbers tested here, and small enough that one more decimal step (at most
// 99999) cannot overflow an int.
constexpr int kMaxParamValue = 9999;

constexpr ushort kFunctionKeys[10] = {kbF1, kbF2, kbF3, kbF4, kbF5, kbF6, kbF7, kbF8, kbF9, kbF10};

}  // namespace

ushort plainKey(uchar b) {
    if (b == 0x00 || (b >= 0x1C && b <= 0x1F) || b == kEsc) return 0;
    return keyCodeForChar(b);  // Ctrl letters, Backspace (0x08, 0x7F), Tab, Enter, printables
}

ushort altKey(uchar b) {
    if (ushort code = getAltCode(static_cast<char>(b)); code != 0) return code;
    // The key number sits in the high byte with no character below it: '1' gives 0x7800, '9' gives
    // 0x8000, and '0' follows '9' as on the keyboard row.
    if (b >= '1' && b <= '9') return static_cast<ushort>((0x78 + (b - '1')) << 8);
    if (b == '0') return 0x8100;
    if (b == '-') return 0x8200;
    if (b == '=') return 0x8300;
    return plainKey(b);
}

ushort modifierState(int m) {
    // A missing parameter parses as 0 and means no modifier, like 1. For example 6 leaves bits 5,
    // Shift and Ctrl.
    if (m < 2) return 0;
    const int bits = m - 1;
    ushort state = 0;
    if (bits & 1) state |= kbLeftShift;
    if (bits & (2 | 8)) state |= kbAltShift;
    if (bits & 4) state |= kbCtrlShift;
    return state;
}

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
    // The numbering skips 16: 15 is F5 and 17 is F6 (index 17 - 17 + 5).
    if (n >= 11 && n <= 15) return kFunctionKeys[n - 11];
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

ushort rxvtArrow(uchar f) {
    return f >= 'a' && f <= 'd' ? letterKey(static_cast<uchar>(f - 'a' + 'A')) : 0;
}

bool parseParams(std::string_view text, std::array<int, kMaxParams>& out, int& count) {
    out.fill(0);
    count = 0;
    if (text.empty()) return true;
    // Non-empty text holds one number more than it has semicolons, so ";5" gives 0 and 5.
    count = 1;
    for (char c : text) {
        if (c == ';') {
            if (count == kMaxParams) return false;
            ++count;
        } else if (c >= '0' && c <= '9') {
            int& v = out[count - 1];
            // Clamped at every digit, so an overlong number saturates instead of failing.
            v = std::min(v * 10 + (c - '0'), kMaxParamValue);
        } else {
            return false;
        }
    }
    return true;
}

ushort mouseState(int button) {
    ushort state = 0;
    if (button & 4) state |= kbLeftShift;
    if (button & 8) state |= kbAltShift;
    if (button & 16) state |= kbCtrlShift;
    return state;
}

uchar buttonBit(int low) {
    // The caller masks the button number first; shift bits left in would end in the default case.
    switch (low) {
        case 0:
            return mbLeftButton;
        case 1:
            return mbMiddleButton;
        case 2:
            return mbRightButton;
        default:
            return 0;
    }
}
