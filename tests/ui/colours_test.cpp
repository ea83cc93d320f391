// The program's colours and its attribute-only mode. The screen roles keep apart from each other
// in 16 and 8 colours and without colours: hot letters stand out from the text around them (menu
// bar, menu box, status line, buttons), the selected menu item from the others, the focused field
// and its label from the other fields and labels and the dialog, the focused button from the
// default one. Without colours every control, its focus and its hot letter still read clearly:
// hot letters are underlined on their own surface (never a lone cell in the other rendition,
// which passes for a cursor), buttons are reversed faces with a shade for a shadow, the focused
// button carries markers, and menus and dialogs cast a shadow over the desktop.
#include <map>
#include <string>

#include <valdemo/framework/button.h>
#include "shell/myapp.h"
#include "support/message_log.h"
#include "support/top_dialog.h"
#include "support/ui_harness.h"

using namespace valdemo;

using namespace shell_ui;

namespace {

// What a monochrome attribute shows: a background reverses, foreground 1 underlines, the
// bright bit is bold, 0x00 shows nothing.
struct Look {
    bool reverse, underline, bold, blank;
};

Look lookOf(uchar attr) {
    return {(attr & 0x70) != 0, (attr & 0x07) == 1, (attr & 0x08) != 0, attr == 0x00};
}

// The hot letter at `offset` 0 of `text` and an ordinary letter of it at `plain`.
void expectHotLetter(const TMemoryScreen& scr, const std::string& text, int plain) {
    SCOPED_TRACE(text);
    const TPoint p = scr.find(text);
    ASSERT_GE(p.x, 0) << scr.screenText();
    const Look hot = lookOf(scr.attrAt(p.x, p.y));
    const Look other = lookOf(scr.attrAt(p.x + plain, p.y));
    EXPECT_EQ(hot.reverse, other.reverse) << "the hot letter leaves its surface";
    EXPECT_TRUE(hot.underline);
    EXPECT_FALSE(other.underline);
}

TButton* buttonOf(TDialog* d) {
    if (d == nullptr) return nullptr;
    for (TView* v : d->views())
        if (auto* b = dynamic_cast<TButton*>(v)) return b;
    return nullptr;
}

// The button's face (all but the last column and row) is reversed; beside it, a row down, and
// below it, a column right, lies the shade; the corner cells beside the shade are blank.
void expectButton(const TMemoryScreen& scr, const TButton* b, bool focused) {
    ASSERT_NE(b, nullptr);
    const TPoint o = screenOrigin(b);
    const int right = o.x + b->size.x - 1;
    const int bottom = o.y + b->size.y - 1;
    for (int x = o.x; x < right; ++x) EXPECT_TRUE(lookOf(scr.attrAt(x, o.y)).reverse) << x;
    EXPECT_EQ(lookOf(scr.attrAt(o.x + 1, o.y)).bold, focused) << "the focused face is bold";
    EXPECT_EQ(scr.charAt(right, o.y), ' ');
    EXPECT_EQ(scr.charAt(o.x, bottom), ' ');
    for (int x = o.x + 1; x <= right; ++x) {
        EXPECT_EQ(scr.charAt(x, bottom), 0xB0) << x;
        EXPECT_FALSE(lookOf(scr.attrAt(x, bottom)).reverse) << x;
    }
    // Focus markers at both ends of the face, the title between them whole.
    EXPECT_EQ(scr.charAt(o.x, o.y) == 0x10 && scr.charAt(right - 1, o.y) == 0x11, focused)
        << scr.text(o.x, o.y, b->size.x);
    EXPECT_NE(scr.text(o.x, o.y, b->size.x).find("OK"), std::string::npos);
}

}  // namespace

TEST(Monochrome, HotLettersStayOnTheirSurface) {
    ui::Session s;
    s.screen().setMonochrome(true);
    s.then([](const TMemoryScreen& scr) {
        expectHotLetter(scr, "Validator Examples", 1);
        expectHotLetter(scr, "Alt-X Exit", 6);
        EXPECT_TRUE(lookOf(scr.attrAt(scr.find("Alt-X").x, scr.find("Alt-X").y)).reverse);
    });
    // The box opens with its first item selected: the selection is the other rendition.
    s.key(kbF10).then([](const TMemoryScreen& scr) {
        expectHotLetter(scr, "Filter", 1);
        expectHotLetter(scr, "Range", 1);
        const TPoint selected = scr.find("Filter"), other = scr.find("Range");
        EXPECT_NE(lookOf(scr.attrAt(selected.x + 1, selected.y)).reverse,
                  lookOf(scr.attrAt(other.x + 1, other.y)).reverse);
    });
    s.key(kbEsc);
    s.run<TMyApp>();
}

