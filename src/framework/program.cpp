/*
 * Runs the application's screen: a group that holds the desktop, status line and menu bar,
 * supplies events to the views below it, and paints whole frames for the screen driver. getEvent
 * is the hub: it serves queued events first, otherwise draws a frame and waits on the driver, then
 * applies a resize and lets the status line turn a key or click into a command. The static
 * pointers give other code access to the running program and its three main views; the constructor
 * sets them, and shutDown and the destructor clear them.
 */
#include <valdemo/framework/program.h>

#include <algorithm>
#include <new>

#include <valdemo/framework/desktop.h>
#include <valdemo/framework/dialog.h>
#include <valdemo/framework/menu.h>
#include <valdemo/framework/statusline.h>

namespace valdemo {

TProgram* TProgram::application = nullptr;
TDeskTop* TProgram::deskTop = nullptr;
TMenuBar* TProgram::menuBar = nullptr;
TStatusLine* TProgram::statusLine = nullptr;

namespace {

constexpr int kMaxSide = TScreenDriver::maxSide;
constexpr TPoint kSizeWithoutDriver(80, 25);

// The driver's size, clamped to the largest screen.
TPoint screenSize() {
    // Without a driver the program still gets a usable 80 by 25 area, so views can be built and
    // laid out before any screen exists.
    const TScreenDriver* d = screenDriver();
    TPoint s = d != nullptr ? d->size() : kSizeWithoutDriver;
    return TPoint(std::clamp(s.x, 0, kMaxSide), std::clamp(s.y, 0, kMaxSide));
}

}  // namespace

TProgInit::TProgInit(TStatusLine* (*cStatusLine)(TRect), TMenuBar* (*cMenuBar)(TRect),
                     TDeskTop* (*cDeskTop)(TRect))
    : createStatusLine(cStatusLine), createMenuBar(cMenuBar), createDeskTop(cDeskTop) {}

TProgram::TProgram()
    : TProgInit(&TProgram::initStatusLine, &TProgram::initMenuBar, &TProgram::initDeskTop),
      TGroup(TRect(TPoint(0, 0), screenSize())) {
    application = this;
    // The previous reporter is kept so that the destructor can put it back.
    outerReporter_ = setErrorReporter(&reporter_);
    state = sfVisible | sfSelected | sfFocused | sfModal | sfExposed;
    options = 0;
    if (createDeskTop != nullptr) {
        // Insertion order is stacking order: the desktop goes in first and lies lowest, the menu
        // bar last. getEvent relies on this when it searches the views from the back for the
        // topmost one under the pointer.
        deskTop = createDeskTop(getExtent());
        insert(deskTop);
    }
    if (createStatusLine != nullptr) {
        statusLine = createStatusLine(getExtent());
        insert(statusLine);
    }
    if (createMenuBar != nullptr) {
        menuBar = createMenuBar(getExtent());
        insert(menuBar);
    }
}

TProgram::~TProgram() {
    // Restored only while this program's reporter is still the installed one; a reporter set later
    // by someone else stays in place.
    if (errorReporter() == &reporter_) setErrorReporter(outerReporter_);
    if (application == this) {
        application = nullptr;
        deskTop = nullptr;
        menuBar = nullptr;
        statusLine = nullptr;
    }
}

void TProgram::shutDown() {
    // The shared pointers go before the group shuts down, so code that runs meanwhile finds null
    // instead of a view being taken apart. The application pointer itself stays valid until the
    // end.
    if (application == this) {
        statusLine = nullptr;
        menuBar = nullptr;
        deskTop = nullptr;
    }
    TGroup::shutDown();
    pending.clear();
    if (application == this) application = nullptr;
}

TStatusLine* TProgram::initStatusLine(TRect r) {
    r.a.y = r.b.y - 1;
    TStatusItem* quit = new (std::nothrow) TStatusItem("~Alt-X~ Exit", kbAltX, cmQuit);
    TStatusItem* menu = new (std::nothrow) TStatusItem(nullptr, kbF10, cmMenu, quit);
    if (menu == nullptr) {
        delete quit;  // the definition below then has no items
        quit = nullptr;
    }
    TStatusDef* def = new (std::nothrow) TStatusDef(0, 0xFFFF, menu);
    // The items are deleted one by one because an item does not delete its successor; that is the
    // work of the definition, which was not created here.
    if (def == nullptr) {
        delete quit;
        delete menu;
        return nullptr;
    }
    TStatusLine* s = new (std::nothrow) TStatusLine(r, *def);
    // A finished status line deletes its definitions itself, so def is freed here only when there
    // is no line to own it.
    if (s == nullptr) delete def;
    return s;
}

TMenuBar* TProgram::initMenuBar(TRect r) {
    r.b.y = r.a.y + 1;
    TMenu* m = new (std::nothrow) TMenu();
    if (m == nullptr) return nullptr;
    TMenuBar* bar = new (std::nothrow) TMenuBar(r, m);
    if (bar == nullptr) delete m;
    return bar;
}

TDeskTop* TProgram::initDeskTop(TRect r) {
    r.a.y += 1;
    r.b.y -= 1;
    // On a screen one row high the top becomes 1 and the bottom 0; raising the bottom to 1 gives
    // an empty desktop instead of an inverted rectangle.
    if (r.b.y < r.a.y) r.b.y = r.a.y;
    return new (std::nothrow) TDeskTop(r);
}

void TProgram::getEvent(TEvent& event) {
    if (!pending.empty()) {
        event = pending.front();
        pending.erase(pending.begin());
    } else if (inputEnded_) {
        event = TEvent();
        return;
    } else {
        TScreenDriver* d = screenDriver();
        // What came in with the last read is handled before the next frame is drawn.
        if (d == nullptr || !d->eventReady()) redraw();
        event = TEvent();
        if (d == nullptr || !d->waitEvent(event)) {
            // The end of input is permanent: once the driver fails to deliver, later calls return
            // empty events without waiting, though events still in the queue are handed out first.
            inputEnded_ = True;
            event = TEvent();
            return;
        }
    }
    // The views are laid out anew before the event is passed on, so whoever receives the broadcast
    // already sees the new sizes.
    if (event.what == evBroadcast && event.message.command == cmScreenChanged) {
        if (screenDriver() != nullptr) setScreenSize(screenSize());
    }
    if (statusLine != nullptr && indexOf(statusLine) >= 0) {
        // While an item of the status line is held, every mouse event up to the release is its.
        bool toStatus = event.what == evKeyDown ||
                        ((event.what & evMouse) != 0 && statusLine->held() != nullptr);
        if (event.what == evMouseDown && !toStatus) {
            // Only when the status line is the topmost view under the pointer.
            for (auto it = views().rbegin(); it != views().rend(); ++it) {
                if ((*it)->containsMouse(event)) {
                    toStatus = *it == statusLine;
                    break;
                }
            }
        }
        if (toStatus)
            statusLine->handleEvent(event);
        else if (event.what == evMouseDown)
            statusLine->clearHint();  // a click anywhere ends a refused key's hint
    }
}

void TProgram::putEvent(TEvent& event) {
    // A full queue drops the new event and keeps the older ones in order.
    if (static_cast<int>(pending.size()) < maxPending) pending.push_back(event);
}

Boolean TProgram::eventAvail() {
    return !pending.empty();
}

void TProgram::handleEvent(TEvent& event) {
    // The subviews get the event first, so a view that clears cmQuit keeps the program running.
    TGroup::handleEvent(event);
    if (event.what == evCommand && event.message.command == cmQuit) {
        endModal(cmQuit);
        clearEvent(event);
    }
}

void TProgram::run() {
    execute();
}

// Takes charge of p on failure: a null result means the view has been destroyed and the caller
// must not touch it again.
TView* TProgram::validView(TView* p) {
    if (p == nullptr) return nullptr;
    if (lowMemory()) {
        TObject::destroy(p);
        outOfMemory();
        return nullptr;
    }
    if (!p->valid(cmValid)) {
        TObject::destroy(p);
        return nullptr;
    }
    return p;
}

// The dialog is consumed in every case, either by validView or after it has run, so the caller
// must not use or delete it. Data is read back before the destruction, and not at all after
// cmCancel, which is also the result for a dialog that failed validation.
ushort TProgram::executeDialog(TDialog* dialog, void* data) {
    ushort c = cmCancel;
    if (validView(dialog) != nullptr) {
        if (data != nullptr) dialog->setData(data);
        TGroup* host = deskTop != nullptr ? static_cast<TGroup*>(deskTop) : this;
        c = host->execView(dialog);
        if (c != cmCancel && data != nullptr) dialog->getData(data);
        TObject::destroy(dialog);
    }
    return c;
}

void TProgram::setScreenSize(TPoint s) {
    s = TPoint(std::clamp(s.x, 0, kMaxSide), std::clamp(s.y, 0, kMaxSide));
    setBounds(TRect(0, 0, s.x, s.y));
    int top = 0;
    // For 80 by 25 the menu bar gets row 0, the status line row 24 and the desktop rows 1 to 23.
    // With one row, top is 1 and bottom 0, and the max below leaves the desktop empty.
    int bottom = s.y;
    if (menuBar != nullptr) {
        top = std::min(1, s.y);
        menuBar->setBounds(TRect(0, 0, s.x, top));
    }
    if (statusLine != nullptr) {
        bottom = std::max(s.y - 1, 0);
        statusLine->setBounds(TRect(0, bottom, s.x, s.y));
    }
    if (deskTop != nullptr) {
        deskTop->setBounds(TRect(0, top, s.x, std::max(top, bottom)));
        deskTop->recentre();
    }
}

void TProgram::redraw() {
    TScreenDriver* d = screenDriver();
    if (d == nullptr) return;
    const TPoint s = screenSize();
    // Kept for focusedCursor, which checks the cursor against the size of this frame.
    bufferSize = s;
    buffer.assign(static_cast<std::size_t>(s.x) * static_cast<std::size_t>(s.y),
                  TScreenCell{' ', 0x07});
    TDrawContext ctx;
    ctx.cells = buffer.data();
    ctx.size = s;
    ctx.clip = TRect(0, 0, s.x, s.y);
    ctx.clip.intersect(getBounds());
    ctx.mode = d->colourMode();
    if (!ctx.clip.isEmpty()) drawIn(ctx);
    TPoint where;
    bool visible = false;
    TCursorShape shape = TCursorShape::insert;
    focusedCursor(where, visible, shape);
    d->flush(buffer.data(), s, where, visible, shape);
}

void TProgram::focusedCursor(TPoint& where, bool& visible, TCursorShape& shape) {
    visible = false;
    where = TPoint(0, 0);
    shape = TCursorShape::insert;
    // Follows the current subview down from the program to the innermost one, which is where
    // typing goes.
    TView* v = this;
    for (;;) {
        TGroup* g = dynamic_cast<TGroup*>(v);
        if (g == nullptr || g->current == nullptr) break;
        v = g->current;
    }
    if ((v->state & (sfCursorVis | sfFocused)) != (sfCursorVis | sfFocused)) return;
    if ((v->state & sfCursorIns) != 0) shape = TCursorShape::overwrite;
    if (!v->getExtent().contains(v->cursor)) return;
    where = v->makeGlobal(v->cursor);
    // The cursor must lie inside the view and all its owners; a field scrolled or moved partly out
    // of its window would otherwise show a cursor on top of something else.
    for (const TView* p = v; p != nullptr; p = p->owner) {
        const TPoint g = p->makeGlobal(TPoint(0, 0));
        if (!TRect(g, g + p->size).contains(where)) return;
    }
    if (!TRect(TPoint(0, 0), bufferSize).contains(where)) return;
    visible = true;
}

}  // namespace valdemo
