// What a terminal can do, as the renderer needs it: its control strings (TTermCaps) and the
// expansion of the parameterised ones (TCapabilityExpander). The driver fills both from the
// terminal description; tests give made-up strings and a fake expander, so nothing here needs
// the terminal library.
#pragma once

#include <valdemo/export.h>

#include <string>
#include <string_view>

namespace valdemo {

// Expands a parameterised control string in terminfo syntax ("%p1%d" and so on).
class VALDEMO_API TCapabilityExpander {
  public:
    virtual ~TCapabilityExpander() = default;
    // `capability` with the parameters p1 and p2 filled in, without padding marks; "" when the
    // expansion fails.
    virtual std::string expand(const std::string& capability, int p1, int p2) const = 0;
};

struct VALDEMO_API TTermCaps {
    // Strings without parameters, as terminfo gives them (padding marks are dropped); empty when
    // the terminal lacks one.
    std::string clearScreen;                  // clear: also homes the cursor
    std::string normal;                       // sgr0
    std::string bold;                         // bold
    std::string reverse;                      // rev
    std::string underline;                    // smul
    std::string hideCursor;                   // civis
    std::string showCursor;                   // cnorm: also the normal shape
    std::string veryVisibleCursor;            // cvvis: the block when there is no cursorShape
    std::string cursorShapeReset;             // Se: the terminal's default shape
    std::string altCharsetOn, altCharsetOff;  // smacs, rmacs
    std::string altCharsetEnable;             // enacs: sent before every full frame
    std::string carriageReturn;               // cr
    std::string left1, right1, up1, down1;    // cub1, cuf1, cuu1, cud1
    std::string marginsOff, marginsOn;        // rmam, smam
    std::string clearToEnd;                   // el: erases from the cursor to the line's end
    std::string clearBelow;                   // ed: erases from the cursor to the screen's end
    // Strings with parameters, in terminfo syntax: cup (row, column), hpa, vpa, cub, cuf, cuu,
    // cud, rep (p1 a character, p2 how many times it is shown), ech (p1 cells erased from the
    // cursor on), and Ss (a DECSCUSR shape number: 2 steady block, 6 steady bar). They are expanded
    // by `expander`; without one they count as missing.
    std::string moveTo, toColumn, toRow, left, right, up, down;
    std::string repeatChar, eraseChars;
    std::string cursorShape;
    const TCapabilityExpander* expander = nullptr;  // not owned; outlives the renderer's use
    // The sequences for the foreground and background colours 0-15 (curses numbering: 1 red,
    // 4 blue), expanded; empty for a colour the terminal cannot set.
    std::string foreground[16], background[16];
    // setaf and setab in terminfo syntax, for the colours of 256-colour and direct-colour
    // terminals; directRgb (the RGB flag) says they take 0xRRGGBB values.
    std::string setForeground, setBackground;
    bool directRgb = false;
    bool autoMargins = false;    // am: writing the last column wraps
    bool eatNewline = false;     // xenl: the wrap waits for the next character
    bool eraseInColour = false;  // bce: erased cells take the current background colour
};

// The colour mode of a terminal that takes any RGB colour.
constexpr int kDirectColours = 1 << 24;

// A control string without terminfo's "$<n>" padding marks: terminals that need padding delays
// are long gone, and the delays would have to be sent as pad characters. Every string taken from
// the terminal description, expanded or not, passes through here.
VALDEMO_API std::string withoutPadding(std::string_view s);

// A parameterised capability with one or two parameters expanded by the table's expander, or ""
// when it is missing or there is no expander.
VALDEMO_API std::string expandCapability(const TTermCaps& caps, const std::string& cap, int p1,
                                         int p2 = 0);

}  // namespace valdemo
