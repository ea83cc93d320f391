#include "framework/terminal/term_renderer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "framework/terminal/cp437.h"

namespace {

// Longest run of one-column moves (or of rewritten cells) worth comparing with a parameterised
// move: a parameterised move is never longer than this.
constexpr int kMaxRepeat = 16;

// A parameterised capability with one or two parameters, or "" when it is missing or cannot be
// expanded.
std::string expand(const TTermCaps& caps, const std::string& cap, int p1, int p2 = 0) {
    if (cap.empty() || caps.expander == nullptr) return {};
    return caps.expander->expand(cap, p1, p2);
}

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

// PC colour number (0-7) to curses colour.
constexpr std::int8_t kPcToCurses[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The VGA colours in curses numbering, and their nearest entries of the 256-colour palette
// (cube levels 00 5f 87 af d7 ff, grey ramp 08 to ee in steps of 10).
constexpr std::uint32_t kVgaRgb[16] = {
    0x000000, 0xAA0000, 0x00AA00, 0xAA5500, 0x0000AA, 0xAA00AA, 0x00AAAA, 0xAAAAAA,
    0x555555, 0xFF5555, 0x55FF55, 0xFFFF55, 0x5555FF, 0xFF55FF, 0x55FFFF, 0xFFFFFF,
};
constexpr int kVga256[16] = {16,  124, 34, 130, 19, 127, 37, 248,
                             240, 203, 83, 227, 63, 207, 87, 231};

// The ISO 8613-6 colour sequence, for terminals that announce direct colour only through
// COLORTERM, and for colours below 8 that a direct-colour terminfo entry takes as palette
// numbers.
std::string rgbSequence(int layer, std::uint32_t rgb) {
    return "\x1b[" + std::to_string(layer) + ";2;" + std::to_string((rgb >> 16) & 0xFF) + ";" +
           std::to_string((rgb >> 8) & 0xFF) + ";" + std::to_string(rgb & 0xFF) + "m";
}

}  // namespace

TTermRenderer::TTermRenderer() {
    for (int b = 0; b < 256; ++b) {
        glyphs_[b].bytes[0] = cp437ToAscii(static_cast<std::uint8_t>(b));
        glyphs_[b].length = 1;
        glyphs_[b].alternate = false;
    }
    setup(TTermCaps(), 0);
}

TTermStyle TTermRenderer::styleOf(std::uint8_t attr, int colours) {
    TTermStyle s;
    const int fg = attr & 0x0F;
    const int bg = (attr >> 4) & 0x0F;
    if (colours <= 0) {
        // Monochrome display adapter attributes, with reverse and underline combined.
        if (attr == 0x00) {
            s.blank = true;
            return s;
        }
        s.reverse = (bg & 7) != 0;
        s.underline = (fg & 7) == 1;
        s.bold = (fg & 8) != 0;
        return s;
    }
    s.fg = kPcToCurses[fg & 7];
    s.bg = kPcToCurses[bg & 7];
    if (colours >= 16) {
        if (fg & 8) s.fg = static_cast<std::int8_t>(s.fg + 8);
        if (bg & 8) s.bg = static_cast<std::int8_t>(s.bg + 8);
    } else {
        s.bold = (fg & 8) != 0;
    }
    return s;
}

std::uint32_t TTermRenderer::rgbOf(int n) {
    return kVgaRgb[n & 15];
}

int TTermRenderer::index256Of(int n) {
    return kVga256[n & 15];
}

void TTermRenderer::setup(const TTermCaps& caps, int colours) {
    caps_ = caps;
    // With more than 16 colours the 16 colour numbers are sent as fixed colours.
    for (int c = 0; c < 16; ++c) {
        std::string fg, bg;
        if (colours >= kDirectColours) {
            const std::uint32_t rgb = rgbOf(c);
            if (caps_.directRgb && rgb >= 8) {
                fg = expand(caps_, caps_.setForeground, static_cast<int>(rgb));
                bg = expand(caps_, caps_.setBackground, static_cast<int>(rgb));
            }
            if (fg.empty() || bg.empty()) {
                fg = rgbSequence(38, rgb);
                bg = rgbSequence(48, rgb);
            }
        } else if (colours >= 256) {
            fg = expand(caps_, caps_.setForeground, index256Of(c));
            bg = expand(caps_, caps_.setBackground, index256Of(c));
        }
        if (!fg.empty() && !bg.empty()) {
            caps_.foreground[c] = fg;
            caps_.background[c] = bg;
        }
    }
    for (std::string* s : {&caps_.clearScreen,
                           &caps_.normal,
                           &caps_.bold,
                           &caps_.reverse,
                           &caps_.underline,
                           &caps_.hideCursor,
                           &caps_.showCursor,
                           &caps_.veryVisibleCursor,
                           &caps_.cursorShapeReset,
                           &caps_.altCharsetOn,
                           &caps_.altCharsetOff,
                           &caps_.altCharsetEnable,
                           &caps_.carriageReturn,
                           &caps_.left1,
                           &caps_.right1,
                           &caps_.up1,
                           &caps_.down1,
                           &caps_.marginsOff,
                           &caps_.marginsOn,
                           &caps_.clearToEnd,
                           &caps_.clearBelow})
        *s = withoutPadding(*s);
    for (int c = 0; c < 16; ++c) {
        caps_.foreground[c] = withoutPadding(caps_.foreground[c]);
        caps_.background[c] = withoutPadding(caps_.background[c]);
    }
    // A line feed as the one-row move down might come out as a new line (output translation).
    if (caps_.down1 == "\n") caps_.down1.clear();
    colours_ = colours >= 16 ? 16 : colours >= 8 ? 8 : 0;
    // A shape the terminal cannot put back is not set; cvvis is the only other way to a block,
    // and cnorm undoes it.
    if (!caps_.cursorShape.empty() && !caps_.cursorShapeReset.empty())
        shapeMode_ = ShapeMode::shapes;
    else if (!caps_.veryVisibleCursor.empty() && !caps_.showCursor.empty() &&
             caps_.veryVisibleCursor != caps_.showCursor)
        shapeMode_ = ShapeMode::veryVisible;
    else
        shapeMode_ = ShapeMode::none;
    normalEndsAlternate_ =
        !caps_.altCharsetOff.empty() && caps_.normal.find(caps_.altCharsetOff) != std::string::npos;
    // Glyphs of an earlier terminal's alternate set mean nothing now.
    for (int b = 0; b < 256; ++b) {
        if (!glyphs_[b].alternate) continue;
        glyphs_[b].bytes[0] = cp437ToAscii(static_cast<std::uint8_t>(b));
        glyphs_[b].length = 1;
        glyphs_[b].alternate = false;
    }
    alternateUsed_ = false;
    // What the terminal cannot show is left out, so that the tracked rendition is the shown
    // one; attributes that only the normal rendition turns off need that capability.
    const bool canReset = !caps_.normal.empty();
    for (int a = 0; a < 256; ++a) {
        TTermStyle s = styleOf(static_cast<std::uint8_t>(a), colours_);
        if (s.fg >= 0 && caps_.foreground[s.fg].empty()) s.fg = -1;
        if (s.bg >= 0 && caps_.background[s.bg].empty()) s.bg = -1;
        s.bold = s.bold && canReset && !caps_.bold.empty();
        s.reverse = s.reverse && canReset && !caps_.reverse.empty();
        s.underline = s.underline && canReset && !caps_.underline.empty();
        styles_[a] = s;
    }
    invalidate();
}

void TTermRenderer::setGlyph(std::uint8_t ch, std::string_view bytes) {
    if (bytes.empty() || bytes.size() > sizeof glyphs_[ch].bytes) return;
    // A control character would move the terminal's cursor behind our back.
    for (char c : bytes)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return;
    std::memcpy(glyphs_[ch].bytes, bytes.data(), bytes.size());
    glyphs_[ch].length = static_cast<std::uint8_t>(bytes.size());
    glyphs_[ch].alternate = false;
}

void TTermRenderer::setAlternateGlyphs(std::string_view acsc) {
    if (caps_.altCharsetOn.empty() || caps_.altCharsetOff.empty()) return;
    // The byte that shows each graphics name in the alternate set; 0 where acsc has none.
    // Control characters (C0 and C1) would act instead of showing.
    unsigned char shown[128] = {};
    for (std::size_t i = 0; i + 1 < acsc.size(); i += 2) {
        const auto name = static_cast<unsigned char>(acsc[i]);
        const auto byte = static_cast<unsigned char>(acsc[i + 1]);
        if (name < 0x80 && ((byte >= 0x20 && byte < 0x7F) || byte >= 0xA0)) shown[name] = byte;
    }
    for (int b = 0; b < 256; ++b) {
        for (const char* n = cp437ToAcs(static_cast<std::uint8_t>(b)); *n != '\0'; ++n) {
            const unsigned char byte = shown[static_cast<unsigned char>(*n)];
            if (byte == 0) continue;
            glyphs_[b].bytes[0] = static_cast<char>(byte);
            glyphs_[b].length = 1;
            glyphs_[b].alternate = true;
            alternateUsed_ = true;
            break;
        }
    }
    invalidate();
}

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
    if (alternateUsed_) s += caps_.altCharsetOff;
    s += caps_.showCursor;
    if (shapeMode_ == ShapeMode::shapes) s += caps_.cursorShapeReset;
    return s;
}

