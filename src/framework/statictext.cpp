/*
 * Shows fixed text, broken into rows at blanks and line feeds, with paragraphs centred on request.
 * wrap does the breaking and hands each row to a callback, and draw uses it to paint the rows that
 * fit.
 */
#include <valdemo/framework/statictext.h>

#include <algorithm>
#include <cstring>

#include <valdemo/objects/strutil.h>

namespace valdemo {

TStaticText::TStaticText(const TRect& bounds, const char* aText)
    : TView(bounds), text(newStr(aText)) {}

TStaticText::~TStaticText() {
    delete[] text;
}

const char* TStaticText::getText() const {
    return text != nullptr ? text : "";
}

TPalette TStaticText::getPalette() const {
    static constexpr ColorRole roles[] = {ColorRole::staticText};
    return TPalette{roles, 1};
}

// Returns the number of rows, so it can also measure text. A row is a pointer and a length into s,
// without a terminator. An \x03 at the start of a paragraph centres all its rows; a final line
// feed adds no empty row.
int TStaticText::wrap(const char* s, int width,
                      const std::function<void(const char*, int, bool)>& row) {
    if (s == nullptr || width <= 0) return 0;
    int rows = 0;
    const char* p = s;
    while (*p != '\0') {
        bool centred = false;
        if (*p == '\x03') {
            centred = true;
            ++p;
        }
        const char* end = std::strchr(p, '\n');
        if (end == nullptr) end = p + std::strlen(p);
        if (p == end) {
            row(p, 0, centred);
            ++rows;
        }
        while (p < end) {
            const int len = static_cast<int>(end - p);
            int take = len;
            int skip = len;
            if (len > width) {
                // Break at the last blank that keeps the row within the width.
                int brk = -1;
                // The search starts at p[width], since a blank just past the row may end it.
                // "hello world" at width 8 finds the blank at 5 and gives "hello" and "world"; a
                // longer word without blanks is cut at the width.
                for (int i = width; i > 0; --i) {
                    if (p[i] == ' ') {
                        brk = i;
                        break;
                    }
                }
                take = skip = brk > 0 ? brk : width;
            }
            row(p, take, centred);
            ++rows;
            p += skip;
            while (p < end && *p == ' ' && take != len) ++p;
        }
        p = *end == '\n' ? end + 1 : end;
    }
    return rows;
}

void TStaticText::draw() {
    const uchar color = static_cast<uchar>(getColor(1));
    TDrawBuffer blank;
    blank.moveChar(0, ' ', color, size.x);
    writeLine(0, 0, size.x, size.y, blank);
    int y = 0;
    wrap(getText(), size.x, [&](const char* start, int length, bool centred) {
        if (y < size.y) {
            // Trailing blanks do not count when a row is centred.
            int shown = length;
            while (centred && shown > 0 && start[shown - 1] == ' ') --shown;
            // Three characters in 20 columns start at column 8.
            const int x = centred ? std::max((size.x - shown) / 2, 0) : 0;
            TDrawBuffer b;
            b.moveChar(0, ' ', color, size.x);
            for (int i = 0; i < shown && x + i < size.x; ++i)
                b.putChar(x + i, static_cast<uchar>(start[i]));
            writeBuf(0, y, size.x, 1, b);
        }
        ++y;
    });
}

}  // namespace valdemo