TEST(Monochrome, MenusAndDialogsCastAShadow) {
    ui::Session s;
    s.screen().setMonochrome(true);
    s.key(kbF10).then([](const TMemoryScreen& scr) {
        // The box's right edge on the row of its first item; the shadow's two columns beside it
        // from one row below its top, and its row below the box, show nothing.
        const TPoint item = scr.find("Filter");
        ASSERT_GE(item.x, 0);
        int edge = item.x;
        while (edge < 80 && scr.charAt(edge, item.y) != 0xB3) ++edge;
        ASSERT_LT(edge, 80) << scr.screenText();
        EXPECT_TRUE(lookOf(scr.attrAt(edge + 1, item.y)).blank);
        EXPECT_TRUE(lookOf(scr.attrAt(edge + 2, item.y)).blank);
        EXPECT_FALSE(lookOf(scr.attrAt(edge + 3, item.y)).blank) << "the desktop beyond";
        int bottom = item.y;
        while (bottom < 25 && scr.charAt(edge, bottom) != 0xD9) ++bottom;
        ASSERT_LT(bottom, 24);
        EXPECT_TRUE(lookOf(scr.attrAt(item.x, bottom + 1)).blank);
    });
    s.key(kbEsc).then(nullptr);
    s.command(cmFilterDialog).then([](const TMemoryScreen& scr) {
        const TDialog* d = topDialog();
        ASSERT_NE(d, nullptr);
        const TPoint o = screenOrigin(d);
        EXPECT_TRUE(lookOf(scr.attrAt(o.x + d->size.x, o.y + 1)).blank);
        EXPECT_TRUE(lookOf(scr.attrAt(o.x + 2, o.y + d->size.y)).blank);
        EXPECT_FALSE(lookOf(scr.attrAt(o.x + d->size.x, o.y)).blank) << "one row down";
    });
    s.key(kbEsc);
    s.run<TMyApp>();
}

TEST(Monochrome, ButtonsFieldsAndLabelsShowTheirFocus) {
    MessageLog log(MessageLog::kShow);
    ui::Session s;
    s.screen().setMonochrome(true);
    s.command(cmFilterDialog).then([](const TMemoryScreen& scr) {
        expectButton(scr, buttonOf(topDialog()), false);
        for (int n = 1; n <= 4; ++n) {
            SCOPED_TRACE(n);
            ASSERT_NE(line(n), nullptr);
            const TPoint p = screenOrigin(line(n));
            const Look field = lookOf(scr.attrAt(p.x + 3, p.y));
            const Look label = lookOf(scr.attrAt(p.x - 3, p.y));
            EXPECT_EQ(field.reverse, n == 1);
            EXPECT_EQ(field.underline, n != 1) << "an unfocused field still shows its extent";
            EXPECT_EQ(label.reverse, n == 1);
        }
    });
    s.key(kbShiftTab).then([](const TMemoryScreen& scr) {
        expectButton(scr, buttonOf(topDialog()), true);
        EXPECT_EQ(focusedLine(), 0);
    });
    s.key(kbEsc).then(nullptr);
    // The error box's one button has the focus.
    s.command(cmLookupDialog).key(kbCtrlY).type("zz").key(kbTab).then([](const TMemoryScreen& scr) {
        ASSERT_TRUE(scr.contains("Input is not in list")) << scr.screenText();
        expectButton(scr, buttonOf(topDialog()), true);
    });
    s.key(kbEnter).key(kbEsc);
    s.run<TMyApp>();
    EXPECT_EQ(log.boxes.size(), 1u);
}

TEST(Monochrome, ColoursKeepTheirButtonsAsTheyAre) {
    // The shade and the markers are for the attribute-only screen: in colour the half blocks
    // and the colours do that work.
    ui::Session s;
    s.command(cmFilterDialog).key(kbShiftTab).then([](const TMemoryScreen& scr) {
        const TButton* b = buttonOf(topDialog());
        ASSERT_NE(b, nullptr);
        const TPoint o = screenOrigin(b);
        EXPECT_EQ(scr.charAt(o.x + b->size.x - 1, o.y), 0xDC);
        EXPECT_EQ(scr.charAt(o.x + 1, o.y + 1), 0xDF);
        EXPECT_EQ(scr.charAt(o.x, o.y), ' ');
    });
    s.key(kbEsc);
    s.run<TMyApp>();
}

