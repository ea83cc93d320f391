#include <valdemo/framework/button.h>

#include <algorithm>

#include <valdemo/framework/group.h>
#include <valdemo/objects/strutil.h>

namespace valdemo {

namespace {

constexpr uchar kShadowTop = 0xDC;     // lower half block
constexpr uchar kShadowMiddle = 0xDB;  // full block
constexpr uchar kShadowBottom = 0xDF;  // upper half block
// Without colours a block in the normal rendition would look like the reversed face, so the
// shadow is a shade there.
constexpr uchar kMonoShadow = 0xB0;  // light shade
constexpr uchar kFocusLeft = 0x10;   // right-pointing triangle
constexpr uchar kFocusRight = 0x11;  // left-pointing triangle

}  // namespace

TButton::TButton(const TRect& bounds, const char* aTitle, ushort aCommand, uchar aFlags)
    : TView(bounds), title(newStr(aTitle)), command(aCommand), flags(aFlags) {
    options |= ofSelectable | ofFirstClick | ofPostProcess;
    eventMask |= evBroadcast;
}

TButton::~TButton() {
    delete[] title;
}

TPalette TButton::getPalette() const {
    static constexpr ColorRole roles[] = {ColorRole::buttonNormal,    ColorRole::buttonDefault,
                                          ColorRole::buttonFocused,   ColorRole::buttonDisabled,
                                          ColorRole::buttonHot,       ColorRole::buttonShadow,
                                          ColorRole::buttonFocusedHot};
    return TPalette{roles, 7};
}

void TButton::draw() {
    ushort index = 1;
    if ((state & sfDisabled) != 0)
        index = 4;
    else if ((state & sfFocused) != 0)
        index = 3;
    else if ((flags & bfDefault) != 0)
        index = 2;
    const bool focused = index == 3;
    const uchar face = static_cast<uchar>(getColor(index));
    const uchar hot =
        (state & sfDisabled) != 0 ? face : static_cast<uchar>(getColor(focused ? 7 : 5));
    const uchar shadow = static_cast<uchar>(getColor(6));
    const bool mono = colourMode() == ColourMode::monochrome;
    const int w = std::min(size.x, TDrawBuffer::maxWidth);
    if (w <= 0 || size.y <= 0) return;
    const int faceW = size.y > 1 ? w - 1 : w;
    const int faceRows = size.y > 1 ? size.y - 1 : 1;
    const int titleRow = (faceRows - 1) / 2;
    const int titleLen = title != nullptr ? cstrlen(title) : 0;
    const int titleX = (flags & bfLeftJust) != 0 ? 1 : std::max((faceW - titleLen) / 2, 0);
    // The focus markers go where they leave the title whole.
    const bool markers = mono && focused && titleX >= 1 && titleX + titleLen <= faceW - 1;
    // Pushed in, the face covers its shadow: one column to the right, nothing below it.
    const bool pushed = down_ && size.y > 1;
    const int left = pushed ? 1 : 0;
    for (int y = 0; y < faceRows; ++y) {
        TDrawBuffer b;
        if (pushed) b.moveChar(0, ' ', shadow, 1);
        b.moveChar(left, ' ', face, faceW);
        if (y == titleRow && title != nullptr)
            b.moveCStr(left + titleX, title, static_cast<ushort>(face | (hot << 8)),
                       faceW - titleX);
        if (y == titleRow && markers) {
            b.moveChar(left, kFocusLeft, face, 1);
            b.moveChar(left + faceW - 1, kFocusRight, face, 1);
        }
        if (size.y > 1 && !pushed) {
            uchar side = y == 0 ? kShadowTop : kShadowMiddle;
            // Without colours the shade starts a row down, as the half blocks do.
            if (mono) side = y == 0 ? ' ' : kMonoShadow;
            b.moveChar(faceW, side, shadow, 1);
        }
        writeBuf(0, y, w, 1, b);
    }
    if (size.y > 1) {
        TDrawBuffer b;
        b.moveChar(0, ' ', shadow, w);
        if (!pushed) b.moveChar(1, mono ? kMonoShadow : kShadowBottom, shadow, w - 1);
        writeBuf(0, size.y - 1, w, 1, b);
    }
}

bool TButton::onFace(TPoint where) const {
    if (!mouseInView(where)) return false;
    const TPoint p = makeLocal(where);
    return size.y <= 1 || (p.x < size.x - 1 && p.y < size.y - 1);
}

void TButton::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    switch (event.what) {
        case evMouseDown: {
            if ((state & sfDisabled) == 0 && onFace(event.mouse.where)) {
                // Follow the drag: pushed in while over the face, pressed at a release there.
                TEvent e = event;
                do {
                    const bool over = onFace(e.mouse.where);
                    if (over != down_) {
                        down_ = over;
                        drawView();
                    }
                } while (mouseEvent(e, evMouseMove | evMouseAuto));
                const bool released = e.what == evMouseUp && onFace(e.mouse.where);
                down_ = false;
                drawView();
                if (released) press();
            }
            clearEvent(event);
            break;
        }
        case evKeyDown: {
            const char c = hotKey(title);
            const bool hotPressed = c != 0 && getAltChar(event.keyDown.keyCode) == c;
            const bool keyPressed =
                owner != nullptr && owner->phase == TGroup::phFocused && (state & sfFocused) != 0 &&
                (event.keyDown.charScan.charCode == ' ' || event.keyDown.keyCode == kbEnter);
            if (hotPressed || keyPressed) {
                press();
                clearEvent(event);
            }
            break;
        }
        case evBroadcast:
            if (event.message.command == cmDefault && (flags & bfDefault) != 0 &&
                (state & sfDisabled) == 0) {
                press();
                clearEvent(event);
            }
            break;
        default:
            break;
    }
}

void TButton::press() {
    if ((flags & bfBroadcast) != 0) {
        message(owner, evBroadcast, command, this);
    } else {
        TEvent e = messageEvent(evCommand, command, this);
        putEvent(e);
    }
}

}  // namespace valdemo
