// The screen driver interface: where the framework's back buffer goes and where events come from.
// Two drivers exist: the terminal driver (terminfo) and an in-memory one for tests.
#pragma once

#include <valdemo/export.h>
#include <valdemo/objects/types.h>
#include <valdemo/terminal/event.h>
#include <valdemo/terminal/geometry.h>

namespace valdemo {

// One character cell: a character in code page 437 and a PC colour attribute
// (background in the high nibble, foreground in the low nibble, bit 3 = bright foreground).
// In monochrome mode attributes follow the monochrome display adapter: 0x07 normal, 0x0F bold,
// 0x70 reverse, 0x01 underline (0x09 bold underline), 0x00 invisible; here reverse and underline
// also combine (0x71 reverse underline, 0x79 with bold, 0x78 bold reverse).
struct VALDEMO_API TScreenCell {
    uchar ch = ' ';
    uchar attr = 0x07;
    friend bool operator==(const TScreenCell&, const TScreenCell&) = default;
};

// The shape of a visible cursor: the focused input line inserts what is typed (a bar where the
// terminal can change the shape) or overwrites the character under the cursor (a block).
enum class TCursorShape : uchar { insert, overwrite };

// How a driver shows the attributes, which decides the set views choose them from.
enum class ColourMode : uchar {
    monochrome,  // the monochrome set: bold, underline, reverse, invisible
    eight,       // 8 colours: a bright foreground shows in bold, a background loses its bright bit
    sixteen,     // every colour its own: the terminal's 16, or fixed RGB where it has more
};

class VALDEMO_API TScreenDriver {
  public:
    // No screen is taken to have more columns or rows than this.
    static constexpr int maxSide = 1024;

    virtual ~TScreenDriver() = default;

    // Columns (x) and rows (y) of the screen now.
    virtual TPoint size() const = 0;
    // The attribute set in use (monochrome under NO_COLOR or without colours).
    virtual ColourMode colourMode() const = 0;
    bool monochrome() const { return colourMode() == ColourMode::monochrome; }
    // Shows a whole frame: `cells` holds size.x * size.y cells, row by row; the cursor is shown at
    // `cursor`, in the given shape, when cursorVisible. Only what changed since the last flush is
    // sent to the terminal.
    virtual void flush(const TScreenCell* cells, TPoint size, TPoint cursor, bool cursorVisible,
                       TCursorShape shape) = 0;
    // Blocks until the next event: a key (evKeyDown), a mouse event, or an evBroadcast with
    // cmScreenChanged when the screen was resized or must be drawn again in full (after a resume).
    // Returns false when input has ended for good (terminal gone, or a test script finished); the
    // application then closes every modal view with cmCancel and leaves its loop with cmQuit.
    virtual bool waitEvent(TEvent& event) = 0;
    // True when waitEvent would return at once with an event already read: the rest of a burst
    // of input that came in one read (a paste, a flood of mouse reports). The application handles
    // such events before it draws again, so a burst costs one frame, not one per event.
    virtual bool eventReady() const { return false; }
};

// The driver the application runs on. Set it before the application object is built.
VALDEMO_API TScreenDriver* screenDriver();
VALDEMO_API void setScreenDriver(TScreenDriver* driver);

}  // namespace valdemo
