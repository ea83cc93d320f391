#include "framework/window.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "framework/strutil.h"

namespace {

// Code page 437 box characters: corners top-left, top-right, bottom-left, bottom-right, then
// horizontal and vertical lines.
constexpr uchar kDouble[6] = {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA};
constexpr uchar kSingle[6] = {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3};
constexpr uchar kCloseMark = 0xFE;  // small square

}  // namespace

TFrame::TFrame(const TRect& bounds) : TView(bounds) {
    eventMask |= evBroadcast;
}

TPalette TFrame::getPalette() const {
    static constexpr ColorRole roles[] = {ColorRole::framePassive, ColorRole::frameActive,
                                          ColorRole::frameIcon, ColorRole::dialogTitle,
                                          ColorRole::dialogInterior};
    return TPalette{roles, 5};
}

void TFrame::draw() {
    const TWindow* w = dynamic_cast<const TWindow*>(owner);
    const bool active = owner != nullptr && (owner->state & sfFocused) != 0;
    const uchar* box = active ? kDouble : kSingle;
    const uchar frameAttr = static_cast<uchar>(getColor(active ? 2 : 1));
    const uchar interior = static_cast<uchar>(getColor(5));
    const int width = std::min(size.x, TDrawBuffer::maxWidth);
    if (width <= 0 || size.y <= 0) return;

    TDrawBuffer b;
    // Top line with the title and the close box.
    b.moveChar(0, box[4], frameAttr, width);
    b.putChar(0, box[0]);
    b.putChar(width - 1, box[1]);
    if (w != nullptr && w->title != nullptr) {
        const int room = width - 12;
        int len = static_cast<int>(std::strlen(w->title));
        if (room > 0) {
            len = std::min(len, room);
            const int x = (width - len) / 2;
            const uchar titleAttr = static_cast<uchar>(getColor(active ? 4 : 1));
            b.moveChar(x - 1, ' ', titleAttr, len + 2);
            b.moveStr(x, w->title, titleAttr, len);
        }
    }
    if (active && w != nullptr && (w->flags & wfClose) != 0 && width >= closeBoxX + 5) {
        const uchar icon = static_cast<uchar>(getColor(3));
        b.moveChar(closeBoxX, '[', frameAttr, 1);
        b.moveChar(closeBoxX + 1, kCloseMark, icon, 1);
        b.moveChar(closeBoxX + 2, ']', frameAttr, 1);
    }
    writeBuf(0, 0, width, 1, b);

    // Sides and interior.
    if (size.y > 2) {
        TDrawBuffer m;
        m.moveChar(0, ' ', interior, width);
        m.moveChar(0, box[5], frameAttr, 1);
        m.moveChar(width - 1, box[5], frameAttr, 1);
        writeLine(0, 1, width, size.y - 2, m);
    }
    if (size.y > 1) {
        TDrawBuffer e;
        e.moveChar(0, box[4], frameAttr, width);
        e.putChar(0, box[2]);
        e.putChar(width - 1, box[3]);
        writeBuf(0, size.y - 1, width, 1, e);
    }
}

void TFrame::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    if (event.what != evMouseDown) return;
    const TPoint p = makeLocal(event.mouse.where);
    TWindow* w = dynamic_cast<TWindow*>(owner);
    if (w != nullptr && (w->flags & wfClose) != 0 && (w->state & sfFocused) != 0 && p.y == 0 &&
        p.x >= closeBoxX && p.x <= closeBoxX + 2) {
        TEvent e = messageEvent(evCommand, cmClose, w);
        putEvent(e);
        clearEvent(event);
    }
}

TWindow::TWindow(const TRect& bounds, const char* aTitle, short aNumber)
    : TGroup(bounds), number(aNumber) {
    state |= sfShadow;
    options |= ofSelectable | ofTopSelect;
    flags = wfMove | wfGrow | wfClose | wfZoom;
    title = newStr(aTitle);
    frame = initFrame(getExtent());
    insert(frame);
}

TWindow::~TWindow() {
    delete[] title;
}

TFrame* TWindow::initFrame(TRect r) {
    return new (std::nothrow) TFrame(r);
}

const char* TWindow::getTitle(short) {
    return title;
}

void TWindow::setTitle(const char* aTitle) {
    delete[] title;
    title = newStr(aTitle);
}

TPalette TWindow::getPalette() const {
    static constexpr ColorRole roles[] = {ColorRole::dialogInterior};
    return TPalette{roles, 1};
}

void TWindow::close() {
    if (valid(cmClose)) TObject::destroy(this);
}

void TWindow::handleEvent(TEvent& event) {
    TGroup::handleEvent(event);
    if (event.what == evCommand && event.message.command == cmClose) {
        if ((flags & wfClose) != 0 &&
            (event.message.infoPtr == nullptr || event.message.infoPtr == this)) {
            clearEvent(event);
            if ((state & sfModal) == 0) {
                close();
            } else {
                TEvent e = messageEvent(evCommand, cmCancel);
                putEvent(e);
            }
        }
    } else if (event.what == evKeyDown) {
        if (event.keyDown.keyCode == kbTab) {
            focusNext(False);
            clearEvent(event);
        } else if (event.keyDown.keyCode == kbShiftTab) {
            focusNext(True);
            clearEvent(event);
        }
    }
}

void TWindow::setState(ushort aState, Boolean enable) {
    TGroup::setState(aState, enable);
}
