// The menu data model: items chained into menus, the builders that chain them, and the searches
// the menu views make in them. No drawing and no events here (those are in menu.h).
//
//   TSubMenu* file = new (std::nothrow) TSubMenu("~F~ile", kbAltF);
//   if (file != nullptr)
//       *file + new (std::nothrow) TMenuItem("~O~pen", cmOpen, kbF3, hcNoContext, "F3") +
//           newLine() + new (std::nothrow) TMenuItem("E~x~it", cmQuit, kbAltX);
//
// The pointer forms of the builders skip a null item, so an item whose allocation failed is
// simply missing; the reference forms take objects that exist.
#pragma once

#include <cstddef>
#include <vector>

#include <valdemo/export.h>
#include <valdemo/framework/commands.h>
#include <valdemo/objects/types.h>

namespace valdemo {

class TMenu;

class VALDEMO_API TMenuItem {
  public:
    // An item with a command; keyText (may be null) is shown right-aligned.
    TMenuItem(const char* aName, ushort aCommand, ushort aKeyCode, ushort aHelpCtx = hcNoContext,
              const char* keyText = nullptr, TMenuItem* aNext = nullptr);
    // An item that opens a submenu (which it owns).
    TMenuItem(const char* aName, ushort aKeyCode, TMenu* aSubMenu, ushort aHelpCtx = hcNoContext,
              TMenuItem* aNext = nullptr);
    // Deletes its own texts and submenu, not the next items.
    ~TMenuItem();
    TMenuItem(const TMenuItem&) = delete;
    TMenuItem& operator=(const TMenuItem&) = delete;

    // Appends an item chain at the end of this one's.
    void append(TMenuItem* aNext);
    bool isSeparator() const { return name == nullptr; }
    // Neither a separator nor disabled.
    bool choosable() const { return !isSeparator() && !disabled; }

    TMenuItem* next;
    char* name;      // null for a separator line
    ushort command;  // 0 for a submenu or a separator
    Boolean disabled = False;
    ushort keyCode;
    ushort helpCtx;
    char* keyText = nullptr;
    TMenu* subMenu = nullptr;
};

// A bar entry being built with operator+: the items added to it go into its submenu.
class VALDEMO_API TSubMenu : public TMenuItem {
  public:
    TSubMenu(const char* aName, ushort aKeyCode, ushort aHelpCtx = hcNoContext);
};

class VALDEMO_API TMenu {
  public:
    TMenu() = default;
    explicit TMenu(TMenuItem& itemList) : items(&itemList), deflt(&itemList) {}
    // Deletes every item of the chain.
    ~TMenu();
    TMenu(const TMenu&) = delete;
    TMenu& operator=(const TMenu&) = delete;

    TMenuItem* items = nullptr;
    TMenuItem* deflt = nullptr;
};

// Deletes a chain of items, each with its submenu.
VALDEMO_API void deleteItems(TMenuItem* first);

// A separator line, or null when it cannot be allocated.
VALDEMO_API TMenuItem* newLine();
// Adds an item to the last bar entry's submenu.
VALDEMO_API TSubMenu& operator+(TSubMenu& s, TMenuItem& i);
VALDEMO_API TSubMenu& operator+(TSubMenu& s, TMenuItem* i);
// Adds another bar entry after the last one.
VALDEMO_API TSubMenu& operator+(TSubMenu& s1, TSubMenu& s2);
VALDEMO_API TSubMenu& operator+(TSubMenu& s1, TSubMenu* s2);

// No menu is read past this many items: a chain that long cannot be shown anyway.
constexpr std::size_t kMaxMenuItems = 1000;

// The items of a menu in order (at most kMaxMenuItems); none for a null menu.
VALDEMO_API std::vector<TMenuItem*> menuItems(const TMenu* m);
// The first item of m whose hot letter ("~x~" in its name, compared in upper case) is c; null
// when c is 0 or no item has it.
VALDEMO_API TMenuItem* findHotLetter(const TMenu* m, char c);
// The enabled item carrying a command whose key code is keyCode, searched through every submenu
// (a submenu's own key code never matches); null if none, or for kbNoKey.
VALDEMO_API TMenuItem* findKeyCode(const TMenu* m, ushort keyCode);

}  // namespace valdemo
