// The renderer against a made-up terminal whose sequences are readable: "{r,c}" moves to row r,
// column c, "{f3}" sets foreground colour 3, "{0}" is the normal rendition, and so on. Its
// parameterised strings use only "%p1%d" and "%p2%d", which a fake expander fills in.
#include <valdemo/terminal/term_renderer.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using namespace valdemo;

namespace {

// Replaces "%p1%d" and "%p2%d" by the parameters; any other '%' fails the expansion.
class FakeExpander : public TCapabilityExpander {
  public:
    std::string expand(const std::string& cap, int p1, int p2) const override {
        std::string out;
        for (std::size_t i = 0; i < cap.size(); ++i) {
            if (cap[i] != '%') {
                out += cap[i];
                continue;
            }
            if (cap.compare(i, 5, "%p1%d") == 0)
                out += std::to_string(p1);
            else if (cap.compare(i, 5, "%p1%c") == 0)
                out += static_cast<char>(p1);
            else if (cap.compare(i, 5, "%p2%d") == 0)
                out += std::to_string(p2);
            else
                return {};
            i += 4;
        }
        return out;
    }
};

const FakeExpander kFakeExpander;

TTermCaps fakeCaps() {
    TTermCaps c;
    c.clearScreen = "{clear}";
    c.normal = "{0}";
    c.bold = "{b}";
    c.reverse = "{r}";
    c.underline = "{u}";
    c.hideCursor = "{hide}";
    c.showCursor = "{show}";
    c.carriageReturn = "\r";
    c.left1 = "\b";
    c.right1 = "{>}";
    c.up1 = "{^}";
    c.down1 = "{v}";
    c.marginsOff = "{am-}";
    c.marginsOn = "{am+}";
    c.moveTo = "{%p1%d,%p2%d}";
    c.toColumn = "{col%p1%d}";
    c.toRow = "{row%p1%d}";
    c.left = "{%p1%d<}";
    c.right = "{%p1%d>}";
    c.up = "{%p1%d^}";
    c.down = "{%p1%dv}";
    c.expander = &kFakeExpander;
    for (int n = 0; n < 16; ++n) {
        c.foreground[n] = "{f" + std::to_string(n) + "}";
        c.background[n] = "{g" + std::to_string(n) + "}";
    }
    c.autoMargins = true;
    c.eatNewline = true;
    return c;
}

struct Frame {
    TPoint size;
    std::vector<TScreenCell> cells;

    Frame(int w, int h, std::uint8_t attr)
        : size(w, h), cells(static_cast<std::size_t>(w * h), TScreenCell{' ', attr}) {}
    // Text from (x, y) on. at(): text running past the last cell throws and fails the test,
    // and GCC 12 at -O3 no longer warns of a store past the cells that it could not rule out.
    void put(int x, int y, const std::string& text, std::uint8_t attr) {
        for (std::size_t i = 0; i < text.size(); ++i)
            cells.at(static_cast<std::size_t>(y * size.x + x) + i) = {
                static_cast<std::uint8_t>(text[i]), attr};
    }
};

std::string render(TTermRenderer& r, const Frame& f, TPoint cursor, bool visible = true,
                   TPoint screen = TPoint(-1, -1), TCursorShape shape = TCursorShape::insert) {
    std::string out;
    r.render(f.cells.data(), f.size, screen.x < 0 ? f.size : screen, cursor, visible, shape, out);
    return out;
}

}  // namespace

TEST(TermRenderer, FullFrameAfterInvalidationThenNothingUntilSomethingChanges) {
    TTermRenderer r;
    r.setup(fakeCaps(), 16);
    Frame f(3, 2, 0x1E);  // yellow (11 with 16 colours) on blue (4)
    f.put(0, 0, "abc", 0x1E);
    f.put(0, 1, "def", 0x1E);
    // After the last column a terminal with a delayed wrap puts the next character at the next
    // row's start. The bottom-right cell goes with the margins off, so that it cannot scroll.
    const std::string full = "{0}{clear}{f11}{g4}abcde{am-}f{am+}{1,1}{show}";
    EXPECT_EQ(render(r, f, TPoint(1, 1)), full);
    EXPECT_EQ(render(r, f, TPoint(1, 1)), "");

    r.invalidate();
    EXPECT_EQ(render(r, f, TPoint(1, 1)), full);

    EXPECT_EQ(r.resetSequence(), "{0}{show}");
    r.invalidate();
    EXPECT_EQ(render(r, f, TPoint(1, 1)), full);

    // Another screen size is a full repaint of what fits; the cursor outside it is hidden.
    EXPECT_EQ(render(r, f, TPoint(2, 1), true, TPoint(2, 1)),
              "{0}{clear}{f11}{g4}a{am-}b{am+}{hide}");
    EXPECT_EQ(render(r, f, TPoint(2, 1), true, TPoint(2, 1)), "");
}

