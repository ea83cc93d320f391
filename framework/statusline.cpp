/*
 * Keeps a chain of help-context ranges, each with a chain of items, and works with the items of
 * the range that holds the application's current help context. Drawing and event handling both
 * reselect that range first, so a context change needs no separate notice. A click or key that
 * hits an item turns the event into that item's command. The line deletes its definitions and they
 * delete their items, so both must come from new.
 */
#include "framework/statusline.h"

#include <algorithm>

#include "framework/program.h"
#include "framework/strutil.h"

TStatusItem::TStatusItem(const char* aText, ushort aKeyCode, ushort aCommand, TStatusItem* aNext)
    : next(aNext), text(newStr(aText)), keyCode(aKeyCode), command(aCommand) {}

TStatusItem::~TStatusItem() {
    delete[] text;
}

TStatusDef::TStatusDef(ushort aMin, ushort aMax, TStatusItem* someItems, TStatusDef* aNext)
    : next(aNext), min(aMin), max(aMax), items(someItems) {}

TStatusDef::~TStatusDef() {
    while (items != nullptr) {
        TStatusItem* n = items->next;
        delete items;
        items = n;
    }
}

// The item goes to the last definition of the chain, not to s itself: in a + b + item it lands in
// b.
TStatusDef& operator+(TStatusDef& s, TStatusItem& i) {
    TStatusDef* d = &s;
    while (d->next != nullptr) d = d->next;
    if (d->items == nullptr) {
        d->items = &i;
    } else {
        TStatusItem* p = d->items;
        while (p->next != nullptr) p = p->next;
        p->next = &i;
    }
    return s;
}

TStatusDef& operator+(TStatusDef& s1, TStatusDef& s2) {
    TStatusDef* d = &s1;
    while (d->next != nullptr) d = d->next;
    d->next = &s2;
    return s1;
}

TStatusLine::TStatusLine(const TRect& bounds, TStatusDef& aDefs) : TView(bounds), defs(&aDefs) {
    eventMask |= evBroadcast;
    update(hcNoContext);
}

TStatusLine::~TStatusLine() {
    while (defs != nullptr) {
        TStatusDef* n = defs->next;
        delete defs;
        defs = n;
    }
}

TPalette TStatusLine::getPalette() const {
    static constexpr ColorRole roles[] = {ColorRole::statusNormal, ColorRole::statusHot};
    return TPalette{roles, 2};
}

void TStatusLine::update(ushort helpContext) {
    TStatusDef* p = defs;
    while (p != nullptr && !(helpContext >= p->min && helpContext <= p->max)) p = p->next;
    // The first matching range wins; a context outside all of them leaves the line empty.
    items = p != nullptr ? p->items : nullptr;
}

void TStatusLine::draw() {
    if (TProgram::application != nullptr) update(TProgram::application->getHelpCtx());
    const ushort color = getColor(0x0201);
    TDrawBuffer b;
    b.moveChar(0, ' ', static_cast<uchar>(color & 0xFF), size.x);
    if (dragging()) {
        b.moveCStr(1, dragHint, color, std::max(size.x - 1, 0));
        writeLine(0, 0, size.x, size.y, b);
        return;
    }
    int x = 1;
    for (TStatusItem* p = items; p != nullptr; p = p->next) {
        if (p->text == nullptr) continue;
        const int l = cstrlen(p->text);
        // An item is drawn only if a column stays free after it: at width 20 the first item,
        // starting at 1, fits with 18 characters but not with 19.
        if (x + l < size.x) b.moveCStr(x, p->text, color);
        x += l + 2;
    }
    writeLine(0, 0, size.x, size.y, b);
}

bool TStatusLine::dragging() const {
    return TProgram::application != nullptr && TProgram::application->getHelpCtx() == hcDragging;
}

TStatusItem* TStatusLine::itemAt(int x) const {
    if (dragging()) return nullptr;
    int start = 1;
    for (TStatusItem* p = items; p != nullptr; p = p->next) {
        if (p->text == nullptr) continue;
        const int l = cstrlen(p->text);
        // Start, step and fit test must match draw(), or clicks would hit the wrong item or one
        // that is not shown.
        if (x >= start && x < start + l && start + l < size.x) return p;
        start += l + 2;
    }
    return nullptr;
}

void TStatusLine::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    if (TProgram::application != nullptr) update(TProgram::application->getHelpCtx());
    TStatusItem* hit = nullptr;
    if (event.what == evMouseDown) {
        hit = itemAt(makeLocal(event.mouse.where).x);
        if (hit == nullptr) clearEvent(event);
    } else if (event.what == evKeyDown) {
        for (TStatusItem* p = items; p != nullptr; p = p->next) {
            // Items without text are matched too, so a key can work without being displayed.
            if (p->keyCode != kbNoKey && p->keyCode == event.keyDown.keyCode && p->command != 0) {
                hit = p;
                break;
            }
        }
    }
    if (hit != nullptr && hit->command != 0) {
        // The event becomes the item's command, which the modal view then receives.
        event = messageEvent(evCommand, hit->command);
    }
}
