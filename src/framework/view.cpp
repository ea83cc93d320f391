/*
 * Base behaviour of everything on screen: position and size, drawing, colours, focus, modality,
 * event passing and streaming. Positions are relative to the owner, so global coordinates, colour
 * scheme, visibility and event supply are all found by walking up the owner chain. Output goes
 * through a draw context that exists only while drawIn runs; getColor takes the colour mode from
 * it and writeBuf the cells and the clip. Focus and state changes are passed to the owner, which
 * keeps the current subview.
 */
#include <valdemo/framework/view.h>

#include <algorithm>

#include <valdemo/framework/group.h>

namespace valdemo {

namespace {

constexpr int kMaxCoord = 32767;

// Keeps coordinates within 16 signed bits, which is what writeView stores.
int clampCoord(int v) {
    return std::clamp(v, -kMaxCoord, kMaxCoord);
}

}  // namespace

TView::TView(const TRect& bounds) {
    setBounds(bounds);
}

TView::TView(StreamableInit) {}

TView::~TView() {
    if (owner != nullptr) owner->remove(this);
}

void TView::shutDown() {
    if (owner != nullptr) owner->remove(this);
}

TRect TView::getBounds() const {
    return TRect(origin, origin + size);
}

TRect TView::getExtent() const {
    return TRect(0, 0, size.x, size.y);
}

void TView::setBounds(const TRect& bounds) {
    origin = TPoint(clampCoord(bounds.a.x), clampCoord(bounds.a.y));
    // A rectangle whose end lies before its start gives size 0, so a size is never negative.
    size = TPoint(std::clamp(bounds.b.x - bounds.a.x, 0, kMaxCoord),
                  std::clamp(bounds.b.y - bounds.a.y, 0, kMaxCoord));
}

void TView::moveTo(int x, int y) {
    origin = TPoint(clampCoord(x), clampCoord(y));
}

void TView::growTo(int x, int y) {
    size = TPoint(std::clamp(x, 0, kMaxCoord), std::clamp(y, 0, kMaxCoord));
}

// Adds up the origins on the way to the top: (0, 0) in a view at (2, 1) inside a window at (10, 5)
// becomes (12, 6). makeLocal subtracts the same sum.
TPoint TView::makeGlobal(TPoint source) const {
    for (const TView* v = this; v != nullptr; v = v->owner) source += v->origin;
    return source;
}

TPoint TView::makeLocal(TPoint source) const {
    for (const TView* v = this; v != nullptr; v = v->owner) source -= v->origin;
    return source;
}

Boolean TView::mouseInView(TPoint mouse) const {
    return getExtent().contains(makeLocal(mouse));
}

Boolean TView::containsMouse(const TEvent& event) const {
    return (state & sfVisible) != 0 && mouseInView(event.mouse.where);
}

void TView::draw() {
    TDrawBuffer b;
    b.moveChar(0, ' ', static_cast<uchar>(getColor(1)), size.x);
    writeLine(0, 0, size.x, size.y, b);
}

// Nothing is painted here, because the program draws a whole frame before it waits for more input.
void TView::drawView() {}

void TView::drawIn(const TDrawContext& ctx) {
    // The former context is put back afterwards, so nested drawing works and a write outside
    // drawIn finds no context and does nothing.
    const TDrawContext* const saved = drawContext_;
    drawContext_ = &ctx;
    draw();
    drawContext_ = saved;
}

Boolean TView::exposed() const {
    for (const TView* v = this; v != nullptr; v = v->owner)
        if ((v->state & sfVisible) == 0) return False;
    return True;
}

TPalette TView::getPalette() const {
    static constexpr ColorRole roles[] = {ColorRole::dialogInterior};
    return TPalette{roles, 1};
}

ColorScheme TView::colorScheme() const {
    return owner != nullptr ? owner->colorScheme() : ColorScheme::normal;
}

ColourMode TView::colourMode() const {
    return drawContext_ != nullptr ? drawContext_->mode : ColourMode::sixteen;
}

// Translates two palette indices at once, one in each byte, counting from 1; index 0 yields 0. For
// the status line in 16 colours, 0x0201 looks up entry 1 (0x70) and entry 2 (0x71) and returns
// 0x7170.
ushort TView::getColor(ushort color) const {
    const TPalette pal = getPalette();
    const ColorScheme scheme = colorScheme();
    const ColourMode mode = colourMode();
    auto one = [&](uchar index) -> uchar {
        if (index == 0) return 0;
        if (index > pal.count || pal.roles == nullptr)
            return colorOf(ColorRole::errorColor, ColorScheme::normal, mode);
        return colorOf(pal.roles[index - 1], scheme, mode);
    };
    return static_cast<ushort>(one(static_cast<uchar>(color & 0xFF)) |
                               (one(static_cast<uchar>(color >> 8)) << 8));
}

// Copies w by h cells of b, stored row after row, to x, y in the view. Whatever falls outside the
// view, the context's clip or the screen is cut off, so callers may pass positions that are partly
// out of sight.
void TView::writeBuf(int x, int y, int w, int h, const TDrawBuffer& b) {
    if (drawContext_ == nullptr || drawContext_->cells == nullptr || w <= 0 || h <= 0) return;
    const TDrawContext& ctx = *drawContext_;
    const TPoint g = makeGlobal(TPoint(0, 0));
    TRect clip(g, g + size);
    clip.intersect(ctx.clip);
    clip.intersect(TRect(0, 0, ctx.size.x, ctx.size.y));
    if (clip.isEmpty()) return;
    // The columns of each row that lie inside the clip: one span, copied in one go.
    const int left = g.x + x;
    // With left at 5, w of 10 and a clip from 8 to 12, c0 is 3 and c1 is 7: buffer cells 3 to 6
    // land in screen columns 8 to 11.
    const int c0 = std::max(0, clip.a.x - left);
    const int c1 = std::min(w, clip.b.x - left);
    if (c0 >= c1) return;
    const TScreenCell* src = b.data();
    for (int r = 0; r < h; ++r) {
        const long first = static_cast<long>(r) * w + c0;  // row r starts at cell r * w of b
        if (first >= TDrawBuffer::maxWidth) break;
        const int sy = g.y + y + r;
        if (sy < clip.a.y || sy >= clip.b.y) continue;
        const long end = std::min(static_cast<long>(r) * w + c1, long{TDrawBuffer::maxWidth});
        std::copy(src + first, src + end, ctx.cells + sy * ctx.size.x + left + c0);
    }
}

// Repeats the same w cells on h rows, unlike writeBuf, which takes the next w cells for each row.
void TView::writeLine(int x, int y, int w, int h, const TDrawBuffer& b) {
    if (w > TDrawBuffer::maxWidth) w = TDrawBuffer::maxWidth;
    for (int r = 0; r < h; ++r) writeBuf(x, y + r, w, 1, b);
}

void TView::writeChar(int x, int y, uchar c, uchar attr, int count) {
    if (count <= 0) return;
    TDrawBuffer b;
    b.moveChar(0, c, attr, count);
    writeBuf(x, y, std::min(count, TDrawBuffer::maxWidth), 1, b);
}

void TView::writeStr(int x, int y, const char* str, uchar attr) {
    if (str == nullptr) return;
    TDrawBuffer b;
    const int n = b.moveStr(0, str, attr);
    writeBuf(x, y, n, 1, b);
}

void TView::setCursor(int x, int y) {
    cursor = TPoint(x, y);
}
void TView::showCursor() {
    setState(sfCursorVis, True);
}
void TView::hideCursor() {
    setState(sfCursorVis, False);
}
void TView::blockCursor() {
    setState(sfCursorIns, True);
}
void TView::normalCursor() {
    setState(sfCursorIns, False);
}

void TView::handleEvent(TEvent& event) {
    if (event.what == evMouseDown) {
        if ((state & (sfSelected | sfDisabled)) == 0 && (options & ofSelectable) != 0) {
            // The click that selects a view is used up by doing so, unless ofFirstClick lets it
            // through to act as well. It is also used up when the focus is refused.
            if (!focus() || (options & ofFirstClick) == 0) clearEvent(event);
        }
    }
}

void TView::clearEvent(TEvent& event) {
    event.what = evNothing;
    // Leaves the handler's address behind, which message returns to the sender as the answer.
    event.message.infoPtr = this;
}

void TView::getEvent(TEvent& event) {
    if (owner != nullptr)
        owner->getEvent(event);
    else
        event.what = evNothing;
}

void TView::putEvent(TEvent& event) {
    if (owner != nullptr) owner->putEvent(event);
}

Boolean TView::eventAvail() {
    return owner != nullptr ? owner->eventAvail() : False;
}

Boolean TView::inputEnded() {
    return owner != nullptr ? owner->inputEnded() : False;
}

// Reads events during a drag. True means an event wanted by mask with a button still down; False
// ends the drag, on a release, the end of input or an event of another kind.
Boolean TView::mouseEvent(TEvent& event, ushort mask) {
    // Empty events come from a view that took one on the way (the status line) or from a test
    // script; each one is a finished wait, but a chain of views with no application at its top
    // would hand them out without waiting, so only a bounded run of them is read.
    constexpr int kMaxEmpty = 64;
    int empty = 0;
    for (;;) {
        getEvent(event);
        if (event.what == evNothing) {
            if (inputEnded() || ++empty > kMaxEmpty) return False;
            continue;
        }
        empty = 0;
        if (event.what == evMouseUp) return False;
        if ((event.what & (evMouseMove | evMouseAuto)) != 0) {
            // A move with no button down means the release was missed, so it is reported as one.
            if (event.mouse.buttons == 0) {
                event.what = evMouseUp;
                return False;
            }
            if ((event.what & mask) != 0) return True;
            continue;
        }
        // An event that does not belong to the drag goes back to the queue for the normal loop,
        // and the caller gets an empty one.
        putEvent(event);
        event = TEvent();
        return False;
    }
}

void TView::endModal(ushort command) {
    TView* t = topView();
    // The command is passed to the nearest modal view up the chain; a modal view has to override
    // this to end itself, as the call stops here when that view is this one.
    if (t != nullptr && t != this) t->endModal(command);
}

ushort TView::execute() {
    return cmCancel;
}

TView* TView::topView() {
    TView* p = this;
    while (p != nullptr && (p->state & sfModal) == 0) p = p->owner;
    return p;
}

void TView::setState(ushort aState, Boolean enable) {
    if (enable)
        state |= aState;
    else
        state &= static_cast<ushort>(~aState);
    // The state is already changed when the broadcast goes out, so receivers see the new focus; a
    // view without an owner has nobody to tell.
    if (owner == nullptr) return;
    if ((aState & sfFocused) != 0)
        message(owner, evBroadcast, enable ? cmReceivedFocus : cmReleasedFocus, this);
}

void TView::select() {
    if ((options & ofSelectable) == 0) return;
    if ((options & ofTopSelect) != 0) makeFirst();
    if (owner != nullptr) owner->setCurrent(this, normalSelect);
}

Boolean TView::focus() {
    if ((state & (sfSelected | sfModal)) != 0 || owner == nullptr) return True;
    // The owners take the focus first, from the top down. The current view may then refuse to let
    // go if it has ofValidate and its contents are not valid, and in that case the focus within
    // this owner stays where it was.
    if (!owner->focus()) return False;
    TView* cur = owner->current;
    if (cur != nullptr && cur != this && (cur->options & ofValidate) != 0 &&
        !cur->valid(cmReleasedFocus))
        return False;
    select();
    return True;
}

void TView::show() {
    if ((state & sfVisible) == 0) setState(sfVisible, True);
}

void TView::hide() {
    if ((state & sfVisible) != 0) setState(sfVisible, False);
}

void TView::makeFirst() {
    if (owner == nullptr || owner->last() == this) return;
    auto& v = owner->subviews;
    // The end of the list is the top of the stack, so moving the view there raises it above its
    // siblings while their own order is kept.
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    v.push_back(this);
}

TView* TView::nextView() const {
    if (owner == nullptr) return nullptr;
    const int i = owner->indexOf(this);
    return (i >= 0 && i + 1 < owner->count()) ? owner->at(i + 1) : nullptr;
}

TView* TView::prevView() const {
    if (owner == nullptr) return nullptr;
    const int i = owner->indexOf(this);
    return i > 0 ? owner->at(i - 1) : nullptr;
}

ushort TView::getHelpCtx() {
    return helpCtx;
}

Boolean TView::valid(ushort) {
    return True;
}
ushort TView::dataSize() {
    return 0;
}
void TView::getData(void*) {}
void TView::setData(void*) {}

// The order and width of these fields must match readView exactly.
void TView::writeView(opstream& os) const {
    os.writeWord(static_cast<ushort>(static_cast<short>(origin.x)));
    os.writeWord(static_cast<ushort>(static_cast<short>(origin.y)));
    os.writeWord(static_cast<ushort>(static_cast<short>(size.x)));
    os.writeWord(static_cast<ushort>(static_cast<short>(size.y)));
    os.writeWord(options);
    os.writeWord(eventMask);
    // Only lasting properties are stored; selection, focus and modality belong to the running
    // program and are left out.
    os.writeWord(static_cast<ushort>(
        state & (sfVisible | sfCursorVis | sfCursorIns | sfShadow | sfDisabled)));
    os.writeWord(helpCtx);
}

void TView::readView(ipstream& is) {
    // The cast to short restores the sign: -2 is stored as 0xFFFE and would otherwise come back as
    // 65534.
    const int x = static_cast<short>(is.readWord());
    const int y = static_cast<short>(is.readWord());
    const int w = static_cast<short>(is.readWord());
    const int h = static_cast<short>(is.readWord());
    setBounds(TRect(x, y, x + std::max(w, 0), y + std::max(h, 0)));
    options = is.readWord();
    eventMask = is.readWord();
    state = static_cast<ushort>(is.readWord() &
                                (sfVisible | sfCursorVis | sfCursorIns | sfShadow | sfDisabled));
    helpCtx = is.readWord();
    owner = nullptr;
}

// Delivers the event at once, bypassing the queue. The result is the infoPtr left by whoever
// cleared the event, normally that view, or null when nobody took it.
void* message(TView* receiver, ushort what, ushort command, void* infoPtr) {
    if (receiver == nullptr) return nullptr;
    TEvent event = messageEvent(what, command, infoPtr);
    receiver->handleEvent(event);
    return event.what == evNothing ? event.message.infoPtr : nullptr;
}

// Null for a view without an owner, so callers have to check; the view itself is never returned.
TGroup* TView::treeTop() const {
    TGroup* top = owner;
    while (top != nullptr && top->owner != nullptr) top = top->owner;
    return top;
}

}  // namespace valdemo
