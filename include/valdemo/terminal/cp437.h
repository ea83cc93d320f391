// Code page 437: the character set of the screen cells, and its mapping to Unicode and to plain
// ASCII look-alikes for terminals that cannot show anything else.
#pragma once

#include <string>
#include <string_view>

#include <valdemo/export.h>
#include <valdemo/objects/types.h>

namespace valdemo {

// The Unicode character a screen cell shows for a CP437 byte. 0x01-0x1F and 0x7F are the graphic
// symbols (faces, suits, arrows, house); 0x00 shows as a blank, so it maps to U+0020.
VALDEMO_API char32_t cp437ToUnicode(uchar ch);

// The CP437 byte for a Unicode character, or -1 when CP437 has no form of it. Control characters
// (U+0000-U+001F, U+007F-U+009F) have none. Besides the exact table a few look-alikes are
// accepted: Greek beta (ß), micro/mu (µ), ohm (Ω), n-ary sum (Σ), element-of (ε), phi symbol (φ).
VALDEMO_API int unicodeToCp437(char32_t ch);

// A printable ASCII character that looks like the CP437 byte: lines '-' '|' '+', blocks '#',
// shading ':', arrows '<' '>' '^' 'v', accented letters their base letter. Always 0x20-0x7E.
VALDEMO_API char cp437ToAscii(uchar ch);

// The characters of the VT100 alternate character set that can stand for the CP437 byte, best
// first, by their names in terminfo's acsc ('q' horizontal line, 'l' upper-left corner, 'a'
// checker board, ncurses' 'A'-'Y' for double lines...): a double line's own character, then the
// single line. "" when the set has nothing like it.
VALDEMO_API const char* cp437ToAcs(uchar ch);

// What a byte starting a UTF-8 sequence says: how many continuation bytes follow (0 when the byte
// starts none: ASCII, a continuation byte or an invalid lead), the bits it holds, and the range
// the first continuation byte must lie in so that the form is neither overlong, a surrogate nor
// past U+10FFFF (later continuation bytes lie in 0x80-0xBF).
struct Utf8Lead {
    int need = 0;
    char32_t value = 0;
    uchar lower = 0x80;
    uchar upper = 0xBF;
};
VALDEMO_API Utf8Lead utf8Lead(uchar b);

// Appends the UTF-8 form of `ch` (U+FFFD for a surrogate or a value past U+10FFFF).
VALDEMO_API void appendUtf8(std::string& out, char32_t ch);

// The UTF-8 text of a string of CP437 bytes.
VALDEMO_API std::string cp437ToUtf8(std::string_view cp437);

}  // namespace valdemo
