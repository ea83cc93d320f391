// The renderer's tables: what it sends for each attribute (the colour modes, the fixed VGA
// colours of 256-colour and direct-colour terminals, monochrome) and for each character (UTF-8,
// ASCII look-alikes, the terminal's graphics set). Sending frames is in term_renderer.cpp.
#include <algorithm>
#include <cstring>

#include <valdemo/terminal/cp437.h>
#include <valdemo/terminal/term_renderer.h>

namespace valdemo {

namespace {

// PC colour number (0-7) to curses colour.
constexpr std::int8_t kPcToCurses[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The VGA colours in curses numbering, and their nearest entries of the 256-colour palette
// (cube levels 00 5f 87 af d7 ff, grey ramp 08 to ee in steps of 10). Dark grey is lifted from
// 555555 to 767676, the grey ramp's first entry with 4.5:1 against black: it is the colour of
// text under a shadow, which stays dimmer than grey.
constexpr std::uint32_t kVgaRgb[16] = {
    0x000000, 0xAA0000, 0x00AA00, 0xAA5500, 0x0000AA, 0xAA00AA, 0x00AAAA, 0xAAAAAA,
    0x767676, 0xFF5555, 0x55FF55, 0xFFFF55, 0x5555FF, 0xFF55FF, 0x55FFFF, 0xFFFFFF,
};
constexpr int kVga256[16] = {16,  124, 34, 130, 19, 127, 37, 248,
                             243, 203, 83, 227, 63, 207, 87, 231};

// The ISO 8613-6 colour sequence, for terminals that announce direct colour only through
// COLORTERM, and for colours below 8 that a direct-colour terminfo entry takes as palette
// numbers.
std::string rgbSequence(int layer, std::uint32_t rgb) {
    return "\x1b[" + std::to_string(layer) + ";2;" + std::to_string((rgb >> 16) & 0xFF) + ";" +
           std::to_string((rgb >> 8) & 0xFF) + ";" + std::to_string(rgb & 0xFF) + "m";
}

}  // namespace

TTermRenderer::Glyph TTermRenderer::lookAlikeOf(std::uint8_t ch) {
    Glyph g{{cp437ToAscii(ch)}, 1, false, Fill::none};
    // The blocks: a cell cannot show half of itself in another colour, so the upper (or left)
    // half decides. A shadow drawn as a lower half block beside a face and upper half blocks
    // below it then lies one whole row lower, as without colours.
    switch (ch) {
        case 0xDB:  // full block
        case 0xDD:  // left half block
        case 0xDF:  // upper half block
            g.fill = Fill::foreground;
            break;
        case 0xDC:  // lower half block
        case 0xDE:  // right half block
            g.fill = Fill::background;
            break;
        default:
            break;
    }
    return g;
}

TTermRenderer::TTermRenderer() {
    for (int b = 0; b < 256; ++b) glyphs_[b] = lookAlikeOf(static_cast<std::uint8_t>(b));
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
    setupColours(colours);
    stripPadding();
    // A line feed as the one-row move down might come out as a new line (output translation).
    if (caps_.down1 == "\n") caps_.down1.clear();
    colours_ = colours >= 16 ? 16 : colours >= 8 ? 8 : 0;
    chooseShapeMode();
    normalEndsAlternate_ =
        !caps_.altCharsetOff.empty() && caps_.normal.find(caps_.altCharsetOff) != std::string::npos;
    // Glyphs of an earlier terminal's alternate set mean nothing now.
    for (int b = 0; b < 256; ++b)
        if (glyphs_[b].alternate) glyphs_[b] = lookAlikeOf(static_cast<std::uint8_t>(b));
    alternateUsed_ = false;
    setupStyles();
    invalidate();
}

void TTermRenderer::setupColours(int colours) {
    // With more than 16 colours the 16 colour numbers are sent as fixed colours.
    for (int c = 0; c < 16; ++c) {
        std::string fg, bg;
        if (colours >= kDirectColours) {
            const std::uint32_t rgb = rgbOf(c);
            if (caps_.directRgb && rgb >= 8) {
                fg = expandCapability(caps_, caps_.setForeground, static_cast<int>(rgb));
                bg = expandCapability(caps_, caps_.setBackground, static_cast<int>(rgb));
            }
            if (fg.empty() || bg.empty()) {
                fg = rgbSequence(38, rgb);
                bg = rgbSequence(48, rgb);
            }
        } else if (colours >= 256) {
            fg = expandCapability(caps_, caps_.setForeground, index256Of(c));
            bg = expandCapability(caps_, caps_.setBackground, index256Of(c));
        }
        if (!fg.empty() && !bg.empty()) {
            caps_.foreground[c] = fg;
            caps_.background[c] = bg;
        }
    }
}

void TTermRenderer::stripPadding() {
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
}

void TTermRenderer::setupStyles() {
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
        // A space showing the foreground colour: that colour as the background, else (no
        // colours, or one the terminal lacks) the rendition reversed.
        TTermStyle solid = s;
        solid.underline = false;
        bool shown = !s.blank;
        if (s.fg >= 0 && !caps_.background[s.fg].empty())
            solid.bg = s.fg;
        else if (canReset && !caps_.reverse.empty())
            solid.reverse = !s.reverse;
        else
            shown = false;
        solid_[a] = solid;
        solidShown_[a] = shown;
    }
}

void TTermRenderer::setGlyph(std::uint8_t ch, std::string_view bytes) {
    if (bytes.empty() || bytes.size() > sizeof glyphs_[ch].bytes) return;
    // A control character would move the terminal's cursor behind our back.
    for (char c : bytes)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return;
    std::memcpy(glyphs_[ch].bytes, bytes.data(), bytes.size());
    glyphs_[ch].length = static_cast<std::uint8_t>(bytes.size());
    glyphs_[ch].alternate = false;
    glyphs_[ch].fill = Fill::none;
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
            glyphs_[b].fill = Fill::none;
            alternateUsed_ = true;
            break;
        }
    }
    invalidate();
}

void TTermRenderer::chooseShapeMode() {
    // A shape the terminal cannot put back is not set; cvvis is the only other way to a block,
    // and cnorm undoes it.
    if (!caps_.cursorShape.empty() && !caps_.cursorShapeReset.empty())
        shapeMode_ = ShapeMode::shapes;
    else if (!caps_.veryVisibleCursor.empty() && !caps_.showCursor.empty() &&
             caps_.veryVisibleCursor != caps_.showCursor)
        shapeMode_ = ShapeMode::veryVisible;
    else
        shapeMode_ = ShapeMode::none;
}

void TTermRenderer::setCursorShapes(const std::string& shape, const std::string& reset) {
    caps_.cursorShape = shape;
    caps_.cursorShapeReset = withoutPadding(reset);
    chooseShapeMode();
    // What the terminal shows now is not known in the new terms (cvvis may be on).
    shape_ = -1;
    cursorShown_ = -1;
}

}  // namespace valdemo
