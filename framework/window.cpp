/*
 * Draws a window's border, title and close box, and turns presses, keys and commands into closing,
 * moving and focus changes. The frame reads title, flags and focus from its owner, and answers a
 * press on the top line with a posted cmClose or a call to beginDrag. During a move
 * TWindow::handleEvent offers events to handleMove first; placeAt shifts the window and endMove
 * keeps or undoes the result. The window stands at origin, while place is the position it should
 * have when the owner has room, and the start fields hold what a cancelled move restores.
 */
#include "framework/window.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "framework/box_glyphs.h"
#include "framework/strutil.h"

namespace {

// The frame's lines, indexed by TBoxPart: double while the window is focused, single otherwise.
constexpr const uchar* kDouble = kDoubleBox;
constexpr const uchar* kSingle = kSingleBox;
constexpr uchar kCloseMark = 0xFE;  // small square

}  // namespace

TFrame::TFrame(const TRect& bounds) : TView(bounds) {
    eventMask |= evBroadcast;
}

// draw passes getColor 1-based positions in this list (1 passive, 2 active, 3 icon, 4 title, 5
// interior), so the order here and the numbers there must change together.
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
        // Twelve columns stay free so that the title and its two blanks clear the close box and
        // the corners. At width 30 a long title is cut to 18 characters starting at column 6; its
        // left blank falls on column 5, just past the box.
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
    // Width 7 is the least that leaves a line cell between the box and the right corner.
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
    if (w == nullptr || p.y != 0) return;
    if ((w->flags & wfClose) != 0 && (w->state & sfFocused) != 0 && p.x >= closeBoxX &&
        p.x <= closeBoxX + 2) {
        // Posted as an event because closing right here could destroy this frame while its handler
        // still runs. The window pointer goes along so that other windows ignore the command.
        TEvent e = messageEvent(evCommand, cmClose, w);
        putEvent(e);
        clearEvent(event);
    } else if ((w->flags & wfMove) != 0 && (event.mouse.buttons & mbLeftButton) != 0) {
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

// The old title is freed before the copy is made, so aTitle must not point into the current title.
void TWindow::setTitle(const char* aTitle) {
    delete[] title;
    title = newStr(aTitle);
}

TPalette TWindow::getPalette() const {
    static constexpr ColorRole roles[] = {ColorRole::dialogInterior};
    return TPalette{roles, 1};
}

// valid(cmClose) can refuse. Otherwise the window is gone on return, so callers must not touch it
// afterwards; handleEvent clears the event before the call for that reason.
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
    // Subviews get the event first; the cmClose and Tab handling below acts on what they left
    // uncleared.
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

ushort TWindow::getHelpCtx() {
    return moving() ? hcDragging : TGroup::getHelpCtx();
}

// Limits an origin so that at least kept columns of the top line stay inside the owner. If kept is
// 4, a window 20 wide in an owner 80 wide may have x from -16 to 76. The top line may sit on any
// owner row; the lower bound of 0 on maxY matters for an owner without height, since std::clamp
// needs low <= high.
TPoint TWindow::reachableOrigin(TPoint wanted) const {
    if (owner == nullptr) return wanted;
    const TPoint room = owner->size;
    const int kept = std::min({titleKept, size.x, room.x});
    const int minX = kept - size.x;
    const int maxX = std::max(room.x - kept, minX);
    const int maxY = std::max(room.y - 1, 0);
    return TPoint(std::clamp(wanted.x, minX, maxX), std::clamp(wanted.y, 0, maxY));
}

// Starts from place, not origin, and leaves place unchanged, so a window pushed in by a shrinking
// owner returns to its old position when this runs again after the owner has grown.
void TWindow::keepReachable() {
    const TPoint o = reachableOrigin(place);
    moveTo(o.x, o.y);
}

void TWindow::placeAt(TPoint to) {
    const TPoint o = reachableOrigin(to);
    // When the limited target equals the present origin, moved stays as it was, so a click on the
    // title without motion does not count as a move.
    if (o == origin) return;
    moveTo(o.x, o.y);
    place = origin;
    moved = True;
}

void TWindow::beginDrag(TPoint where) {
    if ((flags & wfMove) == 0 || owner == nullptr) return;
    // If a move is already running, the saved start is kept, so cancelling still goes back to
    // where the first one began.
    if (!moving()) {
        startOrigin = origin;
        startPlace = place;
        startMoved = moved;
        setState(sfDragging, True);
    }
    moveMode = MoveMode::mouse;
    // The grabbed point relative to the window: with the origin at (10,5), a press at (14,5) gives
    // (4,0), and a pointer at (20,8) then puts the origin at (16,8).
    grab = makeLocal(where);
}

void TWindow::beginKeyMove() {
    if ((flags & wfMove) == 0 || owner == nullptr || moving()) return;
    startOrigin = origin;
    startPlace = place;
    startMoved = moved;
    moveMode = MoveMode::keys;
    setState(sfDragging, True);
}

void TWindow::endMove(Boolean keep) {
    moveMode = MoveMode::none;
    setState(sfDragging, False);
    if (keep) return;
    // Back to where the move began; a window the user had never moved goes back to being
    // placed by its owner, which may have been resized in the meantime.
    moved = startMoved;
    place = startPlace;
    moveTo(startOrigin.x, startOrigin.y);
    if (owner == nullptr) return;
    if (moved)
        keepReachable();
    else if ((options & ofCentered) != 0)
        owner->centreView(this);
}

// True means the event is used up and handleEvent clears it; False lets it go on to normal
// handling, whether or not the move has ended.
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
            // Lines up the right edges, also for a window wider than its owner: 40 - 60 gives x =
            // -20.
            placeAt(TPoint(room.x - size.x, origin.y));
            break;
        case kbPgUp:
            placeAt(TPoint(origin.x, 0));
            break;
        case kbPgDn:
            // For a window taller than its owner this is negative, and placeAt raises it to row 0
            // so that the title stays visible.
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
