#include <valdemo/framework/statusline.h>

#include <algorithm>
#include <new>

#include <valdemo/framework/group.h>
#include <valdemo/framework/hot_row.h>
#include <valdemo/framework/inputline.h>
#include <valdemo/objects/strutil.h>

namespace valdemo {

namespace {

// The first item's slot starts at column 0, so its text starts at column 1. An item is shown
// only with a blank column after its text.
constexpr int kFirstSlot = 0;
constexpr int kBlankAfter = 1;

}  // namespace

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

TStatusDef& operator+(TStatusDef& s, TStatusItem* i) {
    return i != nullptr ? s + *i : s;
}

TStatusDef& operator+(TStatusDef& s1, TStatusDef& s2) {
    TStatusDef* d = &s1;
    while (d->next != nullptr) d = d->next;
    d->next = &s2;
    return s1;
}

TStatusDef& operator+(TStatusDef& s1, TStatusDef* s2) {
    return s2 != nullptr ? s1 + *s2 : s1;
}

TStatusLine* newBottomStatusLine(TRect screen, std::initializer_list<TStatusItem*> items) {
    screen.a.y = screen.b.y - 1;
    TStatusDef* def = new (std::nothrow) TStatusDef(0, 0xFFFF);
    if (def == nullptr) {
        for (TStatusItem* i : items) delete i;
        return nullptr;
    }
    for (TStatusItem* i : items) *def + i;
    TStatusLine* line = new (std::nothrow) TStatusLine(screen, *def);
    if (line == nullptr) delete def;
    return line;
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
    // A held item looks like the highlighted entry of a menu.
    static constexpr ColorRole roles[] = {ColorRole::statusNormal, ColorRole::statusHot,
                                          ColorRole::menuSelected, ColorRole::menuSelectedHot};
    return TPalette{roles, 4};
}

void TStatusLine::update(ushort helpContext) {
    TStatusDef* p = defs;
    while (p != nullptr && !(helpContext >= p->min && helpContext <= p->max)) p = p->next;
    items = p != nullptr ? p->items : nullptr;
    // A held item of a definition no longer in force is let go.
    if (held_ != nullptr) {
        bool found = false;
        for (TStatusItem* i = items; i != nullptr && !found; i = i->next) found = i == held_;
        if (!found) held_ = nullptr;
    }
}

void TStatusLine::followHelpCtx() {
    if (TView* top = treeTop()) update(top->getHelpCtx());
}

void TStatusLine::draw() {
    followHelpCtx();
    const ushort color = getColor(0x0201);
    const ushort heldColor = getColor(0x0403);
    TDrawBuffer b;
    b.moveChar(0, ' ', static_cast<uchar>(color & 0xFF), size.x);
    if (dragging()) {
        b.moveCStr(1, dragHintFor(size.x - 1), color, std::max(size.x - 1, 0));
        writeLine(0, 0, size.x, size.y, b);
        return;
    }
    if (!hint_.empty()) {
        // The words before the colon in the shortcut colour, so the hint stands apart from the
        // items it replaces (also without colours); the phrase may hold any character.
        const std::size_t colon = hint_.find(':') + 1;
        const int lead = b.moveStr(1, hint_.substr(0, colon).c_str(),
                                   static_cast<uchar>(color >> 8), std::max(size.x - 1, 0));
        b.moveStr(1 + lead, hint_.c_str() + colon, static_cast<uchar>(color & 0xFF),
                  std::max(size.x - 1 - lead, 0));
        writeLine(0, 0, size.x, size.y, b);
        return;
    }
    THotRow row(size.x, kFirstSlot, kBlankAfter);
    for (TStatusItem* p = items; p != nullptr; p = p->next) {
        if (p->text == nullptr) continue;
        const THotSlot s = row.place(p->text);
        if (!row.shown(s)) continue;
        if (p == held_ && heldOver_) {
            // The whole slot, as the open entry of the menu bar.
            b.moveChar(s.start, ' ', static_cast<uchar>(heldColor & 0xFF), s.width());
            b.moveCStr(s.textX(), p->text, heldColor);
        } else {
            b.moveCStr(s.textX(), p->text, color);
        }
    }
    writeLine(0, 0, size.x, size.y, b);
}

const char* TStatusLine::dragHintFor(int columns) {
    for (const char* hint : dragHints)
        if (cstrlen(hint) <= columns) return hint;
    return "";
}

bool TStatusLine::dragging() const {
    TView* top = treeTop();
    return top != nullptr && top->getHelpCtx() == hcDragging;
}

TStatusItem* TStatusLine::itemAt(int x) const {
    if (dragging()) return nullptr;
    THotRow row(size.x, kFirstSlot, kBlankAfter);
    for (TStatusItem* p = items; p != nullptr; p = p->next) {
        if (p->text == nullptr) continue;
        const THotSlot s = row.place(p->text);
        if (s.textContains(x) && row.shown(s)) return p;
    }
    return nullptr;
}

TStatusItem* TStatusLine::itemUnder(TPoint where) const {
    return mouseInView(where) ? itemAt(makeLocal(where).x) : nullptr;
}

void TStatusLine::clearHint() {
    if (hint_.empty()) return;
    hint_.clear();
    drawView();
}

std::string TStatusLine::hintFor(const TInputLine& line, int columns) {
    // One column before the text and one after it, as the items have.
    const int room = columns - 2;
    const char* lead = room >= 30 ? "Expected: " : "Next: ";
    const int leadWidth = static_cast<int>(std::char_traits<char>::length(lead));
    if (room <= leadWidth) return {};
    const std::string phrase = line.expectedPhrase(room - leadWidth);
    return phrase.empty() ? std::string() : lead + phrase;
}

void TStatusLine::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    followHelpCtx();
    // A hint lasts until the next key or click, or until its line loses the focus; a key the
    // line refuses again brings a new one after this.
    if (event.what == evKeyDown || event.what == evMouseDown ||
        (event.what == evBroadcast && event.message.command == cmKeyRefused))
        clearHint();
    if (event.what == evBroadcast && event.message.command == cmKeyRefused) {
        if (event.message.infoPtr != nullptr) {
            hint_ = hintFor(*static_cast<const TInputLine*>(event.message.infoPtr), size.x);
            if (!hint_.empty()) drawView();
        }
        return;
    }
    TStatusItem* hit = nullptr;
    if (held_ != nullptr && (event.what & evMouse) != 0 && event.what != evMouseDown) {
        const bool over = itemUnder(event.mouse.where) == held_;
        const bool released = event.what == evMouseUp || event.mouse.buttons == 0;
        if (released) {
            if (over) hit = held_;
            held_ = nullptr;
            heldOver_ = false;
        } else {
            heldOver_ = over;
        }
        if (hit == nullptr || hit->command == 0) clearEvent(event);
    } else if (event.what == evMouseDown) {
        // A press while an item is held means its release was lost: that item is let go, and a
        // press elsewhere goes on to whoever is there.
        held_ = nullptr;
        heldOver_ = false;
        if (mouseInView(event.mouse.where)) {
            held_ = itemUnder(event.mouse.where);
            heldOver_ = held_ != nullptr;
            clearEvent(event);
        }
    } else if (event.what == evKeyDown) {
        held_ = nullptr;
        heldOver_ = false;
        for (TStatusItem* p = items; p != nullptr; p = p->next) {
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

}  // namespace valdemo
