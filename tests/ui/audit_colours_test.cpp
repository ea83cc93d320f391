// The program's screen roles keep apart from each other in 16 and 8 colours and in the
// attribute-only mode: hot letters stand out from the text around them (menu bar, menu box,
// status line, buttons), the selected menu item from the others, the focused field and its label
// from the other fields and labels and the dialog, the focused button from the default one.
#include <map>
#include <string>

#include "ui/ui_support.h"

using namespace shell_ui;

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
