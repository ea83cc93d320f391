// TTermRenderer: turns successive frames of screen cells into the bytes that take a terminal from
// the last frame to the next, from a table of terminal capabilities. It keeps what the terminal
// shows (the cells of the last frame, the cursor position, the current attributes, the cursor's
// visibility) and sends only what changed, as runs: a run of one character goes as the character
// and a repeat (rep) where that is shorter, a run of blanks as an erase (ech, el, ed) where erased
// cells take the blank's colour; without those capabilities every cell is sent. Cursor moves only
// where the cursor is not already in place (the cheapest of absolute, relative and rewriting the
// cells in between), attribute sequences only where the attributes change. Line drawing may come
// from the terminal's alternate character set, switched on and off like an attribute, only where
// the next glyph needs the other set. A block character that the terminal has no glyph for is a
// space in the colour of the half that decides it. The cursor's shape follows the input mode where
// the terminal can change it. A frame that shows the cursor ends in the rendition and character
// set of the cell under it, where the next key is most likely echoed; a frame never ends in a
// reset of the attributes. resetSequence() resets them, the character set and the cursor before
// the terminal is given back.
//
// The renderer knows nothing of the terminal device: the driver builds the capability table from
// terminfo, gives the expander of its parameterised strings, and writes the bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <valdemo/export.h>
#include <valdemo/terminal/geometry.h>
#include <valdemo/terminal/screen.h>
#include <valdemo/terminal/term_caps.h>

namespace valdemo {

// How a cell attribute is shown: colours in curses numbering (-1: none set) and attributes.
struct VALDEMO_API TTermStyle {
    std::int8_t fg = -1;
    std::int8_t bg = -1;
    bool bold = false;
    bool reverse = false;
    bool underline = false;
    bool blank = false;  // the character is not shown: a space is sent instead
    friend bool operator==(const TTermStyle&, const TTermStyle&) = default;
};

class VALDEMO_API TTermRenderer {
  public:
    TTermRenderer();

    // The meaning of a PC attribute with 16 (or more) or 8 colours, or with the monochrome
    // attributes (0): 16 colours give bright colours their own numbers (8-15); 8 colours show a
    // bright foreground in bold and ignore the background's bright bit. Without colours a
    // background (any but black) reverses, foreground 1 underlines, a bright one is bold.
    static TTermStyle styleOf(std::uint8_t attr, int colours);

    // What a terminal with 256 or direct colours is sent for colour n (curses numbering): the
    // classic VGA colours, so that the look does not depend on the user's palette, but for a
    // lighter dark grey (0x767676) that keeps 4.5:1 against black. Direct colour takes them as
    // they are, 0xRRGGBB; 256 colours take the nearest entry of the colour cube or the grey ramp
    // (16-255, which terminals leave at their standard values).
    static std::uint32_t rgbOf(int n);
    static int index256Of(int n);

    // Sets the capabilities and the colour mode (0, 8, 16, 256 or kDirectColours), and forgets
    // the terminal's state.
    void setup(const TTermCaps& caps, int colours);
    // The bytes sent for a CP437 character: at most 4 bytes of one character cell's width. An
    // empty or longer text keeps the ASCII look-alike set by default, but for the blocks: a
    // full, upper half or left half block without a glyph is a space in the cell's foreground
    // colour (that colour as the background, or the rendition reversed without colours), a
    // lower or right half block a space in its background. The upper (or left) half decides, so
    // a shadow of half blocks comes out in whole cells, a row lower. Without colours or reverse
    // '#' stands for the first three.
    void setGlyph(std::uint8_t ch, std::string_view bytes);
    // Takes from the alternate character set every CP437 character that `acsc` (terminfo's pairs
    // of a VT100 graphics name and the byte that shows it in that set) has a form of; a double
    // line the set lacks becomes the single one. Needs the set's on and off strings from setup;
    // characters the set lacks keep their glyphs.
    void setAlternateGlyphs(std::string_view acsc);

    // Replaces the strings that set the cursor's shape (a parameterised DECSCUSR-like string) and
    // put the terminal's own shape back, once the driver has learnt them from the terminal; the
    // next frame sets the shape again. Empty strings turn shapes off.
    void setCursorShapes(const std::string& shape, const std::string& reset);

    // Forgets what the terminal shows: the next frame starts with the normal rendition and a
    // cleared screen, and sends every cell.
    void invalidate();
    // Tells the renderer that the terminal's screen was just cleared by someone else, in the
    // normal rendition with the cursor at the top left, after invalidate(): the next frame
    // does not clear it again.
    void screenCleared();

