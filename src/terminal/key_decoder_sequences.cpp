// The decoder's second half: what a complete escape sequence means. CSI sequences (cursor and
// function keys with their modifiers, SGR mouse reports, the keyboard protocol's key forms and
// the terminal's replies), SS3 keys and X10 mouse reports become events here; the byte-level
// state machine that collects them is in key_decoder.cpp.
#include <algorithm>
#include <array>

#include <valdemo/terminal/cp437.h>
#include <valdemo/terminal/key_decoder.h>
#include "terminal/key_sequences.h"

namespace valdemo {

void TKeyDecoder::finishCsi(const std::string& seq, uchar f, std::string_view body) {
    std::array<int, kMaxParams> p{};
    int count = 0;
    if (!body.empty() && body[0] == '<') {
        // SGR mouse: "Esc [ < b ; x ; y M" (press or motion) or "... m" (release).
        if ((f != 'M' && f != 'm') || !parseParams(body.substr(1), p, count) || count != 3) return;
        const int b = p[0];
        if (b & (64 | 128)) return;  // wheel and extra buttons
        mouse(b & 3, p[1] - 1, p[2] - 1, f == 'M', (b & 32) != 0, mouseState(b));
        return;
    }
    if (!body.empty() && body[0] == '?') {
        finishReply(f, body.substr(1));
        return;
    }
    if (f == 'u') {
        protocolKey(body);
        return;
    }
    if (!parseParams(body, p, count)) return;  // private or unknown forms

    if (f == 'M' && count == 0) {
        // X10 mouse: three raw bytes follow.
        seq_ = seq;
        state_ = State::x10Mouse;
        return;
    }
    if (f == '~' || f == '$' || f == '^' || f == '@') {
        if (count < 1) return;
        const ushort code = tildeKey(p[0]);
        if (code == 0) return;
        ushort state = modifierState(count >= 2 ? p[1] : 0);
        if (f == '$') state |= kbLeftShift;
        if (f == '^') state |= kbCtrlShift;
        if (f == '@') state |= kbCtrlShift | kbLeftShift;
        key(withCtrl(code, state), state);
        return;
    }
    if (f == 'Z') {
        key(kbShiftTab, kbLeftShift);
        return;
    }
    if (ushort code = rxvtArrow(f); code != 0 && count == 0) {
        key(code, kbLeftShift);
        return;
    }
    if (ushort code = letterKey(f); code != 0) {
        // Plain, or "1;m" with a modifier.
        if (count > 2 || (count == 2 && p[0] > 1)) return;
        const ushort state = modifierState(count == 2 ? p[1] : 0);
        key(withCtrl(code, state), state);
    }
}

void TKeyDecoder::finishReply(uchar f, std::string_view body) {
    if (body.find_first_not_of("0123456789;") != std::string_view::npos) return;
    // The device attributes come after every other answer: what has not answered by then
    // never will.
    if (f == 'c' && cursorStyleReply_ == CursorStyleReply::unknown)
        cursorStyleReply_ = CursorStyleReply::unanswered;
    if (keyboardProtocol_ != KeyboardProtocol::unknown) return;
    if (f == 'u')
        keyboardProtocol_ = KeyboardProtocol::supported;
    else if (f == 'c')
        keyboardProtocol_ = KeyboardProtocol::unsupported;  // the sentinel came first
}

void TKeyDecoder::protocolKey(std::string_view body) {
    TProtocolKey k;
    if (!parseProtocolKey(body, k) || k.event == 3) return;  // malformed, or a key let go
    bool foreign = false;
    const ushort state = protocolModifierState(k.mods, foreign);
    if (foreign) return;
    const int c = k.code;
    switch (c) {
        case kEsc:
            key(kbEsc, state);
            return;
        case '\r':
            key(kbEnter, state);
            return;
        case '\t':
            key(state & kbLeftShift ? kbShiftTab : kbTab, state);
            return;
        case 0x08:
        case 0x7F:
            key(kbBack, state);
            return;
        default:
            break;
    }
    if (ushort code = protocolKeypadKey(c); code != 0) {
        key(withCtrl(code, state), state);
        return;
    }
    if (c >= 0x20 && c < 0x7F) {
        // What the same keys send on a legacy terminal: Ctrl makes the control byte, Alt its
        // Alt code, Shift the capital (the protocol names a letter key by its small letter).
        uchar b = static_cast<uchar>(c);
        if ((state & kbCtrlShift) && controlByte(c) >= 0) b = static_cast<uchar>(controlByte(c));
        if ((state & kbLeftShift) && b >= 'a' && b <= 'z') b = static_cast<uchar>(b - 'a' + 'A');
        const ushort code = b == kEsc ? kbEsc : (state & kbAltShift) ? altKey(b) : plainKey(b);
        if (code != 0) key(code, state);
        return;
    }
    // Other characters by their code point; the protocol's private-use keys (F13 and up, media
    // and modifier keys) have no PC code, and a number the parameter parse cut short names no
    // character.
    if (c >= 0xA0 && c < kMaxParamValue && !(c >= 0xE000 && c <= 0xF8FF) &&
        !(c >= 0xD800 && c <= 0xDFFF))
        character(static_cast<char32_t>(c), state);
}

void TKeyDecoder::finishSs3(uchar f, std::string_view body) {
    std::array<int, kMaxParams> p{};
    int count = 0;
    if (!parseParams(body, p, count)) return;
    // Some terminals put a modifier before the letter ("Esc O 5 A", "Esc O 1 ; 5 A").
    const ushort state = modifierState(count > 0 ? p[count - 1] : 0);
    if (ushort code = letterKey(f); code != 0) {
        key(withCtrl(code, state), state);
        return;
    }
    if (count != 0) return;
    if (ushort code = rxvtArrow(f); code != 0) {
        key(withCtrl(code, kbCtrlShift), kbCtrlShift);
        return;
    }
    // The keypad in application mode.
    static constexpr std::string_view kKeypad = "*+,-./0123456789";  // 'j' to 'y'
    if (f == 'M') {
        key(kbEnter);
    } else if (f == 'X') {
        key(keyCodeForChar('='));
    } else if (f >= 'j' && f <= 'y') {
        key(keyCodeForChar(static_cast<uchar>(kKeypad[f - 'j'])));
    }
}

void TKeyDecoder::finishX10() {
    const uchar cb = static_cast<uchar>(seq_[3]) - 32;
    const int x = static_cast<uchar>(seq_[4]) - 33;
    const int y = static_cast<uchar>(seq_[5]) - 33;
    abortSequence();
    if (cb & (64 | 128)) return;
    const ushort state = mouseState(cb);
    const int low = cb & 3;
    const bool motion = (cb & 32) != 0;
    // X10 reports a release as button 3 without saying which button went up.
    if (low == 3 && !motion)
        mouse(3, x, y, false, false, state);
    else
        mouse(low, x, y, true, motion, state);
}

}  // namespace valdemo
