#include <valdemo/framework/menu.h>

#include <algorithm>
#include <new>

#include <valdemo/framework/group.h>
#include <valdemo/framework/statusline.h>

namespace valdemo {

namespace {

// The bar leaves column 0 blank; its first entry's slot starts at column 1.
constexpr int kBarFirstSlot = 1;

}  // namespace

// ---------------------------------------------------------------------------------------------
// TMenuView

TMenuView::TMenuView(const TRect& bounds, TMenu* aMenu) : TView(bounds), menu(aMenu) {
    eventMask |= evBroadcast;
}

TMenuView::~TMenuView() {
    delete menu;
}

TPalette TMenuView::getPalette() const {
    static constexpr ColorRole roles[] = {ColorRole::menuNormal,   ColorRole::menuSelected,
                                          ColorRole::menuHot,      ColorRole::menuSelectedHot,
                                          ColorRole::menuDisabled, ColorRole::menuFrame};
    return TPalette{roles, 6};
}

TMenuItem* TMenuView::hotKey(ushort keyCode) const {
    return findKeyCode(menu, keyCode);
}

// ---------------------------------------------------------------------------------------------
// TMenuBar

TMenuBar::TMenuBar(const TRect& bounds, TMenu* aMenu) : TMenuView(bounds, aMenu) {
    options |= ofPreProcess;
}

TMenuBar::TMenuBar(const TRect& bounds, TSubMenu& aMenu)
    : TMenuView(bounds, new (std::nothrow) TMenu(aMenu)) {
    options |= ofPreProcess;
    if (menu == nullptr) deleteItems(&aMenu);  // nothing else would own the entries
}

std::vector<TMenuBar::Entry> TMenuBar::entries() const {
    std::vector<Entry> v;
    THotRow row(size.x, kBarFirstSlot, 0);
    for (TMenuItem* p : menuItems(menu)) {
        if (p->name == nullptr) continue;
        const THotSlot s = row.place(p->name);
        v.push_back(Entry{p, s, row.shown(s)});
    }
    return v;
}

void TMenuBar::draw() {
    const ushort normal = getColor(0x0301);
    const ushort selected = getColor(0x0402);
    const ushort disabled = getColor(0x0505);
    TDrawBuffer b;
    b.moveChar(0, ' ', static_cast<uchar>(normal & 0xFF), size.x);
    for (const Entry& e : entries()) {
        if (!e.shown) continue;
        const TMenuItem* p = e.item;
        const ushort c = (open_ && p == current) ? selected : (p->disabled ? disabled : normal);
        b.moveChar(e.slot.start, ' ', static_cast<uchar>(c & 0xFF), e.slot.width());
        b.moveCStr(e.slot.textX(), p->name, c);
    }
    writeLine(0, 0, size.x, size.y, b);
}

int TMenuBar::itemX(const TMenuItem* item) const {
    for (const Entry& e : entries())
        if (e.item == item) return e.slot.start;
    return -1;
}

TMenuItem* TMenuBar::itemAt(int x) const {
    for (const Entry& e : entries())
        if (e.slot.contains(x)) return e.item;
    return nullptr;
}

void TMenuBar::handleEvent(TEvent& event) {
    TMenuView::handleEvent(event);
    switch (event.what) {
        case evMouseDown:
            if (mouseInView(event.mouse.where)) {
                TMenuItem* item = itemAt(makeLocal(event.mouse.where).x);
                clearEvent(event);
                if (item != nullptr && !item->disabled) runMenu(item);
            }
            break;
        case evKeyDown: {
            if (TMenuItem* item = findHotLetter(menu, getAltChar(event.keyDown.keyCode))) {
                clearEvent(event);
                if (!item->disabled) runMenu(item);
                break;
            }
            if (TMenuItem* item = hotKey(event.keyDown.keyCode)) {
                clearEvent(event);
                TEvent e = messageEvent(evCommand, item->command);
                putEvent(e);
            }
            break;
        }
        case evCommand:
            if (event.message.command == cmMenu) {
                clearEvent(event);
                runMenu(nullptr);
            }
            break;
        default:
            break;
    }
}

int TMenuBar::statusLineTop() const {
    int top = owner->size.y;
    for (const TView* v : owner->views())
        if (dynamic_cast<const TStatusLine*>(v) != nullptr && (v->state & sfVisible) != 0 &&
            v->origin.y >= origin.y + size.y)
            top = std::min(top, v->origin.y);
    return top;
}

void TMenuBar::openBox() {
    closeBox();
    if (current == nullptr || current->subMenu == nullptr || owner == nullptr) return;
    const TPoint where(origin.x + itemX(current), origin.y + size.y);
    const int statusTop = statusLineTop();
    TRect limits = owner->getExtent();
    if (statusTop - where.y >= TMenuBox::minRows) limits.b.y = statusTop;
    box_ = new (std::nothrow) TMenuBox(where, limits, current->subMenu);
    if (box_ == nullptr) return;
    // A shadow there would dim the status line, or hide it where there is no colour.
    if (box_->origin.y + box_->size.y >= statusTop) box_->state &= static_cast<ushort>(~sfShadow);
    owner->insert(box_);
}

void TMenuBar::closeBox() {
    if (box_ == nullptr) return;
    TObject::destroy(box_);
    box_ = nullptr;
}

}  // namespace valdemo
