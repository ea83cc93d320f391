#include <valdemo/framework/label.h>

#include <valdemo/objects/strutil.h>

namespace valdemo {

TLabel::TLabel(const TRect& bounds, const char* aText, TView* aLink)
    : TView(bounds), text(newStr(aText)), link(aLink) {
    options |= ofPreProcess | ofPostProcess;
    eventMask |= evBroadcast;
}

TLabel::~TLabel() {
    delete[] text;
}

TPalette TLabel::getPalette() const {
    static constexpr ColorRole roles[] = {ColorRole::label, ColorRole::labelHighlighted,
                                          ColorRole::labelHot, ColorRole::labelHighlightedHot};
    return TPalette{roles, 4};
}

void TLabel::draw() {
    const bool light = link != nullptr && (link->state & sfFocused) != 0;
    const ushort color = getColor(light ? 0x0402 : 0x0301);
    TDrawBuffer b;
    b.moveChar(0, ' ', static_cast<uchar>(color & 0xFF), size.x);
    if (text != nullptr && size.x > 1) b.moveCStr(1, text, color, size.x - 1);
    writeLine(0, 0, size.x, size.y, b);
}

void TLabel::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    bool activate = false;
    if (event.what == evMouseDown) {
        activate = true;
    } else if (event.what == evKeyDown) {
        const char c = hotKey(text);
        activate = c != 0 && getAltChar(event.keyDown.keyCode) == c;
    }
    if (!activate) return;
    // Through focus(), so that a line holding the focus with ofValidate may keep it.
    if (link != nullptr && (link->options & ofSelectable) != 0 && (link->state & sfDisabled) == 0)
        link->focus();
    clearEvent(event);
}

}  // namespace valdemo
