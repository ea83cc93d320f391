// Menus: items chained into menus, the menu bar at the top of the screen and the boxes it opens.
//
//   new TMenuBar(r, *new TSubMenu("~F~ile", kbAltF) +
//                       *new TMenuItem("~O~pen", cmOpen, kbF3, hcNoContext, "F3") +
//                       newLine() +
//                       *new TMenuItem("E~x~it", cmQuit, kbAltX, hcNoContext, "Alt+X"));
//
// The key code of an item that carries a command acts as a hot key even while the menu is
// closed; a submenu's own key code never does. Alt plus the hot letter of a bar entry (either
// case) opens its box; cmMenu (F10 on the status line) opens the first entry's box. Inside:
// Up/Down, Left/Right (neighbouring entry), Home/End, Enter, Esc (closes the menu), the hot
// letters of the items, and the mouse (a click on an item chooses it, a click outside closes the
// menu). The chosen command is put into the event queue.
#pragma once

#include "framework/view.h"

class TMenu;

class TMenuItem {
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
class TSubMenu : public TMenuItem {
  public:
    TSubMenu(const char* aName, ushort aKeyCode, ushort aHelpCtx = hcNoContext);
};

class TMenu {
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

// A separator line.
TMenuItem& newLine();
// Adds an item to the last bar entry's submenu.
TSubMenu& operator+(TSubMenu& s, TMenuItem& i);
// Adds another bar entry after the last one.
TSubMenu& operator+(TSubMenu& s1, TSubMenu& s2);

class TMenuBox;

class TMenuView : public TView {
  public:
    TMenuView(const TRect& bounds, TMenu* aMenu);
    ~TMenuView() override;

    TPalette getPalette() const override;
    // The item whose key code is keyCode among items carrying a command, searched through every
    // submenu; null if none.
    TMenuItem* hotKey(ushort keyCode) const;

    TMenu* menu;  // owned
    TMenuItem* current = nullptr;
};

class TMenuBar : public TMenuView {
  public:
    TMenuBar(const TRect& bounds, TMenu* aMenu);
    TMenuBar(const TRect& bounds, TSubMenu& aMenu);

    void draw() override;
    void handleEvent(TEvent& event) override;

    // Opens the menu at `item` and runs it until an item is chosen or the menu is closed.
    // Returns the chosen command (also put into the event queue), 0 if none.
    ushort runMenu(TMenuItem* item);
    // Screen column where a bar entry starts (its highlight), relative to the bar.
    int itemX(const TMenuItem* item) const;
    // The bar entry at column x of the bar, or null.
    TMenuItem* itemAt(int x) const;
    // The box open while the menu runs, or null.
    TMenuBox* box() const { return box_; }
    bool isOpen() const { return open_; }

  private:
    void openBox();
    void closeBox();
    TMenuItem* findAltItem(char c) const;
    TMenuBox* box_ = nullptr;
    bool open_ = false;
};

// The drop-down box of a bar entry (single-line frame, key texts right-aligned).
class TMenuBox : public TMenuView {
  public:
    // A box for `aMenu` (not owned) whose top-left corner is at `where` in its owner, moved left
    // to fit into `limits` when it would stick out.
    TMenuBox(TPoint where, const TRect& limits, TMenu* aMenu);
    ~TMenuBox() override;

    void draw() override;
    // The item on row y of the box (0 is the frame), or null.
    TMenuItem* itemAtRow(int y) const;
    int rowOf(const TMenuItem* item) const;
    // Next selectable item after (or before) `from`, wrapping round.
    TMenuItem* nextItem(TMenuItem* from, bool backwards) const;
    TMenuItem* findHotItem(char c) const;
    static TRect boundsFor(TPoint where, const TRect& limits, const TMenu* aMenu);
};
