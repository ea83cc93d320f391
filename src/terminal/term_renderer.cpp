#include <valdemo/terminal/term_renderer.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include <valdemo/terminal/cp437.h>

namespace valdemo {

namespace {

// Longest run of one-column moves (or of rewritten cells) worth comparing with a parameterised
// move: a parameterised move is never longer than this.
constexpr int kMaxRepeat = 16;

std::string repeated(const std::string& s, int n) {
    std::string r;
    r.reserve(s.size() * static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) r += s;
    return r;
}

// Keeps `s` in `best` when it is the first candidate or shorter; empty candidates are missing
// capabilities.
void consider(std::string&& s, std::string& best, bool& found) {
    if (s.empty()) return;
    if (!found || s.size() < best.size()) {
        best = std::move(s);
        found = true;
    }
}

bool sameLook(const TTermStyle& a, const TTermStyle& b) {
    return a.fg == b.fg && a.bg == b.bg && a.bold == b.bold && a.reverse == b.reverse &&
           a.underline == b.underline;
}

}  // namespace

void TTermRenderer::invalidate() {
    full_ = true;
    cleared_ = false;
    cursorKnown_ = false;
    wrapPending_ = false;
    styleKnown_ = false;
    cursorShown_ = -1;
    shape_ = -1;
    alternate_ = -1;
}

void TTermRenderer::screenCleared() {
    if (!full_) return;
    cleared_ = true;
    cursorKnown_ = true;
    wrapPending_ = false;
    cursorX_ = cursorY_ = 0;
}

std::string TTermRenderer::resetSequence() const {
    std::string s = caps_.normal;
    if (alternateUsed_ && !normalEndsAlternate_) s += caps_.altCharsetOff;
    s += caps_.showCursor;
    if (shapeMode_ == ShapeMode::shapes) s += caps_.cursorShapeReset;
    return s;
}

bool TTermRenderer::filledWithForeground(TScreenCell cell) const {
    return glyphs_[cell.ch].fill == Fill::foreground && solidShown_[cell.attr];
}

const TTermRenderer::Glyph& TTermRenderer::cellGlyph(TScreenCell cell) const {
    static constexpr Glyph kSpace{{' '}, 1, false, Fill::none};
    const Glyph& g = glyphs_[cell.ch];
    return g.fill == Fill::background || filledWithForeground(cell) ? kSpace : g;
}

const TTermStyle& TTermRenderer::cellStyle(TScreenCell cell) const {
    return filledWithForeground(cell) ? solid_[cell.attr] : styles_[cell.attr];
}

bool TTermRenderer::inAlternateSet(TScreenCell cell) const {
    return cellGlyph(cell).alternate && !cellStyle(cell).blank;
}

void TTermRenderer::setCharset(bool alternate, std::string& out) {
    if (!alternateUsed_) return;
    const int want = alternate ? 1 : 0;
    if (alternate_ == want) return;
    out += alternate ? caps_.altCharsetOn : caps_.altCharsetOff;
    alternate_ = want;
}

void TTermRenderer::showCursor(TCursorShape shape, std::string& out) {
    const bool block = shape == TCursorShape::overwrite;
    switch (shapeMode_) {
        case ShapeMode::shapes:
            if (shape_ != static_cast<int>(shape)) {
                out += expandCapability(caps_, caps_.cursorShape, block ? 2 : 6);
                shape_ = static_cast<int>(shape);
            }
            break;
        case ShapeMode::veryVisible:
            // cvvis does not always show a hidden cursor (screen's only changes the shape), and
            // cnorm turns it off again.
            if (block) {
                if (cursorShown_ == 2) return;
                if (cursorShown_ != 1) out += caps_.showCursor;
                out += caps_.veryVisibleCursor;
                cursorShown_ = 2;
                return;
            }
            break;
        case ShapeMode::none:
            break;
    }
    if (cursorShown_ != 1) out += caps_.showCursor;
    cursorShown_ = 1;
}

int TTermRenderer::glyphLength(TScreenCell cell) const {
    return cellStyle(cell).blank ? 1 : cellGlyph(cell).length;
}

void TTermRenderer::appendGlyph(TScreenCell cell, std::string& out) const {
    const Glyph& g = cellGlyph(cell);
    if (cellStyle(cell).blank)
        out += ' ';
    else
        out.append(g.bytes, g.length);
}

void TTermRenderer::setStyle(const TTermStyle& s, std::string& out) {
    if (styleKnown_ && sameLook(style_, s)) return;
    if (!styleKnown_ || (style_.bold && !s.bold) || (style_.reverse && !s.reverse) ||
        (style_.underline && !s.underline) || (style_.fg >= 0 && s.fg < 0) ||
        (style_.bg >= 0 && s.bg < 0)) {
        // Only the normal rendition turns attributes off; it also drops the colours, and perhaps
        // the alternate character set.
        out += caps_.normal;
        style_ = TTermStyle();
        styleKnown_ = true;
        alternate_ = normalEndsAlternate_ ? 0 : -1;
    }
    if (s.bold && !style_.bold) out += caps_.bold;
    if (s.reverse && !style_.reverse) out += caps_.reverse;
    if (s.underline && !style_.underline) out += caps_.underline;
    if (s.fg >= 0 && s.fg != style_.fg) out += caps_.foreground[s.fg];
    if (s.bg >= 0 && s.bg != style_.bg) out += caps_.background[s.bg];
    style_ = s;
    style_.blank = false;
}

bool TTermRenderer::horizontalMove(int from, int to, std::string& move) const {
    move.clear();
    if (from == to) return true;
    bool found = false;
    const int n = std::abs(to - from);
    const bool back = to < from;
    const std::string& one = back ? caps_.left1 : caps_.right1;
    if (!one.empty() && n <= kMaxRepeat) consider(repeated(one, n), move, found);
    consider(expandCapability(caps_, back ? caps_.left : caps_.right, n), move, found);
    consider(expandCapability(caps_, caps_.toColumn, to), move, found);
    if (back && !caps_.carriageReturn.empty()) {
        if (to == 0) {
            consider(std::string(caps_.carriageReturn), move, found);
        } else {
            if (!caps_.right1.empty() && to <= kMaxRepeat)
                consider(caps_.carriageReturn + repeated(caps_.right1, to), move, found);
            const std::string right = expandCapability(caps_, caps_.right, to);
            if (!right.empty()) consider(caps_.carriageReturn + right, move, found);
        }
    }
    return found;
}

bool TTermRenderer::verticalMove(int from, int to, std::string& move) const {
    move.clear();
    if (from == to) return true;
    bool found = false;
    const int n = std::abs(to - from);
    const bool up = to < from;
    const std::string& one = up ? caps_.up1 : caps_.down1;
    if (!one.empty() && n <= kMaxRepeat) consider(repeated(one, n), move, found);
    consider(expandCapability(caps_, up ? caps_.up : caps_.down, n), move, found);
    consider(expandCapability(caps_, caps_.toRow, to), move, found);
    return found;
}

void TTermRenderer::moveSequence(int x, int y, std::string& move, bool printing) const {
    move = expandCapability(caps_, caps_.moveTo, y, x);
    if (!cursorKnown_) return;
    int fromX = cursorX_;
    std::string start;
    if (wrapPending_) {
        // Waiting at the margin: the next character goes to the start of the next row, and a
        // carriage return is the only relative move that every such terminal takes alike.
        if (printing && x == 0 && y == cursorY_ + 1) {
            move.clear();
            return;
        }
        if (caps_.carriageReturn.empty()) return;
        start = caps_.carriageReturn;
        fromX = 0;
    }
    std::string vertical, horizontal;
    if (verticalMove(cursorY_, y, vertical) && horizontalMove(fromX, x, horizontal) &&
        (move.empty() || start.size() + vertical.size() + horizontal.size() < move.size()))
        move = start + vertical + horizontal;
}

void TTermRenderer::moveCursor(int x, int y, std::string& out, bool printing) {
    if (cursorKnown_ && !wrapPending_ && cursorX_ == x && cursorY_ == y) return;
    std::string move;
    moveSequence(x, y, move, printing);
    out += move;
    cursorKnown_ = true;
    wrapPending_ = false;
    cursorX_ = x;
    cursorY_ = y;
}

void TTermRenderer::afterLastColumn(int y) {
    // Without automatic margins the cursor stays in the last column; with them it goes to the
    // next row's start, at once or (xenl) with the next character.
    if (!caps_.autoMargins) {
        cursorX_ = screen_.x - 1;
    } else if (caps_.eatNewline) {
        wrapPending_ = true;
        cursorX_ = screen_.x - 1;
    } else {
        cursorX_ = 0;
        cursorY_ = y + 1;
    }
}

void TTermRenderer::writeCell(int x, int y, TScreenCell cell, std::string& out) {
    const TTermStyle& style = cellStyle(cell);
    const bool lastColumn = x == screen_.x - 1;
    if (lastColumn && y == screen_.y - 1 && caps_.autoMargins) {
        // The bottom-right cell: a wrap there would scroll the screen. Turn the margins off
        // around it, or rely on the delayed wrap; without either it is not sent.
        const bool switchMargins = !caps_.marginsOff.empty() && !caps_.marginsOn.empty();
        if (!switchMargins && !caps_.eatNewline) return;
        moveCursor(x, y, out, true);
        setStyle(style, out);
        setCharset(inAlternateSet(cell), out);
        if (switchMargins) out += caps_.marginsOff;
        appendGlyph(cell, out);
        if (switchMargins) out += caps_.marginsOn;
        cursorKnown_ = false;
        return;
    }
    moveCursor(x, y, out, true);
    setStyle(style, out);
    setCharset(inAlternateSet(cell), out);
    appendGlyph(cell, out);
    if (lastColumn)
        afterLastColumn(y);
    else
        ++cursorX_;
}

bool TTermRenderer::erasable(TScreenCell cell) const {
    // An erased cell is a blank in the current background colour (with bce; else in the
    // default one) without any other attribute, so reverse and underline blanks are sent.
    const TTermStyle& style = cellStyle(cell);
    const Glyph& g = cellGlyph(cell);
    const bool blank = style.blank || (!g.alternate && g.length == 1 && g.bytes[0] == ' ');
    return blank && !style.reverse && !style.underline && (caps_.eraseInColour || style.bg < 0);
}

int TTermRenderer::writeRun(int x, int y, TScreenCell cell, int changed, int equal,
                            std::string& out) {
    // `changed` cells from x on must be sent; they and the rest of the `equal` ones are `cell`.
    const bool toEnd = x + equal == screen_.x;
    const bool corner = caps_.autoMargins && y == screen_.y - 1 && x + changed == screen_.x;
    const TTermStyle& style = cellStyle(cell);
    if (erasable(cell) && (changed > 1 || corner)) {
        // An erase leaves the cursor where it is: count the move that takes it past the run
        // (or to the next row) against writing.
        std::string erase, after;
        if (toEnd) {
            erase = caps_.clearToEnd;
            if (y + 1 < screen_.y) {
                std::string move;
                if (verticalMove(y, y + 1, move) && horizontalMove(x, 0, after)) after += move;
            }
        } else {
            erase = expandCapability(caps_, caps_.eraseChars, changed);
            horizontalMove(x, x + changed, after);
        }
        if (erase.empty() && toEnd) erase = expandCapability(caps_, caps_.eraseChars, changed);
        std::size_t written = static_cast<std::size_t>(changed);
        const std::string rep = expandCapability(caps_, caps_.repeatChar, ' ', changed);
        if (!rep.empty()) written = std::min(written, rep.size());
        if (!erase.empty() && (corner || erase.size() + after.size() < written)) {
            moveCursor(x, y, out);
            setStyle(style, out);
            out += erase;
            return toEnd && erase == caps_.clearToEnd ? equal : changed;
        }
    }
    // The corner cell goes on its own, so that the run cannot scroll the screen.
    const int n = corner && changed > 1 ? changed - 1 : changed;
    std::string rep;
    if (n > 1 && glyphLength(cell) == 1 && !style.blank)
        rep = expandCapability(caps_, caps_.repeatChar,
                               static_cast<unsigned char>(cellGlyph(cell).bytes[0]), n);
    if (rep.empty() || rep.size() >= static_cast<std::size_t>(n)) {
        for (int i = 0; i < n; ++i) writeCell(x + i, y, cell, out);
        return n;
    }
    moveCursor(x, y, out, true);
    setStyle(style, out);
    setCharset(inAlternateSet(cell), out);
    out += rep;
    if (x + n == screen_.x) {
        cursorX_ = x + n - 1;
        afterLastColumn(y);
    } else {
        cursorX_ = x + n;
    }
    return n;
}

void TTermRenderer::startFullFrame(const TScreenCell* cells, TPoint frame, TPoint screen,
                                   std::string& out) {
    last_.assign(cells,
                 cells + static_cast<std::size_t>(frame.x) * static_cast<std::size_t>(frame.y));
    lastFrame_ = frame;
    lastScreen_ = screen;
    full_ = false;
    // enacs first: it may choose the sets that the normal rendition then shifts between.
    if (alternateUsed_) out += caps_.altCharsetEnable;
    if (!cleared_) {
        out += caps_.normal;
        out += caps_.clearScreen;
        cursorKnown_ = !caps_.clearScreen.empty();
        wrapPending_ = false;
        cursorX_ = cursorY_ = 0;
    }
    cleared_ = false;
    style_ = TTermStyle();
    styleKnown_ = true;
    alternate_ = normalEndsAlternate_ ? 0 : -1;
}

int TTermRenderer::rowsBeforeBlankEnd(const TScreenCell* cells, TPoint frame, int rows,
                                      int cols) const {
    // A full frame whose last rows are all one erasable blank: one erase below does them.
    const std::size_t width = static_cast<std::size_t>(frame.x);
    if (caps_.clearBelow.empty() || cols != screen_.x || rows != screen_.y ||
        !erasable(cells[static_cast<std::size_t>(rows - 1) * width]))
        return rows;
    const TScreenCell blank = cells[static_cast<std::size_t>(rows - 1) * width];
    int y = rows;
    while (y > 0) {
        const TScreenCell* row = cells + static_cast<std::size_t>(y - 1) * width;
        if (!std::all_of(row, row + cols, [&](TScreenCell c) { return c == blank; })) break;
        --y;
    }
    return y < rows - 1 ? y : rows;
}

void TTermRenderer::catchUp(const TScreenCell* row, int x, int y, std::string& out) {
    // A short run of unchanged cells in the current rendition and character set just before
    // cell x: sending them again may be cheaper than moving over them. They are left of x, so
    // never in the last column.
    if (!cursorKnown_ || wrapPending_ || !styleKnown_ || (alternateUsed_ && alternate_ < 0) ||
        cursorY_ != y || cursorX_ >= x || x - cursorX_ > kMaxRepeat)
        return;
    int bytes = 0;
    for (int g = cursorX_; g < x; ++g) {
        if (!sameLook(cellStyle(row[g]), style_) ||
            (alternateUsed_ && inAlternateSet(row[g]) != (alternate_ == 1)))
            return;
        bytes += glyphLength(row[g]);
    }
    std::string move;
    moveSequence(x, y, move);
    if (static_cast<std::size_t>(bytes) > move.size()) return;
    for (int g = cursorX_; g < x; ++g) appendGlyph(row[g], out);
    cursorX_ = x;
}

void TTermRenderer::renderRow(const TScreenCell* row, TScreenCell* old, int y, int cols, bool full,
                              std::string& out) {
    // Most rows are unchanged after a keystroke: one comparison of the row skips them.
    static_assert(std::has_unique_object_representations_v<TScreenCell>);
    if (!full && std::memcmp(row, old, static_cast<std::size_t>(cols) * sizeof(TScreenCell)) == 0)
        return;
    for (int x = 0; x < cols;) {
        if (!full && row[x] == old[x]) {
            ++x;
            continue;
        }
        catchUp(row, x, y, out);
        // The run of cells like this one, and how many of them changed up to its last changed
        // cell.
        int equal = 1;
        while (x + equal < cols && row[x + equal] == row[x]) ++equal;
        int changed = equal;
        if (!full)
            while (changed > 1 && row[x + changed - 1] == old[x + changed - 1]) --changed;
        const int sent = writeRun(x, y, row[x], changed, equal, out);
        std::copy(row + x, row + x + sent, old + x);
        x += sent;
    }
}

void TTermRenderer::placeCursor(const TScreenCell* cells, TPoint frame, TPoint cursor, bool visible,
                                TCursorShape shape, std::string& out) {
    const int rows = std::min(frame.y, screen_.y);
    const int cols = std::min(frame.x, screen_.x);
    if (!visible || cursor.x < 0 || cursor.y < 0 || cursor.x >= cols || cursor.y >= rows) {
        if (cursorShown_ != 0) out += caps_.hideCursor;
        cursorShown_ = 0;
        return;
    }
    // The next key is most likely echoed under the cursor: its rendition and character set are
    // sent now, with this frame, so that the echo is only the character.
    const TScreenCell under =
        cells[static_cast<std::size_t>(cursor.y) * static_cast<std::size_t>(frame.x) +
              static_cast<std::size_t>(cursor.x)];
    setStyle(cellStyle(under), out);
    setCharset(inAlternateSet(under), out);
    moveCursor(cursor.x, cursor.y, out);
    showCursor(shape, out);
}

void TTermRenderer::render(const TScreenCell* cells, TPoint frame, TPoint screen, TPoint cursor,
                           bool cursorVisible, TCursorShape shape, std::string& out) {
    if (cells == nullptr || frame.x <= 0 || frame.y <= 0 || screen.x <= 0 || screen.y <= 0) return;
    const std::size_t width = static_cast<std::size_t>(frame.x);
    const bool full = full_ || frame != lastFrame_ || screen != lastScreen_;
    screen_ = screen;
    if (full) startFullFrame(cells, frame, screen, out);
    const int rows = std::min(frame.y, screen.y);
    const int cols = std::min(frame.x, screen.x);
    const int rowsSent = full ? rowsBeforeBlankEnd(cells, frame, rows, cols) : rows;
    for (int y = 0; y < rowsSent; ++y)
        renderRow(cells + static_cast<std::size_t>(y) * width,
                  last_.data() + static_cast<std::size_t>(y) * width, y, cols, full, out);
    if (rowsSent < rows) {
        moveCursor(0, rowsSent, out);
        setStyle(cellStyle(cells[static_cast<std::size_t>(rowsSent) * width]), out);
        out += caps_.clearBelow;  // last_ holds the whole frame already
    }
    placeCursor(cells, frame, cursor, cursorVisible, shape, out);
}

}  // namespace valdemo
