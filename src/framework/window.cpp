#include <valdemo/framework/window.h>

#include <algorithm>
#include <cstring>
#include <new>

#include <valdemo/framework/label.h>
#include <valdemo/objects/strutil.h>
#include "framework/box_glyphs.h"

namespace valdemo {

namespace {

// The frame's lines, indexed by TBoxPart: double while the window is focused, single otherwise.
constexpr const uchar* kDouble = kDoubleBox;
constexpr const uchar* kSingle = kSingleBox;
constexpr uchar kCloseMark = 0xFE;  // small square

// A stretch of one axis, b exclusive.
struct Span {
    int a;
    int b;
    int length() const { return b - a; }
};

Span spanOf(const TRect& r, bool vertical) {
    return vertical ? Span{r.a.y, r.b.y} : Span{r.a.x, r.b.x};
}

// v within [lo, hi]; lo when the range is empty.
int between(int v, int lo, int hi) {
    return std::max(lo, std::min(v, hi));
}

// The first of `room` visible coordinates, nearest to v, that shows all of `core` and as much as
// possible of `extra`, which contains core. A core longer than room shows from its start: up to
// `cursor` (its cursor's offset) and at least half the room, the rest of the room going to the
// part of extra just before it (a label's end), so that the cursor wins over the label.
int firstVisible(int v, int room, Span core, Span extra, int cursor) {
    if (extra.length() <= room) return between(v, extra.b - room, extra.a);
    if (core.length() <= room)
        return between(v, std::max(extra.a, core.b - room), std::min(core.a, extra.b - room));
    const int need = std::min(core.length(), std::max(cursor + 1, room - room / 2));
    if (need >= room) return core.a + need - room;
    return core.a - std::min(core.a - extra.a, room - need);
}

// Where p's cursor is in p, when p shows it; (0, 0) otherwise.
TPoint cursorOf(const TView* p) {
    const bool shown = (p->state & sfCursorVis) != 0 && p->getExtent().contains(p->cursor);
    return shown ? p->cursor : TPoint(0, 0);
}

// The attribute with foreground and background exchanged.
uchar inverted(uchar attr) {
    return static_cast<uchar>((attr << 4) | (attr >> 4));
}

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
        // Held down, the box is shown inverted: a release now closes the window.
        const uchar icon = static_cast<uchar>(getColor(3));
        const uchar edge = closeDown_ ? inverted(frameAttr) : frameAttr;
        b.moveChar(closeBoxX, '[', edge, 1);
        b.moveChar(closeBoxX + 1, kCloseMark, closeDown_ ? inverted(icon) : icon, 1);
        b.moveChar(closeBoxX + 2, ']', edge, 1);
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

bool TFrame::onCloseBox(TPoint where) const {
    const TWindow* w = dynamic_cast<const TWindow*>(owner);
    if (w == nullptr || (w->flags & wfClose) == 0 || (w->state & sfFocused) == 0 ||
        size.x < closeBoxX + 5 || !mouseInView(where))
        return false;
    const TPoint p = makeLocal(where);
    return p.y == 0 && p.x >= closeBoxX && p.x <= closeBoxX + 2;
}

void TFrame::trackCloseBox(const TEvent& down) {
    // As a button: held while the pointer stays over the box, acted on at a release over it.
    TEvent e = down;
    do {
        const bool over = onCloseBox(e.mouse.where);
        if (over != closeDown_) {
            closeDown_ = over;
            drawView();
        }
    } while (mouseEvent(e, evMouseMove | evMouseAuto));
    const bool released = e.what == evMouseUp && onCloseBox(e.mouse.where);
    closeDown_ = false;
    drawView();
    if (released) {
        TEvent c = messageEvent(evCommand, cmClose, owner);
        putEvent(c);
    }
}

void TFrame::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    if (event.what != evMouseDown) return;
    TWindow* w = dynamic_cast<TWindow*>(owner);
    if (w == nullptr) return;
    if (onCloseBox(event.mouse.where)) {
        trackCloseBox(event);
        clearEvent(event);
        return;
    }
    if ((w->flags & wfMove) == 0 || (event.mouse.buttons & mbLeftButton) == 0) return;
    const TPoint p = makeLocal(event.mouse.where);
    // The side frames take a window taller than its owner as well: its title may lie above the
    // screen, where the pointer cannot go.
    const bool tall = w->owner != nullptr && w->size.y > w->owner->size.y;
    if (p.y == 0 || (tall && (p.x == 0 || p.x == size.x - 1))) {
        w->beginDrag(event.mouse.where);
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
    if (moving() && handleMove(event)) {
        clearEvent(event);
        return;
    }
    if (event.what == evKeyDown && event.keyDown.keyCode == kbF5 &&
        (event.keyDown.controlKeyState & kbCtrlShift) != 0 && (flags & wfMove) != 0 &&
        owner != nullptr) {
        beginKeyMove();
        clearEvent(event);
        return;
    }
    if (event.what == evBroadcast && event.message.command == cmReceivedFocus)
        keepInSight(static_cast<TView*>(event.message.infoPtr));
    // A key may take the focused control's cursor off the screen (typing in a line wider than
    // it): then the window shifts to show it.
    const bool typed = event.what == evKeyDown;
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
    if (typed) keepCursorInSight();
}

void TWindow::setState(ushort aState, Boolean enable) {
    TGroup::setState(aState, enable);
}

ushort TWindow::getHelpCtx() {
    return moving() ? hcDragging : TGroup::getHelpCtx();
}

TPoint TWindow::reachableOrigin(TPoint wanted) const {
    if (owner == nullptr) return wanted;
    const TPoint room = owner->size;
    const int kept = std::min({titleKept, size.x, room.x});
    const int minX = kept - size.x;
    const int maxX = std::max(room.x - kept, minX);
    // A window larger than its owner may also bring its far edge to the owner's far edge; across
    // the columns the title's limits already allow that.
    const int minY = std::min(room.y - size.y, 0);
    const int maxY = std::max(room.y - 1, 0);
    return TPoint(std::clamp(wanted.x, minX, maxX), std::clamp(wanted.y, minY, maxY));
}

void TWindow::keepReachable() {
    const TPoint o = reachableOrigin(place);
    moveTo(o.x, o.y);
}

void TWindow::keepInSight(TView* p) {
    if (p == nullptr || p == frame || owner == nullptr || moving() || indexOf(p) < 0) return;
    const TPoint room = owner->size;
    if (size.x <= room.x && size.y <= room.y) return;
    const TRect ctl = p->getBounds();
    TRect shown = ctl;
    shown.move(origin.x, origin.y);
    if (shown.a.x >= 0 && shown.a.y >= 0 && shown.b.x <= room.x && shown.b.y <= room.y) return;

    // What should be seen with the control: its label and, where no other control lies further
    // out, the window's edge (so that the first line brings the title along, the last button
    // the bottom frame).
    TRect labelled = ctl;
    for (TView* v : views()) {
        const TLabel* l = dynamic_cast<const TLabel*>(v);
        if (l != nullptr && l->link == p) labelled.Union(l->getBounds());
    }
    bool left = true, up = true, right = true, down = true;
    for (TView* v : views()) {
        if (v == p || (v->options & ofSelectable) == 0 ||
            (v->state & (sfVisible | sfDisabled)) != sfVisible)
            continue;
        const TRect r = v->getBounds();
        left = left && r.a.x >= ctl.a.x;
        up = up && r.a.y >= ctl.a.y;
        right = right && r.b.x <= ctl.b.x;
        down = down && r.b.y <= ctl.b.y;
    }
    TRect edged = labelled;
    if (left) edged.a.x = std::min(edged.a.x, 0);
    if (up) edged.a.y = std::min(edged.a.y, 0);
    if (right) edged.b.x = std::max(edged.b.x, size.x);
    if (down) edged.b.y = std::max(edged.b.y, size.y);

    // Along each axis: the first window coordinate the owner shows is -origin.
    const TPoint cursor = cursorOf(p);
    auto shifted = [&](bool vertical, int at, int span) {
        const Span core = spanOf(ctl, vertical);
        const Span withEdge = spanOf(edged, vertical);
        const Span extra = withEdge.length() <= span ? withEdge : spanOf(labelled, vertical);
        return -firstVisible(-at, span, core, extra, vertical ? cursor.y : cursor.x);
    };
    const TPoint o =
        reachableOrigin(TPoint(shifted(false, origin.x, room.x), shifted(true, origin.y, room.y)));
    // The place the user gave the window stays as it was: after a resize the window goes back
    // to it and shifts again from there as far as the new size needs.
    if (o != origin) moveTo(o.x, o.y);
}

void TWindow::keepCursorInSight() {
    if (owner == nullptr || current == nullptr || moving()) return;
    const TView* p = current;
    if ((p->state & (sfCursorVis | sfFocused)) != (sfCursorVis | sfFocused) ||
        !p->getExtent().contains(p->cursor))
        return;
    const TPoint at = origin + p->origin + p->cursor;
    if (!TRect(TPoint(0, 0), owner->size).contains(at)) keepInSight(current);
}

void TWindow::placeAt(TPoint to) {
    const TPoint o = reachableOrigin(to);
    if (o == origin) return;
    moveTo(o.x, o.y);
    place = origin;
    moved = True;
}

void TWindow::beginDrag(TPoint where) {
    if ((flags & wfMove) == 0 || owner == nullptr) return;
    if (!moving()) {
        startOrigin = origin;
        startPlace = place;
        startMoved = moved;
        startRoom = owner->size;
        setState(sfDragging, True);
    }
    moveMode = MoveMode::mouse;
    grab = makeLocal(where);
}

void TWindow::beginKeyMove() {
    if ((flags & wfMove) == 0 || owner == nullptr || moving()) return;
    startOrigin = origin;
    startPlace = place;
    startMoved = moved;
    startRoom = owner->size;
    moveMode = MoveMode::keys;
    setState(sfDragging, True);
}

void TWindow::endMove(Boolean keep) {
    moveMode = MoveMode::none;
    setState(sfDragging, False);
    if (keep) return;
    // Back to where the move began. When the owner was resized in the meantime the window is
    // laid out as a resize does: at the user's place or, if it had never been moved, placed by
    // its owner, and then shifted to show its current view.
    moved = startMoved;
    place = startPlace;
    moveTo(startOrigin.x, startOrigin.y);
    if (owner == nullptr || owner->size == startRoom) return;
    if (moved)
        keepReachable();
    else if ((options & ofCentered) != 0)
        owner->centreView(this);
    keepInSight(current);
}

Boolean TWindow::handleMove(TEvent& event) {
    if (owner == nullptr) {
        endMove(True);
        return False;
    }
    switch (event.what) {
        case evMouseMove:
        case evMouseUp:
            if (moveMode != MoveMode::mouse) return True;
            // A move without the button means its release was never reported.
            if (event.what == evMouseUp || (event.mouse.buttons & mbLeftButton) != 0)
                placeAt(owner->makeLocal(event.mouse.where) - grab);
            if (event.what == evMouseUp || (event.mouse.buttons & mbLeftButton) == 0) endMove(True);
            return True;
        case evMouseDown:
            // A press ends a move by keys (or a drag whose release was lost) and then does what
            // it always does.
            endMove(True);
            return False;
        case evKeyDown:
            break;
        case evCommand:
            endMove(True);  // Alt-X, F10 and the like end the move and go on
            return False;
        default:
            return False;
    }
    const TPoint room = owner->size;
    switch (event.keyDown.keyCode) {
        case kbLeft:
            placeAt(origin - TPoint(1, 0));
            break;
        case kbRight:
            placeAt(origin + TPoint(1, 0));
            break;
        case kbUp:
            placeAt(origin - TPoint(0, 1));
            break;
        case kbDown:
            placeAt(origin + TPoint(0, 1));
            break;
        case kbHome:
            placeAt(TPoint(0, origin.y));
            break;
        case kbEnd:
            placeAt(TPoint(room.x - size.x, origin.y));
            break;
        case kbPgUp:
            placeAt(TPoint(origin.x, 0));
            break;
        case kbPgDn:
            placeAt(TPoint(origin.x, room.y - size.y));
            break;
        case kbEnter:
            endMove(True);
            break;
        case kbEsc:
            endMove(False);
            break;
        default:
            break;  // every other key is held back while the window moves
    }
    return True;
}

}  // namespace valdemo
