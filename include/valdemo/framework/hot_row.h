// The row layout of "~hot~" labels that the menu bar and the status line share. Each label takes
// a slot: a blank, its text (tildes not counted), a blank; the highlight of an open menu entry or
// a held status item fills the slot. The slots follow one another without a gap.
#pragma once

#include <valdemo/export.h>
#include <valdemo/framework/drawbuf.h>

namespace valdemo {

struct VALDEMO_API THotSlot {
    int start = 0;   // column of the leading blank
    int length = 0;  // of the text
    int textX() const { return start + 1; }
    int width() const { return length + 2; }
    bool contains(int x) const { return x >= start && x < start + width(); }
    bool textContains(int x) const { return x >= textX() && x < textX() + length; }
};

class VALDEMO_API THotRow {
  public:
    // A row of `width` columns whose first slot starts at column `first`. A label is shown when
    // its text and `after` more columns lie on the row.
    THotRow(int width, int first, int after) : width_(width), next_(first), after_(after) {}

    // The slot of the next label of the row.
    THotSlot place(const char* label) {
        const THotSlot s{next_, cstrlen(label)};
        next_ = s.start + s.width();
        return s;
    }
    bool shown(const THotSlot& s) const { return s.textX() + s.length + after_ <= width_; }

  private:
    int width_;
    int next_;
    int after_;
};

}  // namespace valdemo
