// The colour set is legible wherever it is shown: every role's foreground against its
// background reaches the WCAG contrast ratio of 4.5:1 for text and 3:1 for frame lines, in both
// schemes, as the renderer shows the attribute (8 colours: a bright foreground in bold, judged by
// its dark colour, and no bright backgrounds; 16 colours: under the xterm and the VGA palette;
// 256 and direct colour: the fixed colours sent). Text under a shadow keeps 4.5:1 where the
// program's colours or xterm's are shown.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>

#include <valdemo/framework/palette.h>
#include <valdemo/terminal/term_renderer.h>

using namespace valdemo;

namespace {

// xterm's default colours in curses order (1 red, 4 blue).
constexpr std::uint32_t kXterm[16] = {
    0x000000, 0xcd0000, 0x00cd00, 0xcdcd00, 0x0000ee, 0xcd00cd, 0x00cdcd, 0xe5e5e5,
    0x7f7f7f, 0xff0000, 0x00ff00, 0xffff00, 0x5c5cff, 0xff00ff, 0x00ffff, 0xffffff,
};
// The VGA colours in PC order (1 blue, 4 red, 6 brown).
constexpr std::uint32_t kVgaPc[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// A curses colour number (what the renderer sends) to the PC number of the same colour.
int pcOf(int curses) {
    constexpr int kSwap[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return kSwap[curses & 7] | (curses & 8);
}

// The standard colours of entries 16-255 of a 256-colour terminal.
std::uint32_t rgbOf256(int index) {
    if (index >= 232) {
        const std::uint32_t v = static_cast<std::uint32_t>(8 + 10 * (index - 232));
        return v << 16 | v << 8 | v;
    }
    const int i = index - 16;
    auto level = [](int v) { return static_cast<std::uint32_t>(v == 0 ? 0 : 55 + 40 * v); };
    return level(i / 36) << 16 | level(i / 6 % 6) << 8 | level(i % 6);
}

double luminance(std::uint32_t rgb) {
    auto channel = [](std::uint32_t c) {
        const double v = c / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(rgb >> 16 & 0xFF) + 0.7152 * channel(rgb >> 8 & 0xFF) +
           0.0722 * channel(rgb & 0xFF);
}

double contrast(std::uint32_t a, std::uint32_t b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

constexpr const char* kRoleNames[] = {
    "desktop",          "menuNormal",       "menuSelected",
    "menuHot",          "menuSelectedHot",  "menuDisabled",
    "menuFrame",        "statusNormal",     "statusHot",
    "frameActive",      "framePassive",     "frameIcon",
    "dialogTitle",      "dialogInterior",   "label",
    "labelHighlighted", "labelHot",         "labelHighlightedHot",
    "inputLine",        "inputLineFocused", "inputLineSelected",
    "inputLineArrows",  "buttonNormal",     "buttonDefault",
    "buttonFocused",    "buttonHot",        "buttonFocusedHot",
    "buttonDisabled",   "buttonShadow",     "staticText",
    "shadow",           "errorColor",
};
static_assert(std::size(kRoleNames) == static_cast<std::size_t>(ColorRole::count));

enum class Need { text, line, none };

Need needOf(ColorRole role) {
    switch (role) {
        case ColorRole::desktop:  // the pattern
        case ColorRole::shadow:
        case ColorRole::buttonShadow:
            return Need::none;
        case ColorRole::frameActive:  // lines and the close box's brackets
        case ColorRole::menuFrame:
            return Need::line;
        default:
            return Need::text;
    }
}

// A way of showing colours: the colour mode the renderer is set up with, the attribute set the
// views choose from, and the colour a sent colour number comes out as.
// shadowedText: whether text under a shadow is held to 4.5:1 there. It is the terminal's own
// dark grey in 16 colours (VGA's 555555 gives 2.8:1) and bold black in 8.
struct Display {
    const char* name;
    int colours;
    ColourMode mode;
    std::uint32_t (*rgb)(int curses);
    bool shadowedText;
};

const Display kDisplays[] = {
    {"8 colours, xterm", 8, ColourMode::eight, [](int c) { return kXterm[c]; }, false},
    {"8 colours, VGA", 8, ColourMode::eight, [](int c) { return kVgaPc[pcOf(c)]; }, false},
    {"16 colours, xterm", 16, ColourMode::sixteen, [](int c) { return kXterm[c]; }, true},
    {"16 colours, VGA", 16, ColourMode::sixteen, [](int c) { return kVgaPc[pcOf(c)]; }, false},
    {"256 colours", 256, ColourMode::sixteen,
     [](int c) { return rgbOf256(TTermRenderer::index256Of(c)); }, true},
    {"direct colour", kDirectColours, ColourMode::sixteen,
     [](int c) { return TTermRenderer::rgbOf(c); }, true},
};

}  // namespace

TEST(ColourContrast, EveryRoleIsLegibleInEveryColourMode) {
    for (const Display& d : kDisplays) {
        for (ColorScheme scheme : {ColorScheme::normal, ColorScheme::alert}) {
            double lowest[2] = {100, 100};  // text, lines
            for (int r = 0; r < static_cast<int>(ColorRole::count); ++r) {
                const ColorRole role = static_cast<ColorRole>(r);
                const Need need = needOf(role);
                if (need == Need::none) continue;
                const uchar attr = colorOf(role, scheme, d.mode);
                const TTermStyle s = TTermRenderer::styleOf(attr, d.colours);
                ASSERT_TRUE(s.fg >= 0 && s.bg >= 0 && !s.reverse && !s.blank);
                const double ratio = contrast(d.rgb(s.fg), d.rgb(s.bg));
                const double bar = need == Need::text ? 4.5 : 3.0;
                EXPECT_GE(ratio, bar)
                    << d.name << (scheme == ColorScheme::alert ? ", alert" : "") << ": "
                    << kRoleNames[r] << ", attribute 0x" << std::hex << int(attr);
                double& low = lowest[need == Need::text ? 0 : 1];
                low = std::min(low, ratio);
            }
            RecordProperty(
                std::string(d.name) + (scheme == ColorScheme::alert ? " alert" : "") + " lowest",
                std::to_string(lowest[0]) + " text, " + std::to_string(lowest[1]) + " lines");
        }
    }
}

TEST(ColourContrast, TextUnderAShadowStaysLegibleAndDark) {
    // A shadow gives every cell under it one attribute, whatever the cell held: the status
    // line's text, a dialog's labels, the desktop's pattern.
    for (const Display& d : kDisplays) {
        SCOPED_TRACE(d.name);
        const uchar attr = colorOf(ColorRole::shadow, ColorScheme::normal, d.mode);
        const TTermStyle s = TTermRenderer::styleOf(attr, d.colours);
        ASSERT_TRUE(s.fg >= 0 && s.bg >= 0 && !s.reverse && !s.blank);
        const double ratio = contrast(d.rgb(s.fg), d.rgb(s.bg));
        RecordProperty(std::string(d.name) + " shadowed text", std::to_string(ratio));
        if (d.shadowedText) {
            EXPECT_GE(ratio, 4.5) << "attribute 0x" << std::hex << int(attr);
        }
        // Still a shadow: its text dimmer than the grey text it covers, its ground no lighter
        // than any surface it falls on.
        EXPECT_LT(luminance(d.rgb(s.fg)), luminance(d.rgb(7)));
        for (ColorScheme scheme : {ColorScheme::normal, ColorScheme::alert})
            for (int r = 0; r < static_cast<int>(ColorRole::count); ++r) {
                const TTermStyle surface = TTermRenderer::styleOf(
                    colorOf(static_cast<ColorRole>(r), scheme, d.mode), d.colours);
                EXPECT_LE(luminance(d.rgb(s.bg)), luminance(d.rgb(surface.bg))) << kRoleNames[r];
            }
    }
}

TEST(ColourContrast, RicherTerminalsGetFixedColours) {
    // Entries 0-15 of a 256-colour palette are the user's; 16-255 are standard.
    for (int c = 0; c < 16; ++c) {
        EXPECT_GE(TTermRenderer::index256Of(c), 16) << c;
        // The nearest standard entry: no channel more than half a cube step away.
        const std::uint32_t want = TTermRenderer::rgbOf(c);
        const std::uint32_t got = rgbOf256(TTermRenderer::index256Of(c));
        for (int shift : {16, 8, 0})
            EXPECT_LE(std::abs(static_cast<int>(want >> shift & 0xFF) -
                               static_cast<int>(got >> shift & 0xFF)),
                      20)
                << c;
    }
    EXPECT_EQ(TTermRenderer::rgbOf(4), 0x0000AAu) << "curses 4 is blue";
}

TEST(ColourContrast, FocusedControlsStandOut) {
    // The focused line, its label and a focused button on another background than the
    // unfocused ones; without colours another rendition.
    struct Pair {
        ColorRole focused, other;
    };
    const Pair pairs[] = {
        {ColorRole::inputLineFocused, ColorRole::inputLine},
        {ColorRole::inputLineFocused, ColorRole::dialogInterior},
        {ColorRole::labelHighlighted, ColorRole::label},
        {ColorRole::buttonFocused, ColorRole::buttonNormal},
        {ColorRole::buttonFocused, ColorRole::buttonDefault},
        {ColorRole::menuSelected, ColorRole::menuNormal},
    };
    for (ColourMode mode : {ColourMode::eight, ColourMode::sixteen, ColourMode::monochrome}) {
        for (ColorScheme scheme : {ColorScheme::normal, ColorScheme::alert}) {
            for (const Pair& p : pairs) {
                const uchar f = colorOf(p.focused, scheme, mode);
                const uchar o = colorOf(p.other, scheme, mode);
                SCOPED_TRACE(testing::Message() << std::hex << int(f) << " / " << int(o));
                if (mode == ColourMode::monochrome)
                    EXPECT_NE(TTermRenderer::styleOf(f, 0), TTermRenderer::styleOf(o, 0));
                else
                    EXPECT_NE(f >> 4, o >> 4);
            }
        }
    }
}