    // Appends to `out` what takes a terminal of `screen` columns and rows from the last frame to
    // `cells` (frame.x * frame.y cells, row by row; the part outside the screen is not sent), then
    // the cursor: moved to `cursor` and shown in `shape` when cursorVisible and on the frame,
    // else hidden. A frame or screen of another size than the last one is sent in full.
    void render(const TScreenCell* cells, TPoint frame, TPoint screen, TPoint cursor,
                bool cursorVisible, TCursorShape shape, std::string& out);

    // What gives the terminal back whatever the renderer did: the normal rendition, the normal
    // character set (when the alternate one is in use), a visible cursor in the default shape.
    // Fixed once the capabilities and glyphs are set.
    std::string resetSequence() const;

  private:
    // How a block character without a glyph of its own is shown: as a space in the cell's
    // background or in its foreground colour.
    enum class Fill : std::uint8_t { none, background, foreground };
    struct Glyph {
        char bytes[4];
        std::uint8_t length;
        bool alternate;  // in the alternate character set
        Fill fill;       // the look-alike bytes stand in only where the fill cannot be shown
    };
    // How the terminal can show the cursor's shape.
    enum class ShapeMode { none, shapes, veryVisible };

    static Glyph lookAlikeOf(std::uint8_t ch);
    // What a cell is sent as: its glyph and its rendition. Every cell goes through these two.
    const Glyph& cellGlyph(TScreenCell cell) const;
    const TTermStyle& cellStyle(TScreenCell cell) const;
    bool filledWithForeground(TScreenCell cell) const;

    void writeCell(int x, int y, TScreenCell cell, std::string& out);
    int writeRun(int x, int y, TScreenCell cell, int changed, int equal, std::string& out);
    bool erasable(TScreenCell cell) const;
    void afterLastColumn(int y);
    void setStyle(const TTermStyle& style, std::string& out);
    void moveCursor(int x, int y, std::string& out, bool printing = false);
    void moveSequence(int x, int y, std::string& move, bool printing = false) const;
    bool horizontalMove(int from, int to, std::string& move) const;
    bool verticalMove(int from, int to, std::string& move) const;
    void appendGlyph(TScreenCell cell, std::string& out) const;
    int glyphLength(TScreenCell cell) const;
    bool inAlternateSet(TScreenCell cell) const;
    void setCharset(bool alternate, std::string& out);
    // The phases of render: a full frame's start (clear, known state), where the blank rows at
    // the bottom of a full frame begin, one row's changes, the cells re-sent instead of a move,
    // and the cursor.
    void startFullFrame(const TScreenCell* cells, TPoint frame, TPoint screen, std::string& out);
    int rowsBeforeBlankEnd(const TScreenCell* cells, TPoint frame, int rows, int cols) const;
    void renderRow(const TScreenCell* row, TScreenCell* old, int y, int cols, bool full,
                   std::string& out);
    void catchUp(const TScreenCell* row, int x, int y, std::string& out);
    void placeCursor(const TScreenCell* cells, TPoint frame, TPoint cursor, bool visible,
                     TCursorShape shape, std::string& out);
    void showCursor(TCursorShape shape, std::string& out);
    void chooseShapeMode();
    // The phases of setup: the 16 colours' strings for the colour mode, the padding marks taken
    // off every fixed string, and the rendition of each of the 256 attributes as this terminal
    // can show it.
    void setupColours(int colours);
    void stripPadding();
    void setupStyles();

    TTermCaps caps_;
    int colours_ = 0;
    ShapeMode shapeMode_ = ShapeMode::none;
    bool normalEndsAlternate_ = false;  // sgr0 holds rmacs
    bool alternateUsed_ = false;        // some glyph comes from the alternate set
    Glyph glyphs_[256];
    TTermStyle styles_[256];
    // A space in solid_[a] shows attribute a's foreground colour, where solidShown_[a].
    TTermStyle solid_[256];
    bool solidShown_[256] = {};

    std::vector<TScreenCell> last_;
    TPoint lastFrame_;
    TPoint lastScreen_;
    TPoint screen_;  // of the frame being sent
    bool full_ = true;
    bool cleared_ = false;  // the screen was cleared for the next full frame
    bool cursorKnown_ = false;
    // After the last column on a terminal with a delayed wrap: the cursor is at the margin of
    // row cursorY_, and the next character goes to the start of the next row.
    bool wrapPending_ = false;
    int cursorX_ = 0;
    int cursorY_ = 0;
    bool styleKnown_ = false;
    TTermStyle style_;
    int cursorShown_ = -1;  // -1 unknown, 0 hidden, 1 shown, 2 very visible
    int shape_ = -1;        // -1 unknown, else the TCursorShape last set
    int alternate_ = -1;    // -1 unknown, 0 normal set, 1 alternate set
};

}  // namespace valdemo
