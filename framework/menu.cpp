/*
 * Builds menu trees, draws them and runs them modally. Items are singly linked chains whose
 * submenus are owned, and the operator+ overloads grow them from a chain of bar entries. A closed
 * bar reacts to clicks, Alt letters, hot keys and cmMenu. All but the hot keys enter runMenu,
 * which reads events itself and keeps at most one box open under the current entry. A chosen
 * command is not executed here but put into the event queue, after the box is gone and the bar is
 * back in its closed state.
 */
#include "framework/menu.h"

#include <algorithm>
#include <cctype>
#include <new>
#include <vector>

#include "framework/group.h"
#include "framework/program.h"
#include "framework/strutil.h"

namespace {

constexpr uchar kSubMenuMark = 0x10;  // right-pointing triangle

// Copies the chain into a vector so that callers can index it and step both ways. A null menu
// gives an empty vector, and the cap of 1000 items ends the walk even if a chain loops back on
// itself.
std::vector<TMenuItem*> itemsOf(const TMenu* m) {
    std::vector<TMenuItem*> v;
    if (m == nullptr) return v;
    for (TMenuItem* p = m->items; p != nullptr && v.size() < 1000; p = p->next) v.push_back(p);
    return v;
}

// An item that opens a submenu passes this test although its command is 0, so runMenu also checks
// the command before it accepts a choice.
bool choosable(const TMenuItem* p) {
    return p != nullptr && !p->isSeparator() && !p->disabled;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Items and menus

TMenuItem::TMenuItem(const char* aName, ushort aCommand, ushort aKeyCode, ushort aHelpCtx,
                     const char* aKeyText, TMenuItem* aNext)
    : next(aNext),
      name(newStr(aName)),
      command(aCommand),
      keyCode(aKeyCode),
      helpCtx(aHelpCtx),
      keyText(newStr(aKeyText)) {}

TMenuItem::TMenuItem(const char* aName, ushort aKeyCode, TMenu* aSubMenu, ushort aHelpCtx,
                     TMenuItem* aNext)
    : next(aNext),
      name(newStr(aName)),
      command(0),
      keyCode(aKeyCode),
      helpCtx(aHelpCtx),
      subMenu(aSubMenu) {}

// The next item is left alone because ~TMenu walks the chain; deleting it here too would free it
// twice. Deleting subMenu destroys the whole tree below this item.
TMenuItem::~TMenuItem() {
    delete[] name;
    delete[] keyText;
    delete subMenu;
}

// Walks to the end first, so nothing already chained is lost. aNext may itself be the head of a
// chain, which is then attached whole.
void TMenuItem::append(TMenuItem* aNext) {
    TMenuItem* p = this;
    while (p->next != nullptr) p = p->next;
    p->next = aNext;
}

// The nothrow allocation can leave subMenu null, a case that operator+ has to handle.
TSubMenu::TSubMenu(const char* aName, ushort aKeyCode, ushort aHelpCtx)
    : TMenuItem(aName, aKeyCode, new (std::nothrow) TMenu(), aHelpCtx) {}

// The link must be read before the item is deleted, since it is stored inside that item.
TMenu::~TMenu() {
    while (items != nullptr) {
        TMenuItem* n = items->next;
        delete items;
        items = n;
    }
}

TMenuItem& newLine() {
    return *new TMenuItem(nullptr, 0, 0, hcNoContext, nullptr, nullptr);
}

// The item goes to the last entry of the chain, yet the first entry is returned. In a + x + b + y,
// with a and b bar entries, x lands in a's submenu and y in b's, while the whole expression still
// yields a, the head that TMenuBar needs.
TSubMenu& operator+(TSubMenu& s, TMenuItem& i) {
    TMenuItem* last = &s;
    while (last->next != nullptr) last = last->next;
    TMenu* m = last->subMenu;
    if (m == nullptr) {
        // A bar entry whose submenu could not be allocated: the item has no place.
        delete &i;
        return s;
    }
    // The first item added to a submenu also becomes its default; later ones only extend the
    // chain.
    if (m->items == nullptr) {
        m->items = &i;
        m->deflt = &i;
    } else {
        m->items->append(&i);
    }
    return s;
}

TSubMenu& operator+(TSubMenu& s1, TSubMenu& s2) {
    s1.append(&s2);
    return s1;
}

// ---------------------------------------------------------------------------------------------
// TMenuView

TMenuView::TMenuView(const TRect& bounds, TMenu* aMenu) : TView(bounds), menu(aMenu) {
    eventMask |= evBroadcast;
}

// ~TMenuBox clears menu before this body runs, so only the bar's destructor frees the tree.
TMenuView::~TMenuView() {
    delete menu;
}

// The order matters: the draw methods pick colours by position, counted from 1. 0x0301 pairs entry
// 1 (normal) with entry 3 (its hot letter), 0x0402 pairs the two selected roles, and 6 is the
// frame.
TPalette TMenuView::getPalette() const {
    static constexpr ColorRole roles[] = {ColorRole::menuNormal,   ColorRole::menuSelected,
                                          ColorRole::menuHot,      ColorRole::menuSelectedHot,
                                          ColorRole::menuDisabled, ColorRole::menuFrame};
    return TPalette{roles, 6};
}

namespace {

// Searches depth first in chain order, so the first match wins. An entry with a submenu is only
// descended into and its own key code is not compared. The depth limit bounds the recursion:
// depths 0 to 8 are searched.
TMenuItem* findHotKey(const TMenu* m, ushort keyCode, int depth) {
    if (m == nullptr || depth > 8) return nullptr;
    for (TMenuItem* p : itemsOf(m)) {
        if (p->subMenu != nullptr) {
            if (TMenuItem* q = findHotKey(p->subMenu, keyCode, depth + 1)) return q;
        } else if (p->command != 0 && !p->disabled && p->keyCode == keyCode) {
            return p;
        }
    }
    return nullptr;
}

}  // namespace

TMenuItem* TMenuView::hotKey(ushort keyCode) const {
    // Without this test, items built with kbNoKey as their key code would match a keyless event.
    if (keyCode == kbNoKey) return nullptr;
    return findHotKey(menu, keyCode, 0);
}

// ---------------------------------------------------------------------------------------------
// TMenuBar

TMenuBar::TMenuBar(const TRect& bounds, TMenu* aMenu) : TMenuView(bounds, aMenu) {
    options |= ofPreProcess;
}

// The entry chain itself becomes the item list of a new top-level menu. If that allocation fails,
// menu is null, the bar is drawn empty and runMenu returns 0.
TMenuBar::TMenuBar(const TRect& bounds, TSubMenu& aMenu)
    : TMenuView(bounds, new (std::nothrow) TMenu(aMenu)) {
    options |= ofPreProcess;
}

void TMenuBar::draw() {
    const ushort normal = getColor(0x0301);
    const ushort selected = getColor(0x0402);
    const ushort disabled = getColor(0x0505);
    TDrawBuffer b;
    b.moveChar(0, ' ', static_cast<uchar>(normal & 0xFF), size.x);
    int x = 1;
    for (TMenuItem* p : itemsOf(menu)) {
        if (p->name == nullptr) continue;
        const int l = cstrlen(p->name);
        // Each entry takes its text width plus a blank on either side: a text of width 4 at x = 1
        // fills columns 1 to 6, and the next entry starts at 7. An entry whose text does not fit
        // is left out whole.
        if (x + l < size.x) {
            const ushort c = (open_ && p == current) ? selected : (p->disabled ? disabled : normal);
            b.moveChar(x, ' ', static_cast<uchar>(c & 0xFF), 1);
            b.moveCStr(x + 1, p->name, c);
            b.moveChar(x + l + 1, ' ', static_cast<uchar>(c & 0xFF), 1);
        }
        x += l + 2;
    }
    writeLine(0, 0, size.x, size.y, b);
}

// Must add up widths exactly as draw does, because openBox places the box by this column. Gives -1
// for an item that is not on the bar.
int TMenuBar::itemX(const TMenuItem* item) const {
    int x = 1;
    for (TMenuItem* p : itemsOf(menu)) {
        if (p->name == nullptr) continue;
        if (p == item) return x;
        x += cstrlen(p->name) + 2;
    }
    return -1;
}

// The inverse of itemX, with both blanks counted as part of the entry. Column 0 and the space
// after the last entry give null.
TMenuItem* TMenuBar::itemAt(int x) const {
    int start = 1;
    for (TMenuItem* p : itemsOf(menu)) {
        if (p->name == nullptr) continue;
        const int l = cstrlen(p->name);
        if (x >= start && x < start + l + 2) return p;
        start += l + 2;
    }
    return nullptr;
}

// A zero character is refused, so it cannot match a name whatever ::hotKey returns for it. The ::
// is needed to reach the free function instead of the member hotKey.
TMenuItem* TMenuBar::findAltItem(char c) const {
    if (c == 0) return nullptr;
    for (TMenuItem* p : itemsOf(menu))
        if (p->name != nullptr && ::hotKey(p->name) == c) return p;
    return nullptr;
}

void TMenuBar::handleEvent(TEvent& event) {
    TMenuView::handleEvent(event);
    switch (event.what) {
        case evMouseDown:
            if (mouseInView(event.mouse.where)) {
                TMenuItem* item = itemAt(makeLocal(event.mouse.where).x);
                // The event is cleared before runMenu, which runs a whole event loop of its own;
                // the item is looked up first because that needs the mouse position.
                clearEvent(event);
                if (item != nullptr && !item->disabled) runMenu(item);
            }
            break;
        case evKeyDown: {
            if (TMenuItem* item = findAltItem(getAltChar(event.keyDown.keyCode))) {
                clearEvent(event);
                // The Alt key of a disabled entry is still consumed, but opens nothing.
                if (!item->disabled) runMenu(item);
                break;
            }
            // Reached only when no bar entry claims the key. The menu stays closed and the command
            // is queued as a new event.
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

void TMenuBar::openBox() {
    // Closing first keeps at most one box in existence. If the current entry has no submenu, box_
    // stays null, and runMenu takes that to mean the bar entry itself is what can be chosen.
    closeBox();
    if (current == nullptr || current->subMenu == nullptr || owner == nullptr) return;
    const TPoint where(origin.x + itemX(current), origin.y + size.y);
    box_ = new (std::nothrow) TMenuBox(where, owner->getExtent(), current->subMenu);
    if (box_ != nullptr) owner->insert(box_);
}

void TMenuBar::closeBox() {
    if (box_ == nullptr) return;
    TObject::destroy(box_);
    box_ = nullptr;
}

// Modal loop: it returns only when a choice is made, the menu is closed or the input ends. The
// tests on the kinds of key run in a fixed order, and several branches rely on the earlier ones
// having failed.
ushort TMenuBar::runMenu(TMenuItem* item) {
    const std::vector<TMenuItem*> bar = [&] {
        std::vector<TMenuItem*> v;
        for (TMenuItem* p : itemsOf(menu))
            if (p->name != nullptr) v.push_back(p);
        return v;
    }();
    // open_ also guards against a nested call while the menu is already running.
    if (bar.empty() || open_) return 0;
    current = item != nullptr ? item : bar.front();
    open_ = true;
    openBox();

    auto step = [&](int delta) {
        auto it = std::find(bar.begin(), bar.end(), current);
        int i = it == bar.end() ? 0 : static_cast<int>(it - bar.begin());
        const int n = static_cast<int>(bar.size());
        // Adding n before the second remainder keeps the index from going negative: with 3
        // entries, left from 0 gives -1 % 3 = -1, then 2, the last entry. Right from 2 gives 3 % 3
        // = 0.
        i = ((i + delta) % n + n) % n;
        current = bar[static_cast<std::size_t>(i)];
        openBox();
    };
    auto switchTo = [&](TMenuItem* p) {
        if (p != nullptr && p != current) {
            current = p;
            openBox();
        }
    };

    ushort result = 0;
    bool done = false;
    while (!done) {
        TEvent e;
        getEvent(e);
        // Leaves with result 0, so the clean-up below still runs but no command is queued.
        if (TProgram::inputEnded) break;
        switch (e.what) {
            case evKeyDown: {
                const ushort key = e.keyDown.keyCode;
                const uchar ch = e.keyDown.charScan.charCode;
                if (key == kbEsc) {
                    done = true;
                } else if (key == kbLeft) {
                    step(-1);
                } else if (key == kbRight) {
                    step(1);
                } else if (box_ != nullptr && (key == kbUp || key == kbDown)) {
                    box_->current = box_->nextItem(box_->current, key == kbUp);
                } else if (box_ != nullptr && (key == kbHome || key == kbEnd)) {
                    box_->current = key == kbHome ? box_->nextItem(nullptr, false)
                                                  : box_->nextItem(nullptr, true);
                } else if (key == kbEnter || key == kbDown) {
                    // With a box open, kbDown was taken by the branch above, so here it counts
                    // only for an entry without a box, where it acts like Enter.
                    TMenuItem* chosen = box_ != nullptr ? box_->current : current;
                    if (choosable(chosen) && chosen->command != 0) {
                        result = chosen->command;
                        done = true;
                    }
                } else if (TMenuItem* alt = findAltItem(getAltChar(key))) {
                    switchTo(alt);
                    // An entry that opened no box has nothing further to pick from, so its Alt
                    // letter chooses it at once.
                    if (box_ == nullptr && choosable(alt) && alt->command != 0) {
                        result = alt->command;
                        done = true;
                    }
                } else if (ch >= 0x20 && box_ != nullptr) {
                    // With a box open this branch takes every character from 0x20 up, even if no
                    // item matches, so such keys do not reach the hot key test below.
                    TMenuItem* p =
                        box_->findHotItem(static_cast<char>(std::toupper(static_cast<uchar>(ch))));
                    if (choosable(p) && p->command != 0) {
                        result = p->command;
                        done = true;
                    }
                } else if (TMenuItem* hk = hotKey(key)) {
                    result = hk->command;
                    done = true;
                }
                break;
            }
            case evMouseDown:
            case evMouseUp:
            case evMouseMove: {
                const TPoint where = e.mouse.where;
                const bool inBar = mouseInView(where);
                const bool inBox = box_ != nullptr && box_->mouseInView(where);
                if (inBar) {
                    TMenuItem* p = itemAt(makeLocal(where).x);
                    if (e.what == evMouseDown && p != nullptr && p == current) {
                        // A press on the current entry does nothing if it has no submenu; the
                        // release chooses it instead, so the user can still slide off it.
                        if (current->subMenu != nullptr) {
                            done = true;  // a second click on the open entry closes the menu
                        }
                    } else if (e.what == evMouseUp && p != nullptr && p == current &&
                               current->subMenu == nullptr && choosable(current) &&
                               current->command != 0) {
                        result = current->command;
                        done = true;
                    } else if (p != nullptr && (e.what == evMouseDown || e.mouse.buttons != 0)) {
                        switchTo(p);
                    }
                } else if (inBox) {
                    TMenuItem* p = box_->itemAtRow(box_->makeLocal(where).y);
                    // Pressing or dragging only moves the highlight; the release chooses. The
                    // highlight may rest on a disabled item, but the choosable test keeps it from
                    // being chosen.
                    if (e.what == evMouseUp) {
                        if (choosable(p) && p->command != 0) {
                            result = p->command;
                            done = true;
                        }
                    } else if (p != nullptr && (e.what == evMouseDown || e.mouse.buttons != 0)) {
                        box_->current = p;
                    }
                } else if (e.what == evMouseDown) {
                    done = true;  // a click outside closes the menu
                }
                break;
            }
            case evCommand:
                // Commands from the status line: F10 closes the menu, others go on after it.
                if (e.message.command != cmMenu) putEvent(e);
                done = true;
                break;
            case evBroadcast:
                // The screen was laid out anew: the box is placed again for the new size and
                // keeps the item the user had moved to.
                if (e.message.command == cmScreenChanged) {
                    // Read before openBox destroys the old box. The pointer stays valid afterwards
                    // because items belong to the menu, not to the box.
                    TMenuItem* const highlighted = box_ != nullptr ? box_->current : nullptr;
                    openBox();
                    if (box_ != nullptr && highlighted != nullptr) box_->current = highlighted;
                }
                break;
            default:
                break;
        }
    }
    // The state is reset before the command is queued, so whoever handles it finds the menu closed
    // and runMenu can be entered again.
    closeBox();
    open_ = false;
    current = nullptr;
    if (result != 0) {
        TEvent c = messageEvent(evCommand, result);
        putEvent(c);
    }
    return result;
}

// ---------------------------------------------------------------------------------------------
// TMenuBox

TRect TMenuBox::boundsFor(TPoint where, const TRect& limits, const TMenu* aMenu) {
    int w = 0;
    // Starts at 2 for the top and bottom frame lines; each item, separators included, adds one
    // row.
    int h = 2;
    for (TMenuItem* p : itemsOf(aMenu)) {
        ++h;
        if (p->name == nullptr) continue;
        int l = cstrlen(p->name);
        if (p->keyText != nullptr)
            l += cstrlen(p->keyText) + 2;
        else if (p->subMenu != nullptr)
            l += 2;
        w = std::max(w, l);
    }
    // Two columns on each side, for the frame and a blank. A text of width 4 with a key text of
    // width 2 needs 4 + 2 + 2 = 8, which makes a box 12 wide.
    w += 4;
    int x = where.x;
    // With a right limit of 80, a box 12 wide asked for at x = 72 moves to 68. One wider than the
    // limits starts at their left edge.
    if (x + w > limits.b.x) x = std::max(limits.b.x - w, limits.a.x);
    return TRect(x, where.y, x + w, where.y + h);
}

TMenuBox::TMenuBox(TPoint where, const TRect& limits, TMenu* aMenu)
    : TMenuView(boundsFor(where, limits, aMenu), aMenu) {
    state |= sfShadow;
    current = nextItem(nullptr, false);
}

TMenuBox::~TMenuBox() {
    menu = nullptr;
}  // the menu belongs to the bar entry

TMenuItem* TMenuBox::nextItem(TMenuItem* from, bool backwards) const {
    const std::vector<TMenuItem*> v = itemsOf(menu);
    const int n = static_cast<int>(v.size());
    if (n == 0) return nullptr;
    int i = -1;
    for (int k = 0; k < n; ++k)
        if (v[static_cast<std::size_t>(k)] == from) i = k;
    // When from is not in the menu, the search starts one step before the wanted end: going
    // forward among 3 items, i = 2 and the first index tried is 0.
    if (i < 0) i = backwards ? 0 : n - 1;
    // Running k up to n tests the starting item last, so a sole choosable item is found again. If
    // none can be chosen, from is returned, which may be null.
    for (int k = 1; k <= n; ++k) {
        const int j = ((i + (backwards ? -k : k)) % n + n) % n;
        if (choosable(v[static_cast<std::size_t>(j)])) return v[static_cast<std::size_t>(j)];
    }
    return from;
}

TMenuItem* TMenuBox::itemAtRow(int y) const {
    const std::vector<TMenuItem*> v = itemsOf(menu);
    // Row 0 is the top frame, so item i sits on row i + 1; rows past the last item are refused
    // too.
    if (y < 1 || y > static_cast<int>(v.size())) return nullptr;
    TMenuItem* p = v[static_cast<std::size_t>(y - 1)];
    return p->isSeparator() ? nullptr : p;
}

int TMenuBox::rowOf(const TMenuItem* item) const {
    const std::vector<TMenuItem*> v = itemsOf(menu);
    for (std::size_t i = 0; i < v.size(); ++i)
        if (v[i] == item) return static_cast<int>(i) + 1;
    return -1;
}

// Disabled items are returned as well; runMenu filters them with choosable.
TMenuItem* TMenuBox::findHotItem(char c) const {
    if (c == 0) return nullptr;
    for (TMenuItem* p : itemsOf(menu))
        if (p->name != nullptr && ::hotKey(p->name) == c) return p;
    return nullptr;
}

void TMenuBox::draw() {
    const ushort normal = getColor(0x0301);
    const ushort selected = getColor(0x0402);
    const ushort disabled = getColor(0x0505);
    const uchar frame = static_cast<uchar>(getColor(6));
    const int w = std::min(size.x, TDrawBuffer::maxWidth);
    if (w <= 0 || size.y <= 0) return;

    // Fills the whole row first, then overwrites its two ends.
    auto line = [&](int y, uchar left, uchar fill, uchar right) {
        TDrawBuffer b;
        b.moveChar(0, fill, frame, w);
        b.putChar(0, left);
        b.putChar(w - 1, right);
        writeBuf(0, y, w, 1, b);
    };
    line(0, 0xDA, 0xC4, 0xBF);
    int y = 1;
    for (TMenuItem* p : itemsOf(menu)) {
        // The last row is kept for the bottom frame, so items that do not fit are cut off.
        if (y >= size.y - 1) break;
        if (p->isSeparator()) {
            line(y, 0xC3, 0xC4, 0xB4);
        } else {
            const ushort c = p == current ? selected : (p->disabled ? disabled : normal);
            TDrawBuffer b;
            b.moveChar(0, ' ', static_cast<uchar>(c & 0xFF), w);
            b.moveChar(0, 0xB3, frame, 1);
            b.moveChar(w - 1, 0xB3, frame, 1);
            b.moveCStr(2, p->name, c, w - 4);
            if (p->keyText != nullptr) {
                const int kl = cstrlen(p->keyText);
                // The key text ends at column w - 3, leaving a blank before the frame: with w = 12
                // and width 2 it fills columns 8 and 9. Both attribute bytes get the same colour,
                // so no part of it is highlighted.
                b.moveCStr(w - 2 - kl, p->keyText,
                           static_cast<ushort>((c & 0xFF) | (c & 0xFF) << 8), kl);
            } else if (p->subMenu != nullptr) {
                // Uses the column where a key text would end; boundsFor reserved two columns for
                // the gap and this mark.
                b.moveChar(w - 3, kSubMenuMark, static_cast<uchar>(c & 0xFF), 1);
            }
            writeBuf(0, y, w, 1, b);
        }
        ++y;
    }
    line(size.y - 1, 0xC0, 0xC4, 0xD9);
}