TEST(TermRenderer, ChangesSendOnlyWhatDiffers) {
    struct Change {
        int x, y;
        const char* text;
        std::uint8_t attr;
    };
    struct Case {
        const char* name;
        std::vector<Change> changes;
        TPoint cursor;
        bool visible;
        std::string expected;
    };
    // The frame before each case: black on cyan (0 on 6), "a" left of the cursor at (5,1).
    const Case cases[] = {
        {"typed at the cursor", {{5, 1, "x", 0x30}}, {6, 1}, true, "x"},
        // The frame ends in the rendition of the cell under the cursor.
        {"typed in another colour", {{5, 1, "x", 0x34}}, {6, 1}, true, "{f1}x{f0}"},
        {"backspace", {{4, 1, " ", 0x30}}, {4, 1}, true, "\b \b"},
        // Two unchanged blanks rewritten are cheaper than any move over them.
        {"two cells right of the cursor", {{7, 1, "y", 0x30}}, {5, 1}, true, "  y\b\b\b"},
        {"far away", {{15, 2, "z", 0x30}}, {5, 1}, true, "{2,15}z{1,5}"},
        {"row above, same column", {{5, 0, "z", 0x30}}, {5, 1}, true, "{^}z{v}\b"},
        {"line start", {{0, 1, "q", 0x30}}, {1, 1}, true, "\rq"},
        {"two runs on a row",
         {{0, 2, "ab", 0x30}, {16, 2, "cd", 0x30}},
         {6, 1},
         true,
         "{v}\rab{14>}cd{1,6}"},
        {"cursor only", {}, {9, 0}, true, "{0,9}"},
        {"cursor hidden", {}, {5, 1}, false, "{hide}"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TTermRenderer r;
        r.setup(fakeCaps(), 16);
        Frame f(20, 3, 0x30);
        f.put(4, 1, "a", 0x30);
        ASSERT_NE(render(r, f, TPoint(5, 1)), "");
        for (const Change& c : k.changes) f.put(c.x, c.y, c.text, c.attr);
        EXPECT_EQ(render(r, f, k.cursor, k.visible), k.expected);
        EXPECT_EQ(render(r, f, k.cursor, k.visible), "");
    }
}

TEST(TermRenderer, AttributesChangeOnlyWhereTheyDiffer) {
    TTermRenderer r;
    r.setup(fakeCaps(), 0);
    Frame f(10, 2, 0x07);
    f.put(0, 0, "ab", 0x70);
    EXPECT_EQ(render(r, f, TPoint(0, 1)),
              "{0}{clear}{r}ab{0}                 {am-} {am+}{1,0}{show}");

    struct Step {
        const char* name;
        std::uint8_t attr;
        std::string expected;  // for "x" typed at (0,1)
    };
    // The cursor is hidden: a shown one would take the rendition back to its cell's.
    const Step steps[] = {
        {"bold added", 0x0F, "{b}x{hide}"},
        {"same attribute again", 0x0F, "x"},
        {"underline added, bold kept", 0x09, "{u}x"},
        {"bold dropped: only the normal rendition turns it off", 0x01, "{0}{u}x"},
        {"reverse", 0x70, "{0}{r}x"},
        {"invisible: a blank in the normal rendition", 0x00, "{0} "},
    };
    int x = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        f.put(x, 1, "x", s.attr);
        EXPECT_EQ(render(r, f, TPoint(x + 1, 1), false), s.expected);
        ++x;
    }
}