namespace {

// Attributes read off the real program's screen, by what the cell shows.
using Attrs = std::map<std::string, uchar>;

uchar at(const TMemoryScreen& scr, const std::string& text, int offset) {
    const TPoint p = scr.find(text);
    EXPECT_GE(p.x, 0) << "'" << text << "' not on the screen\n" << scr.screenText();
    return p.x < 0 ? 0 : scr.attrAt(p.x + offset, p.y);
}

Attrs readAttrs(ColourMode mode) {
    Attrs a;
    ui::Session s;
    s.screen().setColourMode(mode);
    s.then([&](const TMemoryScreen& scr) {
        a["desktop"] = scr.attrAt(1, 12);
        a["bar hot"] = at(scr, "Validator Examples", 0);
        a["bar text"] = at(scr, "Validator Examples", 1);
        a["status hot"] = at(scr, "Alt-X Exit", 0);
        a["status text"] = at(scr, "Alt-X Exit", 6);
    });
    // The box opens with its first item selected.
    s.key(kbF10).then([&](const TMemoryScreen& scr) {
        a["selected item hot"] = at(scr, "Filter", 0);
        a["selected item"] = at(scr, "Filter", 1);
        a["item hot"] = at(scr, "Range", 0);
        a["item"] = at(scr, "Range", 1);
    });
    s.key(kbEsc).then(nullptr);
    s.command(cmFilterDialog).then([&](const TMemoryScreen& scr) {
        ASSERT_NE(line(2), nullptr) << scr.screenText();
        ASSERT_EQ(focusedLine(), 1);
        const TPoint focused = screenOrigin(line(1));
        const TPoint other = screenOrigin(line(2));
        a["focused field"] = scr.attrAt(focused.x + 3, focused.y);
        a["field"] = scr.attrAt(other.x + 3, other.y);
        a["focused label"] = scr.attrAt(focused.x - 3, focused.y);
        a["label"] = scr.attrAt(other.x - 3, other.y);
        const TPoint d = screenOrigin(topDialog());
        a["dialog"] = scr.attrAt(d.x + 2, d.y + 1);
        a["default button"] = at(scr, "OK", 0);
        a["default button hot"] = at(scr, "OK", 1);
    });
    s.key(kbShiftTab).then([&](const TMemoryScreen& scr) {
        ASSERT_EQ(focusedLine(), 0);
        a["focused button"] = at(scr, "OK", 0);
        a["focused button hot"] = at(scr, "OK", 1);
    });
    s.key(kbEsc);
    s.run<TMyApp>();
    return a;
}

struct Apart {
    const char* a;
    const char* b;
    bool inMonochrome;  // also required without colours
};

const Apart kApart[] = {
    {"bar hot", "bar text", true},
    {"status hot", "status text", true},
    {"item hot", "item", true},
    {"selected item hot", "selected item", true},
    {"selected item", "item", true},
    {"focused field", "field", true},
    {"focused field", "dialog", true},
    {"field", "dialog", true},
    {"focused label", "label", true},
    {"focused button", "default button", true},
    {"default button hot", "default button", true},
    {"focused button hot", "focused button", true},
    // The colour scheme keeps every surface apart from the others.
    {"desktop", "dialog", false},
    {"desktop", "focused field", false},
    {"desktop", "selected item", false},
    {"desktop", "item", false},
    {"dialog", "selected item", false},
    {"focused field", "selected item", false},
    {"item hot", "selected item hot", false},
};

TEST(ScreenRoles, StayApartInColourAndWithoutColour) {
    for (ColourMode mode : {ColourMode::sixteen, ColourMode::eight, ColourMode::monochrome}) {
        const bool mono = mode == ColourMode::monochrome;
        SCOPED_TRACE(mono ? "monochrome" : mode == ColourMode::eight ? "8 colours" : "16 colours");
        const Attrs a = readAttrs(mode);
        for (const Apart& p : kApart) {
            if (mono && !p.inMonochrome) continue;
            ASSERT_TRUE(a.count(p.a) == 1 && a.count(p.b) == 1) << p.a << " / " << p.b;
            EXPECT_NE(a.at(p.a), a.at(p.b))
                << p.a << " and " << p.b << " share the attribute 0x" << std::hex << int(a.at(p.a));
        }
    }
}

}  // namespace
