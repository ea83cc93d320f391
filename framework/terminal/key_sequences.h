// What the parts of a terminal's key sequences mean, for the key decoder: single bytes, Alt plus a
// byte, xterm's modifier parameter, the numbers of "Esc [ n ~", the final letters of the cursor
// and function keys, the parameters of a CSI sequence and the buttons of a mouse report. Pure
// tables with no state; the decoder's state machine is in key_decoder.cpp.
#pragma once

#include <array>
#include <string_view>

#include "framework/terminal/event.h"

constexpr uchar kEsc = 0x1B;
// The most numbers a CSI sequence carries that the decoder reads.
constexpr int kMaxParams = 4;

// The key of a single byte outside any sequence; 0 for bytes that are no key.
ushort plainKey(uchar b);
// Alt plus a byte below 0x80 as a PC keyboard reports it.
ushort altKey(uchar b);
// xterm's modifier parameter (1 + bits: 1 Shift, 2 Alt, 4 Ctrl, 8 Meta) as a shift state.
ushort modifierState(int m);
// Ctrl+Left and Ctrl+Right have key codes of their own.
ushort withCtrl(ushort code, ushort state);
// F1 to F10 by their number from 0; 0 outside that range.
ushort functionKey(int index);
// The key of "Esc [ n ~" (VT220, rxvt and the Linux console).
ushort tildeKey(int n);
// The key of a letter that ends "Esc [ ..." or "Esc O ..." (cursor keys, Home, End, F1-F4).
ushort letterKey(uchar f);
// rxvt's lower-case cursor letters (Shift after "Esc [", Ctrl after "Esc O").
ushort rxvtArrow(uchar f);
// Parses the parameter bytes "n;n;..." (digits and ';' only, at most kMaxParams numbers, an
// empty one is 0). False for anything else.
bool parseParams(std::string_view text, std::array<int, kMaxParams>& out, int& count);
// The shift state of a mouse report's button number (4 Shift, 8 Alt, 16 Ctrl).
ushort mouseState(int button);
// The button of the low two bits of a mouse report's button number; 0 for none (a release in
// the X10 form).
uchar buttonBit(int low);