bool TTermRenderer::inAlternateSet(TScreenCell cell) const {
    return glyphs_[cell.ch].alternate && !styles_[cell.attr].blank;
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
                out += expand(caps_, caps_.cursorShape, block ? 2 : 6);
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
    return styles_[cell.attr].blank ? 1 : glyphs_[cell.ch].length;
}

void TTermRenderer::appendGlyph(TScreenCell cell, std::string& out) const {
    if (styles_[cell.attr].blank)
        out += ' ';
    else
        out.append(glyphs_[cell.ch].bytes, glyphs_[cell.ch].length);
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
    consider(expand(caps_, back ? caps_.left : caps_.right, n), move, found);
    consider(expand(caps_, caps_.toColumn, to), move, found);
    if (back && !caps_.carriageReturn.empty()) {
        if (to == 0) {
            consider(std::string(caps_.carriageReturn), move, found);
        } else {
            if (!caps_.right1.empty() && to <= kMaxRepeat)
                consider(caps_.carriageReturn + repeated(caps_.right1, to), move, found);
            const std::string right = expand(caps_, caps_.right, to);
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
    consider(expand(caps_, up ? caps_.up : caps_.down, n), move, found);
    consider(expand(caps_, caps_.toRow, to), move, found);
    return found;
}

void TTermRenderer::moveSequence(int x, int y, std::string& move, bool printing) const {
    move = expand(caps_, caps_.moveTo, y, x);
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
    const TTermStyle& style = styles_[cell.attr];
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
    const TTermStyle& style = styles_[cell.attr];
    const Glyph& g = glyphs_[cell.ch];
    const bool blank = style.blank || (!g.alternate && g.length == 1 && g.bytes[0] == ' ');
    return blank && !style.reverse && !style.underline && (caps_.eraseInColour || style.bg < 0);
}

int TTermRenderer::writeRun(int x, int y, TScreenCell cell, int changed, int equal,
                            std::string& out) {
    // `changed` cells from x on must be sent; they and the rest of the `equal` ones are `cell`.
    const bool toEnd = x + equal == screen_.x;
    const bool corner = caps_.autoMargins && y == screen_.y - 1 && x + changed == screen_.x;
    const TTermStyle& style = styles_[cell.attr];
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
            erase = expand(caps_, caps_.eraseChars, changed);
            horizontalMove(x, x + changed, after);
        }
        if (erase.empty() && toEnd) erase = expand(caps_, caps_.eraseChars, changed);
        std::size_t written = static_cast<std::size_t>(changed);
        const std::string rep = expand(caps_, caps_.repeatChar, ' ', changed);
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
        rep = expand(caps_, caps_.repeatChar,
                     static_cast<unsigned char>(glyphs_[cell.ch].bytes[0]), n);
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

void TTermRenderer::render(const TScreenCell* cells, TPoint frame, TPoint screen, TPoint cursor,
                           bool cursorVisible, TCursorShape shape, std::string& out) {
    if (cells == nullptr || frame.x <= 0 || frame.y <= 0 || screen.x <= 0 || screen.y <= 0) return;
    const std::size_t width = static_cast<std::size_t>(frame.x);
    const bool full = full_ || frame != lastFrame_ || screen != lastScreen_;
    screen_ = screen;
    if (full) {
        last_.assign(cells, cells + width * static_cast<std::size_t>(frame.y));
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
    const int rows = std::min(frame.y, screen.y);
    const int cols = std::min(frame.x, screen.x);
    // A full frame whose last rows are all one erasable blank: one erase below does them.
    int rowsSent = rows;
    if (full && !caps_.clearBelow.empty() && cols == screen.x && rows == screen.y &&
        erasable(cells[static_cast<std::size_t>(rows - 1) * width])) {
        const TScreenCell blank = cells[static_cast<std::size_t>(rows - 1) * width];
        int y = rows;
        while (y > 0) {
            const TScreenCell* row = cells + static_cast<std::size_t>(y - 1) * width;
            if (!std::all_of(row, row + cols, [&](TScreenCell c) { return c == blank; })) break;
            --y;
        }
        if (y < rows - 1) rowsSent = y;
    }
    static_assert(std::has_unique_object_representations_v<TScreenCell>);
    for (int y = 0; y < rowsSent; ++y) {
        const TScreenCell* row = cells + static_cast<std::size_t>(y) * width;
        TScreenCell* old = last_.data() + static_cast<std::size_t>(y) * width;
        // Most rows are unchanged after a keystroke: one comparison of the row skips them.
        if (!full &&
            std::memcmp(row, old, static_cast<std::size_t>(cols) * sizeof(TScreenCell)) == 0)
            continue;
        for (int x = 0; x < cols;) {
            if (!full && row[x] == old[x]) {
                ++x;
                continue;
            }
            // A short run of unchanged cells in the current rendition and character set just
            // before this one: sending them again may be cheaper than moving over them. They
            // are left of this cell, so never in the last column.
            if (cursorKnown_ && !wrapPending_ && styleKnown_ &&
                (!alternateUsed_ || alternate_ >= 0) && cursorY_ == y && cursorX_ < x &&
                x - cursorX_ <= kMaxRepeat) {
                int bytes = 0;
                bool same = true;
                for (int g = cursorX_; g < x && same; ++g) {
                    same = sameLook(styles_[row[g].attr], style_) &&
                           (!alternateUsed_ || inAlternateSet(row[g]) == (alternate_ == 1));
                    bytes += glyphLength(row[g]);
                }
                std::string move;
                if (same) moveSequence(x, y, move);
                if (same && static_cast<std::size_t>(bytes) <= move.size()) {
                    for (int g = cursorX_; g < x; ++g) appendGlyph(row[g], out);
                    cursorX_ = x;
                }
            }
            // The run of cells like this one, and how many of them changed up to its last
            // changed cell.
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
    if (rowsSent < rows) {
        moveCursor(0, rowsSent, out);
        setStyle(styles_[cells[static_cast<std::size_t>(rowsSent) * width].attr], out);
        out += caps_.clearBelow;  // last_ holds the whole frame already
    }
    const bool show =
        cursorVisible && cursor.x >= 0 && cursor.y >= 0 && cursor.x < cols && cursor.y < rows;
    if (show) {
        moveCursor(cursor.x, cursor.y, out);
        showCursor(shape, out);
    } else {
        if (cursorShown_ != 0) out += caps_.hideCursor;
        cursorShown_ = 0;
    }
}
