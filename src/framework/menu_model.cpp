#include <valdemo/framework/menu_model.h>

#include <new>

#include <valdemo/framework/drawbuf.h>
#include <valdemo/objects/strutil.h>
#include <valdemo/terminal/event.h>

namespace valdemo {

namespace {

// Submenus are searched for key codes no deeper than this: the menus of a program nest a level
// or two, and a bound keeps a chain that was linked into itself from running away.
constexpr int kMaxMenuDepth = 8;

TMenuItem* findKeyCodeIn(const TMenu* m, ushort keyCode, int depth) {
    if (m == nullptr || depth > kMaxMenuDepth) return nullptr;
    for (TMenuItem* p : menuItems(m)) {
        if (p->subMenu != nullptr) {
            if (TMenuItem* q = findKeyCodeIn(p->subMenu, keyCode, depth + 1)) return q;
        } else if (p->command != 0 && !p->disabled && p->keyCode == keyCode) {
            return p;
        }
    }
    return nullptr;
}

}  // namespace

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

TMenuItem::~TMenuItem() {
    delete[] name;
    delete[] keyText;
    delete subMenu;
}

void TMenuItem::append(TMenuItem* aNext) {
    TMenuItem* p = this;
    while (p->next != nullptr) p = p->next;
    p->next = aNext;
}

TSubMenu::TSubMenu(const char* aName, ushort aKeyCode, ushort aHelpCtx)
    : TMenuItem(aName, aKeyCode, new (std::nothrow) TMenu(), aHelpCtx) {}

TMenu::~TMenu() {
    deleteItems(items);
    items = nullptr;
}

void deleteItems(TMenuItem* first) {
    while (first != nullptr) {
        TMenuItem* n = first->next;
        delete first;
        first = n;
    }
}

TMenuItem* newLine() {
    return new (std::nothrow) TMenuItem(nullptr, 0, 0, hcNoContext, nullptr, nullptr);
}

TSubMenu& operator+(TSubMenu& s, TMenuItem& i) {
    TMenuItem* last = &s;
    while (last->next != nullptr) last = last->next;
    TMenu* m = last->subMenu;
    if (m == nullptr) {
        // A bar entry whose submenu could not be allocated: the item has no place.
        delete &i;
        return s;
    }
    if (m->items == nullptr) {
        m->items = &i;
        m->deflt = &i;
    } else {
        m->items->append(&i);
    }
    return s;
}

TSubMenu& operator+(TSubMenu& s, TMenuItem* i) {
    return i != nullptr ? s + *i : s;
}

TSubMenu& operator+(TSubMenu& s1, TSubMenu& s2) {
    s1.append(&s2);
    return s1;
}

TSubMenu& operator+(TSubMenu& s1, TSubMenu* s2) {
    return s2 != nullptr ? s1 + *s2 : s1;
}

std::vector<TMenuItem*> menuItems(const TMenu* m) {
    std::vector<TMenuItem*> v;
    if (m == nullptr) return v;
    for (TMenuItem* p = m->items; p != nullptr && v.size() < kMaxMenuItems; p = p->next)
        v.push_back(p);
    return v;
}

TMenuItem* findHotLetter(const TMenu* m, char c) {
    if (c == 0) return nullptr;
    for (TMenuItem* p : menuItems(m))
        if (p->name != nullptr && hotKey(p->name) == c) return p;
    return nullptr;
}

TMenuItem* findKeyCode(const TMenu* m, ushort keyCode) {
    if (keyCode == kbNoKey) return nullptr;
    return findKeyCodeIn(m, keyCode, 0);
}

}  // namespace valdemo
