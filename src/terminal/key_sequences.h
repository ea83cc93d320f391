// What the parts of a terminal's key sequences mean, for the key decoder: single bytes, Alt plus a
// byte, xterm's modifier parameter, the numbers of "Esc [ n ~", the final letters of the cursor
// and function keys, the parameters of a CSI sequence, the fields of the keyboard protocol's
// "Esc [ code ; mods u" and the buttons of a mouse report. Pure tables with no state; the
// decoder's state machine is in key_decoder.cpp.
#pragma once

#include <array>
#include <string_view>

#include <valdemo/export.h>
#include <valdemo/terminal/event.h>

namespace valdemo {

constexpr uchar kEsc = 0x1B;
// The most numbers a CSI sequence carries that the decoder reads.
constexpr int kMaxParams = 4;
// A parameter is at most this: longer numbers are cut to it, so it names nothing exactly.
constexpr int kMaxParamValue = 9999;

// The key of a single byte outside any sequence; 0 for bytes that are no key.
VALDEMO_API ushort plainKey(uchar b);
// Alt plus a byte below 0x80 as a PC keyboard reports it.
VALDEMO_API ushort altKey(uchar b);
// xterm's modifier parameter (1 + bits: 1 Shift, 2 Alt, 4 Ctrl, 8 Meta) as a shift state.
VALDEMO_API ushort modifierState(int m);
// Ctrl+Left and Ctrl+Right have key codes of their own.
VALDEMO_API ushort withCtrl(ushort code, ushort state);
// F1 to F10 by their number from 0; 0 outside that range.
VALDEMO_API ushort functionKey(int index);
// The key of "Esc [ n ~" (VT220, rxvt and the Linux console).
VALDEMO_API ushort tildeKey(int n);
// The key of a letter that ends "Esc [ ..." or "Esc O ..." (cursor keys, Home, End, F1-F4).
VALDEMO_API ushort letterKey(uchar f);
// rxvt's lower-case cursor letters (Shift after "Esc [", Ctrl after "Esc O").
VALDEMO_API ushort rxvtArrow(uchar f);
// Parses the parameter bytes "n;n;..." (digits and ';' only, at most kMaxParams numbers, an
// empty one is 0). False for anything else.
VALDEMO_API bool parseParams(std::string_view text, std::array<int, kMaxParams>& out, int& count);
// The fields of the keyboard protocol's "Esc [ code[:alternates] [; mods[:event] [; text]] u":
// the key's code point, its modifier parameter (1 + bits) and its event type (1 press, 2 repeat,
// 3 release), each 1 when absent; sub-fields after the first and the text field are skipped.
// False for anything but digits, ':' and ';' in that shape.
struct VALDEMO_API TProtocolKey {
    int code = 0;
    int mods = 1;
    int event = 1;
};
VALDEMO_API bool parseProtocolKey(std::string_view text, TProtocolKey& out);
// The protocol's modifier bits (1 + bits: 1 Shift, 2 Alt, 4 Ctrl, 8 Super, 16 Hyper, 32 Meta,
// 64 Caps Lock, 128 Num Lock) as a shift state; Meta counts as Alt, the locks are ignored.
// `foreign` is set when Super or Hyper is held, which a PC keyboard does not have.
VALDEMO_API ushort protocolModifierState(int m, bool& foreign);
// The key of one of the protocol's own keypad code points (57399 to 57426); 0 for any other.
VALDEMO_API ushort protocolKeypadKey(int code);
// The control byte Ctrl plus `c` sends on a legacy terminal (Ctrl+A is 0x01, Ctrl+[ is Esc,
// Ctrl+? is DEL); -1 when Ctrl does not change the character.
VALDEMO_API int controlByte(int c);
// The shift state of a mouse report's button number (4 Shift, 8 Alt, 16 Ctrl).
VALDEMO_API ushort mouseState(int button);
// The button of the low two bits of a mouse report's button number; 0 for none (a release in
// the X10 form).
VALDEMO_API uchar buttonBit(int low);

}  // namespace valdemo