TEST(TermRenderer, StylesOfTheColourModes) {
    struct Case {
        std::uint8_t attr;
        int colours;
        TTermStyle style;
    };
    const Case cases[] = {
        {0x07, 0, {}},
        {0x0F, 0, {.bold = true}},
        {0x70, 0, {.reverse = true}},
        {0x7F, 0, {.bold = true, .reverse = true}},
        {0x01, 0, {.underline = true}},
        {0x09, 0, {.bold = true, .underline = true}},
        {0x71, 0, {.reverse = true, .underline = true}},
        {0x79, 0, {.bold = true, .reverse = true, .underline = true}},
        {0x78, 0, {.bold = true, .reverse = true}},
        {0x00, 0, {.blank = true}},
        {0x1F, 16, {.fg = 15, .bg = 4}},
        {0xCE, 16, {.fg = 11, .bg = 9}},
        {0x1F, 8, {.fg = 7, .bg = 4, .bold = true}},
        {0xCE, 8, {.fg = 3, .bg = 1, .bold = true}},
        {0x00, 8, {.fg = 0, .bg = 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << int(k.attr) << " " << k.colours);
        EXPECT_EQ(TTermRenderer::styleOf(k.attr, k.colours), k.style);
    }
}

TEST(TermRenderer, TheBottomRightCellNeverScrolls) {
    // The terminal's capabilities: what a case leaves out, the terminal has not.
    struct Case {
        const char* name;
        bool autoMargins = false, eatNewline = false, marginSwitch = false;
        std::string expected;  // after 'x' in the bottom-right cell
    };
    const Case cases[] = {
        {.name = "margins switched off around it",
         .autoMargins = true,
         .eatNewline = true,
         .marginSwitch = true,
         .expected = "{1,2}{am-}x{am+}"},
        {.name = "delayed wrap", .autoMargins = true, .eatNewline = true, .expected = "{1,2}x"},
        {.name = "immediate wrap: not sent", .autoMargins = true, .expected = ""},
        // The cursor stays in the last column, where the frame ended.
        {.name = "no wrap at all", .expected = "x"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TTermCaps caps = fakeCaps();
        caps.autoMargins = k.autoMargins;
        caps.eatNewline = k.eatNewline;
        if (!k.marginSwitch) caps.marginsOff.clear();
        TTermRenderer r;
        r.setup(caps, 16);
        Frame f(3, 2, 0x30);
        ASSERT_NE(render(r, f, TPoint(0, 0), false), "");
        f.put(2, 1, "x", 0x30);
        EXPECT_EQ(render(r, f, TPoint(0, 0), false), k.expected);
    }

    // After the last column of another row the delayed wrap takes the next character to the
    // next row's start; anything else starts from a carriage return or an absolute move.
    TTermRenderer r;
    r.setup(fakeCaps(), 16);
    Frame f(3, 3, 0x30);
    ASSERT_NE(render(r, f, TPoint(0, 0), false), "");
    f.put(2, 0, "x", 0x30);
    f.put(0, 1, "y", 0x30);
    EXPECT_EQ(render(r, f, TPoint(0, 0), false), "{0,2}xy");
    f.put(2, 0, "z", 0x30);
    f.put(1, 0, "w", 0x30);
    EXPECT_EQ(render(r, f, TPoint(1, 1), true), "{^}wz{1,1}{show}");
}

TEST(TermRenderer, GlyphsAndMissingCapabilities) {
    TTermCaps caps = fakeCaps();
    caps.clearScreen.clear();
    caps.bold.clear();
    caps.foreground[11].clear();
    caps.right1.clear();
    caps.left1 = "\b$<5>";  // padding marks are dropped
    TTermRenderer r;
    r.setup(caps, 16);
    r.setGlyph(0xB0, "\xE2\x96\x91");
    r.setGlyph('A', "\x1b");   // a control character is refused
    r.setGlyph('B', "12345");  // as is more than one character's worth
    Frame f(6, 1, 0x1E);       // foreground 11 cannot be set: background only
    f.put(0, 0,
          "\xB0"
          "AB",
          0x1E);
    // Without a clear capability nothing is known about the cursor: an absolute move first.
    EXPECT_EQ(render(r, f, TPoint(3, 0)),
              "{0}{0,0}{g4}\xE2\x96\x91"
              "AB  {am-} {am+}{0,3}{show}");
    f.put(2, 0, "C", 0x1E);
    EXPECT_EQ(render(r, f, TPoint(2, 0)), "\bC\b");

    // Without colours the same attribute is shown in the normal rendition, bold dropped.
    TTermRenderer mono;
    mono.setup(caps, 0);
    Frame g(2, 1, 0x0F);
    EXPECT_EQ(render(mono, g, TPoint(0, 0), false), "{0}{0,0} {am-} {am+}{hide}");
}

namespace {

// xterm's acsc: no double lines, no block, no arrows.
constexpr char kXtermAcsc[] = "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";

TTermCaps acsCaps() {
    TTermCaps c = fakeCaps();
    c.altCharsetOn = "{acs}";
    c.altCharsetOff = "{asc}";
    return c;
}

}  // namespace

TEST(TermRenderer, AlternateCharacterSetGlyphByGlyph) {
    struct Case {
        const char* name;
        const char* acsc;
        const char* cp437;     // one row of cells
        std::string expected;  // the row as sent after "{0}{clear}"
    };
    const Case cases[] = {
        // Double lines become single ones; the close box's square and the triangles keep their
        // ASCII look-alikes. Blocks the set lacks are spaces: a lower half block in the
        // cell's background, a full one in its foreground (reversed without colours).
        {"xterm: a double frame", kXtermAcsc, "\xC9\xCD[\xFE]\xBB", "{acs}lq{asc}[#]{acs}k"},
        {"xterm: shade, lines, blocks", kXtermAcsc, "\xB0\xB0\xC4\xB3\xDC\xDB\x10",
         "{acs}aaqx{asc} {r} {0}{asc}>"},
        {"xterm: degree, plus-minus, pi", kXtermAcsc, "\xF8\xF1\xE3x", "{acs}fg{{asc}x"},
        // A set with double lines, a block and arrows: each comes from it.
        {"double lines and a block mapped", "lLqQCDRE0#+>", "\xC9\xCD\xDA\xC4\xFE\x10",
         "{acs}DELQ#>"},
        // The set's byte is sent, not the name; a control byte in acsc is ignored.
        {"mapped to other bytes, one a control", "qZx\x1bk\x9b", "\xC4\xB3\xBF", "{acs}Z{asc}|+"},
        {"no acsc", "", "\xC4\xB0", "-:"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TTermRenderer r;
        TTermCaps caps = acsCaps();
        caps.autoMargins = false;
        r.setup(caps, 0);
        r.setAlternateGlyphs(k.acsc);
        const std::string row = k.cp437;
        Frame f(static_cast<int>(row.size()), 1, 0x07);
        f.put(0, 0, row, 0x07);
        // The normal rendition may leave either set selected: the first glyph names its set
        // unless no glyph uses the alternate one.
        std::string expected = k.expected;
        if (expected.rfind("{acs}", 0) != 0 && std::string(k.acsc).size() > 0)
            expected = "{asc}" + expected;
        EXPECT_EQ(render(r, f, TPoint(0, 0), false), "{0}{clear}" + expected + "{hide}");
    }
}

TEST(TermRenderer, AlternateCharacterSetSwitchesOnlyWhereNeeded) {
    TTermCaps caps = acsCaps();
    caps.altCharsetEnable = "{enacs}";
    caps.normal = "{0}{asc}";  // like sgr0 that ends with rmacs: the set is known afterwards
    TTermRenderer r;
    r.setup(caps, 0);
    r.setAlternateGlyphs(kXtermAcsc);
    Frame f(12, 2, 0x07);
    f.put(0, 0,
          "ab\xC4\xC4"
          "cd",
          0x07);
    f.put(0, 1, "\xB3", 0x07);
    EXPECT_EQ(render(r, f, TPoint(0, 0), false),
              "{enacs}{0}{asc}{clear}ab{acs}qq{asc}cd      {acs}x{asc}          "
              "{am-} {am+}{hide}");

    struct Step {
        const char* name;
        int x, y;
        const char* text;
        std::uint8_t attr;
        std::string expected;
    };
    const Step steps[] = {
        {"a line after blanks", 6, 0, "\xC4", 0x07, "{0,6}{acs}q"},
        {"still in the set: no switch", 7, 0, "\xC4", 0x07, "q"},
        {"a letter next to it", 8, 0, "e", 0x07, "{asc}e"},
        {"a letter at the start", 1, 0, "B", 0x07, "{8<}B"},
        // The cells between the cursor and the change are in the other set: rewriting them
        // would need two switches, so the cursor moves over them.
        {"past the lines", 4, 0, "C", 0x07, "{2>}C"},
        {"bold line", 2, 1, "\xC4", 0x0F, "{1,2}{b}{acs}q"},
        // Only the normal rendition turns bold off, and it also selects the normal set.
        {"the normal rendition ends the set", 3, 1, "\xC4", 0x07, "{0}{asc}{acs}q"},
        {"an invisible cell is a blank in the normal set", 4, 1, "\xC4", 0x00, "{asc} "},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        f.put(s.x, s.y, s.text, s.attr);
        EXPECT_EQ(render(r, f, TPoint(0, 0), false), s.expected);
    }
    // The normal rendition ends the set as well: it is not switched off a second time.
    EXPECT_EQ(r.resetSequence(), "{0}{asc}{show}");

    // Without alternate glyphs nothing of the set is ever sent.
    TTermRenderer plain;
    plain.setup(caps, 0);
    Frame g(2, 1, 0x07);
    g.put(0, 0, "\xC4", 0x07);
    EXPECT_EQ(render(plain, g, TPoint(0, 0), false), "{0}{asc}{clear}-{am-} {am+}{hide}");
    EXPECT_EQ(plain.resetSequence(), "{0}{asc}{show}");
}

TEST(TermRenderer, BlocksWithoutAGlyphAreSpacesInTheColourOfTheirUpperHalf) {
    // A button's shadow on a grey surface: a lower half block beside the face, a full one below
    // it, upper half blocks under it; black (0x70) where the shadow is.
    // Left out: xterm's line-drawing set, no UTF-8 glyphs, a terminal that can reverse.
    struct Case {
        const char* name;
        int colours;
        const char* acsc = kXtermAcsc;
        bool utf8 = false;
        bool reverse = true;  // the terminal can reverse
        std::string expected;
    };
    const Case cases[] = {
        // The lower half block shows its upper half, the surface; the others the shadow.
        {.name = "16 colours, xterm's set", .colours = 16, .expected = "{f0}{g7}{asc} {g0}  "},
        {.name = "8 colours, xterm's set", .colours = 8, .expected = "{f0}{g7}{asc} {g0}  "},
        {.name = "without colours: reversed", .colours = 0, .expected = "{r}{asc} {0}{asc}  "},
        {.name = "neither colours nor reverse",
         .colours = 0,
         .reverse = false,
         .expected = "{asc} ##"},
        {.name = "a set with the full block",
         .colours = 16,
         .acsc = "0X",
         .expected = "{f0}{g7}{asc} {acs}X{g0}{asc} "},
        {.name = "UTF-8: the blocks themselves",
         .colours = 16,
         .acsc = "",
         .utf8 = true,
         .expected = "{f0}{g7}\xE2\x96\x84\xE2\x96\x88\xE2\x96\x80"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TTermCaps caps = acsCaps();
        caps.autoMargins = false;
        if (!k.reverse) caps.reverse.clear();
        TTermRenderer r;
        r.setup(caps, k.colours);
        r.setAlternateGlyphs(k.acsc);
        if (k.utf8) {
            r.setGlyph(0xDC, "\xE2\x96\x84");
            r.setGlyph(0xDB, "\xE2\x96\x88");
            r.setGlyph(0xDF, "\xE2\x96\x80");
        }
        Frame f(3, 1, 0x70);
        f.put(0, 0, "\xDC\xDB\xDF", 0x70);
        EXPECT_EQ(render(r, f, TPoint(0, 0), false), "{0}{clear}" + k.expected + "{hide}");
    }
}

TEST(TermRenderer, CursorShapeFollowsTheInputMode) {
    using enum TCursorShape;
    struct Step {
        bool visible;
        TCursorShape shape;
        std::string expected;
    };
    // A capability a case leaves out, the terminal has not.
    struct Case {
        const char* name;
        const char* shapeCap = "";     // Ss
        const char* shapeReset = "";   // Se
        const char* veryVisible = "";  // cvvis
        std::vector<Step> steps;       // the cursor at (0,0) throughout
        std::string reset;
        std::string repaint;  // the cursor's part of a full frame in the last step's shape
    };
    const Case cases[] = {
        {.name = "Ss and Se: a bar, a block",
         .shapeCap = "{shape%p1%d}",
         .shapeReset = "{Se}",
         .veryVisible = "{vvis}",
         .steps = {{true, insert, "{0,0}{shape6}{show}"},
                   {true, insert, ""},
                   {true, overwrite, "{shape2}"},
                   {false, overwrite, "{hide}"},
                   {true, overwrite, "{show}"},
                   {true, insert, "{shape6}"}},
         .reset = "{0}{show}{Se}",
         .repaint = "{0,0}{shape6}{show}"},
        {.name = "cvvis for the block, cnorm for the rest",
         .veryVisible = "{vvis}",
         .steps = {{true, overwrite, "{0,0}{show}{vvis}"},
                   {true, overwrite, ""},
                   {true, insert, "{show}"},
                   {true, overwrite, "{vvis}"},
                   {false, insert, "{hide}"},
                   {true, insert, "{show}"}},
         .reset = "{0}{show}",
         .repaint = "{0,0}{show}"},
        // A shape the terminal cannot reset is never set.
        {.name = "Ss without Se, no cvvis",
         .shapeCap = "{shape%p1%d}",
         .steps = {{true, overwrite, "{0,0}{show}"}, {true, insert, ""}},
         .reset = "{0}{show}",
         .repaint = "{0,0}{show}"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TTermCaps caps = fakeCaps();
        caps.cursorShape = k.shapeCap;
        caps.cursorShapeReset = k.shapeReset;
        caps.veryVisibleCursor = k.veryVisible;
        TTermRenderer r;
        r.setup(caps, 16);
        Frame f(4, 2, 0x07);
        const std::string hidden = render(r, f, TPoint(0, 0), false);
        ASSERT_EQ(hidden.substr(hidden.size() - 6), "{hide}");
        for (const Step& s : k.steps)
            EXPECT_EQ(render(r, f, TPoint(0, 0), s.visible, TPoint(-1, -1), s.shape), s.expected)
                << int(s.shape) << " " << s.visible;
        EXPECT_EQ(r.resetSequence(), k.reset);
        // After a repaint the shape is sent again: the terminal may have been someone else's.
        r.invalidate();
        const std::string full =
            render(r, f, TPoint(0, 0), true, TPoint(-1, -1), k.steps.back().shape);
        EXPECT_EQ(full.substr(hidden.size() - 6), k.repaint);
    }
}

TEST(TermRenderer, RicherTerminalsAreSentFixedColours) {
    // White on blue (0x1F): colour numbers 15 and 4.
    struct Case {
        const char* name;
        int colours;
        bool directRgb;
        std::string expected;
    };
    const Case cases[] = {
        {"16 colours: the terminal's own", 16, false, "{f15}{g4}"},
        {"256 colours: entries of the standard cube", 256, false, "{F231}{G19}"},
        {"direct colour through terminfo", kDirectColours, true, "{F16777215}{G170}"},
        {"direct colour announced by COLORTERM only", kDirectColours, false,
         "\x1b[38;2;255;255;255m\x1b[48;2;0;0;170m"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TTermCaps caps = fakeCaps();
        caps.setForeground = "{F%p1%d}";
        caps.setBackground = "{G%p1%d}";
        caps.directRgb = k.directRgb;
        TTermRenderer r;
        r.setup(caps, k.colours);
        Frame f(2, 1, 0x1F);
        EXPECT_EQ(render(r, f, TPoint(0, 0), false),
                  "{0}{clear}" + k.expected + " {am-} {am+}{hide}");
    }

    // Black is 0, which a direct-colour terminfo entry takes for palette colour 0: it goes in the
    // literal form.
    TTermCaps caps = fakeCaps();
    caps.setForeground = "{F%p1%d}";
    caps.setBackground = "{G%p1%d}";
    caps.directRgb = true;
    TTermRenderer r;
    r.setup(caps, kDirectColours);
    Frame f(2, 1, 0x07);
    EXPECT_EQ(render(r, f, TPoint(0, 0), false),
              "{0}{clear}{F11184810}\x1b[48;2;0;0;0m {am-} {am+}{hide}");
}

namespace {

// The made-up terminal of fakeCaps, played: its sequences applied to a grid of cells, with the
// wrap rules of am and xenl, erasing in the current background only with bce. What a renderer
// must not rely on is an error: scrolling, a move off the screen, an erase while a wrap is
// pending, a sequence the terminal does not know.
class FakeTerminal {
  public:
    struct Cell {
        char ch = '?';  // what an unknown screen holds
        bool alternate = false;
        TTermStyle style;
    };

    FakeTerminal(const TTermCaps& caps, TPoint size) : caps_(caps) { resize(size); }

    void resize(TPoint size) {
        size_ = size;
        grid_.assign(static_cast<std::size_t>(size.x * size.y), Cell());
        x_ = y_ = 0;
        pending_ = false;
    }

    void feed(const std::string& bytes) {
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '{') {
                const std::size_t end = bytes.find('}', i + 2);  // "{rep}*...}" holds a '}'
                if (end == std::string::npos) return fail("unterminated sequence");
                sequence(bytes.substr(i + 1, end - i - 1));
                i = end;
            } else if (bytes[i] == '\r') {
                x_ = 0;
                pending_ = false;
            } else if (bytes[i] == '\b') {
                if (x_ == 0 && !pending_) return fail("backspace at the margin");
                if (!pending_) --x_;
                pending_ = false;
            } else {
                print(bytes[i]);
            }
        }
    }

    const Cell& at(int x, int y) const { return grid_[static_cast<std::size_t>(y * size_.x + x)]; }
    const std::string& error() const { return error_; }

  private:
    void fail(const std::string& what) {
        if (error_.empty()) error_ = what;
    }

    void print(char c) {
        if (pending_) {
            pending_ = false;
            x_ = 0;
            if (++y_ >= size_.y) return fail("scrolled");
        }
        Cell& cell = grid_[static_cast<std::size_t>(y_ * size_.x + x_)];
        cell.ch = c;
        cell.alternate = alternate_;
        cell.style = style_;
        if (x_ + 1 < size_.x) {
            ++x_;
        } else if (margins_ && caps_.autoMargins) {
            if (caps_.eatNewline) {
                pending_ = true;
            } else {
                x_ = 0;
                if (++y_ >= size_.y) fail("scrolled");
            }
        }
    }

    void erase(int from, int to) {  // cells [from, to) of the grid
        if (pending_) return fail("erase with a wrap pending");
        Cell blank;
        blank.ch = ' ';
        if (caps_.eraseInColour) blank.style.bg = style_.bg;
        for (int i = from; i < to; ++i) grid_[static_cast<std::size_t>(i)] = blank;
    }

    void moveTo(int x, int y) {
        if (x < 0 || y < 0 || x >= size_.x || y >= size_.y) return fail("moved off the screen");
        x_ = x;
        y_ = y;
        pending_ = false;
    }

    void sequence(const std::string& s) {
        const int here = y_ * size_.x + x_;
        int a = 0, b = 0;
        char c = 0;
        if (s == "clear") {
            pending_ = false;
            erase(0, size_.x * size_.y);
            moveTo(0, 0);
        } else if (s == "0") {
            style_ = TTermStyle();
        } else if (s == "b") {
            style_.bold = true;
        } else if (s == "r") {
            style_.reverse = true;
        } else if (s == "u") {
            style_.underline = true;
        } else if (s == "acs" || s == "asc") {
            alternate_ = s == "acs";
        } else if (s == "am-" || s == "am+") {
            margins_ = s == "am+";
        } else if (s == "hide" || s == "show" || s == "enacs") {
        } else if (s == "el") {
            erase(here, (y_ + 1) * size_.x);
        } else if (s == "ed") {
            erase(here, size_.x * size_.y);
        } else if (s == ">") {
            moveTo(x_ + 1, y_);
        } else if (s == "^") {
            moveTo(x_, y_ - 1);
        } else if (s == "v") {
            moveTo(x_, y_ + 1);
        } else if (std::sscanf(s.c_str(), "f%d", &a) == 1) {
            style_.fg = static_cast<std::int8_t>(a);
        } else if (std::sscanf(s.c_str(), "g%d", &a) == 1) {
            style_.bg = static_cast<std::int8_t>(a);
        } else if (std::sscanf(s.c_str(), "ech%d", &a) == 1) {
            erase(here, here + std::min(a, size_.x - x_));
        } else if (s.compare(0, 3, "rep") == 0 && s.size() > 5 &&
                   std::sscanf(s.c_str() + 5, "%d", &a) == 1) {
            c = s[3];
            for (int i = 0; i < a; ++i) print(c);
        } else if (std::sscanf(s.c_str(), "col%d", &a) == 1) {
            moveTo(a, y_);
        } else if (std::sscanf(s.c_str(), "row%d", &a) == 1) {
            moveTo(x_, a);
        } else if (std::sscanf(s.c_str(), "%d,%d", &a, &b) == 2) {
            moveTo(b, a);
        } else if (std::sscanf(s.c_str(), "%d%c", &a, &c) == 2 && s.size() > 1) {
            if (c == '<') moveTo(x_ - a, y_);
            if (c == '>') moveTo(x_ + a, y_);
            if (c == '^') moveTo(x_, y_ - a);
            if (c == 'v') moveTo(x_, y_ + a);
        } else {
            fail("unknown sequence {" + s + "}");
        }
    }

    TTermCaps caps_;
    TPoint size_;
    std::vector<Cell> grid_;
    int x_ = 0, y_ = 0;
    bool pending_ = false;
    bool margins_ = true;
    bool alternate_ = false;
    TTermStyle style_;
    std::string error_;
};

// Whether the terminal shows `f`: the character (the graphics set's for the shade and the single
// lines) and the look; a blank's colour is only its background. The lower half block is a blank,
// the full and the upper half block one in the foreground colour.
::testing::AssertionResult shows(const FakeTerminal& t, const Frame& f, int colours) {
    if (!t.error().empty()) return ::testing::AssertionFailure() << t.error();
    for (int y = 0; y < f.size.y; ++y)
        for (int x = 0; x < f.size.x; ++x) {
            const TScreenCell cell = f.cells[static_cast<std::size_t>(y * f.size.x + x)];
            const FakeTerminal::Cell& got = t.at(x, y);
            char ch = static_cast<char>(cell.ch);
            bool alternate = false;
            if (cell.ch == 0xB0 || cell.ch == 0xC4 || cell.ch == 0xB3) {
                ch = cell.ch == 0xB0 ? 'a' : cell.ch == 0xC4 ? 'q' : 'x';
                alternate = true;
            }
            TTermStyle want = TTermRenderer::styleOf(cell.attr, colours);
            if (cell.ch == 0xDC || cell.ch == 0xDB || cell.ch == 0xDF) ch = ' ';
            if (cell.ch == 0xDB || cell.ch == 0xDF) {
                if (colours > 0)
                    want.bg = want.fg;
                else
                    want.reverse = !want.reverse;
            }
            const bool blank = ch == ' ' && !want.reverse && !want.underline;
            const bool same =
                got.ch == ch && (blank || got.alternate == alternate) &&
                (blank ? got.style.bg == want.bg
                       : got.style.fg == want.fg && got.style.bg == want.bg &&
                             got.style.bold == want.bold && got.style.reverse == want.reverse &&
                             got.style.underline == want.underline);
            if (!same)
                return ::testing::AssertionFailure()
                       << "cell (" << x << "," << y << ") shows '" << got.ch << "'";
        }
    return ::testing::AssertionSuccess();
}

// The scenes: a desktop of shade between a menu bar and a status line, a box opened on it and
// closed again, a row changed up to the bottom-right cell, a screen of one blank colour, and the
// desktop at another size.
std::vector<Frame> scenes(TPoint size) {
    auto desktop = [](TPoint s) {
        Frame f(s.x, s.y, 0x17);
        for (auto& c : f.cells) c.ch = 0xB0;
        for (int x = 0; x < s.x; ++x) {
            f.cells[static_cast<std::size_t>(x)] = {' ', 0x70};
            f.cells[static_cast<std::size_t>((s.y - 1) * s.x + x)] = {' ', 0x70};
        }
        f.put(1, 0, "File", 0x70);
        f.put(1, 0, "F", 0x74);
        f.put(1, s.y - 1, "Alt-X", 0x74);
        return f;
    };
    std::vector<Frame> out;
    out.push_back(desktop(size));
    Frame box = out.back();
    for (int y = 1; y <= 4; ++y)
        for (int x = 3; x < 17; ++x)
            box.cells[static_cast<std::size_t>(y * size.x + x)] = {' ', 0x70};
    for (int x = 3; x < 17; ++x) {
        box.cells[static_cast<std::size_t>(1 * size.x + x)] = {0xC4, 0x7F};
        box.cells[static_cast<std::size_t>(4 * size.x + x)] = {0xC4, 0x7F};
    }
    box.cells[static_cast<std::size_t>(2 * size.x + 3)] = {0xB3, 0x7F};
    box.put(5, 2, "Name", 0x70);
    box.put(5, 3, "      ", 0x1F);
    // A button and its shadow of blocks, which this terminal has no glyphs for.
    box.put(11, 2, "[OK]\xDC", 0x70);
    box.put(11, 2, "[OK]", 0x20);
    box.put(12, 3, "\xDF\xDF\xDF\xDF", 0x70);
    out.push_back(box);
    out.push_back(desktop(size));
    Frame status = out.back();
    status.put(size.x - 6, size.y - 1, "  12 %", 0x70);
    status.put(size.x - 5, size.y - 2, "aaaaa", 0x07);
    out.push_back(status);
    out.push_back(desktop(size));
    out.push_back(Frame(size.x, size.y, 0x1F));
    out.push_back(desktop(TPoint(size.x + 3, size.y + 1)));
    out.push_back(desktop(size));
    return out;
}

}  // namespace

TEST(TermRenderer, RunsShowTheSameScreenWithAndWithoutEachCapability) {
    struct Set {
        const char* name;
        void (*change)(TTermCaps&);
    };
    const Set sets[] = {
        {"every capability", [](TTermCaps&) {}},
        {"no rep", [](TTermCaps& c) { c.repeatChar.clear(); }},
        {"no ech", [](TTermCaps& c) { c.eraseChars.clear(); }},
        {"no el", [](TTermCaps& c) { c.clearToEnd.clear(); }},
        {"no ed", [](TTermCaps& c) { c.clearBelow.clear(); }},
        {"no bce", [](TTermCaps& c) { c.eraseInColour = false; }},
        {"cell by cell",
         [](TTermCaps& c) {
             c.repeatChar.clear();
             c.eraseChars.clear();
             c.clearToEnd.clear();
             c.clearBelow.clear();
             c.eraseInColour = false;
         }},
        {"immediate wrap", [](TTermCaps& c) { c.eatNewline = false; }},
        {"no automatic margins", [](TTermCaps& c) { c.autoMargins = false; }},
        {"no margin switch", [](TTermCaps& c) { c.marginsOff.clear(); }},
        {"absolute moves only",
         [](TTermCaps& c) {
             c.carriageReturn.clear();
             c.left1.clear();
             c.right1.clear();
             c.up1.clear();
             c.down1.clear();
             c.left.clear();
             c.right.clear();
             c.up.clear();
             c.down.clear();
             c.toColumn.clear();
             c.toRow.clear();
         }},
    };
    const TPoint size(20, 6);
    const std::vector<Frame> frames = scenes(size);
    for (const Set& set : sets)
        for (int colours : {16, 0}) {
            SCOPED_TRACE(std::string(set.name) + (colours ? ", colours" : ", monochrome"));
            TTermCaps caps = acsCaps();
            caps.repeatChar = "{rep%p1%c*%p2%d}";
            caps.eraseChars = "{ech%p1%d}";
            caps.clearToEnd = "{el}";
            caps.clearBelow = "{ed}";
            caps.eraseInColour = true;
            set.change(caps);
            TTermRenderer r;
            r.setup(caps, colours);
            r.setAlternateGlyphs("aaqqxx");
            FakeTerminal t(caps, size);
            for (std::size_t i = 0; i < frames.size(); ++i) {
                SCOPED_TRACE("scene " + std::to_string(i));
                if (frames[i].size != size) continue;  // the resized one comes below
                const std::string out = render(r, frames[i], TPoint(0, 0), false);
                t.feed(out);
                ASSERT_TRUE(shows(t, frames[i], colours)) << out;
            }
            // A resize: the terminal keeps what it likes; the frame at the new size is whole.
            const Frame& bigger = frames[frames.size() - 2];
            t.resize(bigger.size);
            t.feed(render(r, bigger, TPoint(0, 0), false));
            EXPECT_TRUE(shows(t, bigger, colours));
            t.resize(size);
            t.feed(render(r, frames.back(), TPoint(0, 0), false));
            EXPECT_TRUE(shows(t, frames.back(), colours));
        }
}

TEST(TermRenderer, RepeatsNameOneByte) {
    // rep repeats one byte: a run of a multi-byte glyph goes glyph by glyph, a run of a
    // single-byte one (ASCII or the graphics set's) as one repeat, and a short run as it is.
    TTermCaps caps = acsCaps();
    caps.repeatChar = "{rep%p1%c*%p2%d}";
    TTermRenderer r;
    r.setup(caps, 16);
    r.setAlternateGlyphs("aa");
    r.setGlyph(0xCD, "\xE2\x95\x90");
    Frame f(20, 2, 0x1F);
    f.put(0, 0, std::string(6, '\xCD'), 0x1F);
    f.put(6, 0, std::string(14, '\xB0'), 0x1F);
    f.put(0, 1, "xx", 0x1F);
    f.put(2, 1, std::string(18, '-'), 0x1F);
    std::string equals;
    for (int i = 0; i < 6; ++i) equals += "\xE2\x95\x90";
    EXPECT_EQ(
        render(r, f, TPoint(0, 0), false),
        "{0}{clear}{f15}{g4}{asc}" + equals + "{acs}{repa*14}{asc}xx{rep-*17}{am-}-{am+}{hide}");
}

TEST(TermRenderer, AFrameWithTheCursorEndsReadyForTheKeyTypedThere) {
    // A dialog on the desktop's shade: a focused input line with the cursor at its start, and
    // below and right of the dialog its shadow, dark grey on black over the shade from the
    // graphics set, drawn last. The first key typed into the line costs only its character.
    TTermCaps caps = acsCaps();
    caps.repeatChar = "{rep%p1%c*%p2%d}";
    caps.eraseChars = "{ech%p1%d}";
    caps.clearToEnd = "{el}";
    caps.eraseInColour = true;
    TTermRenderer r;
    r.setup(caps, 16);
    r.setAlternateGlyphs(kXtermAcsc);
    const TPoint size(30, 7);
    Frame f(size.x, size.y, 0x13);
    for (auto& c : f.cells) c.ch = 0xB0;
    for (int y = 1; y <= 4; ++y) f.put(2, y, std::string(20, ' '), 0x70);
    f.put(2, 1, std::string(20, '\xC4'), 0x7F);
    f.put(4, 2, "Digits:", 0x70);
    f.put(12, 2, std::string(8, ' '), 0x30);
    for (int y = 2; y <= 5; ++y)
        for (int x = y == 5 ? 4 : 22; x < 24; ++x)
            f.cells[static_cast<std::size_t>(y * size.x + x)].attr = 0x08;
    FakeTerminal t(caps, size);
    const std::string dialog = render(r, f, TPoint(12, 2));
    t.feed(dialog);
    ASSERT_TRUE(shows(t, f, 16)) << dialog;

    struct Key {
        const char* name;
        int x;
        char ch;
        std::uint8_t attr;
        std::string expected;
    };
    const Key keys[] = {
        {"the first key", 12, '1', 0x30, "1"},
        {"the next", 13, '2', 0x30, "2"},
        // In another rendition the character takes it, and the frame ends in the line's.
        {"selected", 14, '3', 0x20, "{g2}3{g6}"},
    };
    for (const Key& k : keys) {
        SCOPED_TRACE(k.name);
        f.put(k.x, 2, std::string(1, k.ch), k.attr);
        const std::string out = render(r, f, TPoint(k.x + 1, 2));
        EXPECT_EQ(out, k.expected);
        t.feed(out);
        EXPECT_TRUE(shows(t, f, 16));
    }
    EXPECT_EQ(r.resetSequence(), "{0}{asc}{show}");
}
