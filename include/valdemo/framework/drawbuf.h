// A row of cells that a view fills before writing it to the screen with writeLine/writeBuf.
#pragma once

#include <valdemo/export.h>
#include <valdemo/objects/types.h>
#include <valdemo/terminal/screen.h>

namespace valdemo {

class VALDEMO_API TDrawBuffer {
  public:
    // A row of the widest screen; everything written past it is dropped.
    static constexpr int maxWidth = TScreenDriver::maxSide;

    // Every cell blank: ' ' in 0x07, as a default TScreenCell.
    TDrawBuffer();

    // `count` copies of c in attr from column indent (c == 0 keeps the characters, attr == 0 keeps
    // the attributes).
    void moveChar(int indent, uchar c, uchar attr, int count);
    // The characters of str from column indent, at most maxCount of them; attr == 0 keeps the
    // attributes. Returns the number of cells written.
    int moveStr(int indent, const char* str, uchar attr, int maxCount = maxWidth);
    // A "~hot~" string: characters between tildes get the high byte of attrs, the others the low
    // byte; the tildes are not shown. Returns the number of cells written.
    int moveCStr(int indent, const char* str, ushort attrs, int maxCount = maxWidth);
    // Copies cells from another buffer.
    void moveBuf(int indent, const TScreenCell* src, int count);
    void putAttribute(int indent, uchar attr);
    void putChar(int indent, uchar c);

    const TScreenCell* data() const { return cells_; }
    TScreenCell& operator[](int i) {
        return cells_[i < 0 ? 0 : (i >= maxWidth ? maxWidth - 1 : i)];
    }

  private:
    // A union member is not initialised cell by cell; the constructor fills it in one copy
    // (every view's draw makes a buffer, so this is on the path of every redraw).
    union {
        TScreenCell cells_[maxWidth];
    };
};

// Length of a "~hot~" string without its tildes.
VALDEMO_API int cstrlen(const char* s);
// The hot character of a "~hot~" string (upper case), or 0 when it has none.
VALDEMO_API char hotKey(const char* s);

}  // namespace valdemo
