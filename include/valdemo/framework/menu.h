// Menu views: the menu bar at the top of the screen and the boxes it opens. The items they show
// are the menu model's (menu_model.h).
//
//   new (std::nothrow) TMenuBar(r, *fileMenu);  // fileMenu built as menu_model.h shows
//
// The key code of an item that carries a command acts as a hot key even while the menu is
// closed; a submenu's own key code never does. Alt plus the hot letter of a bar entry (either
// case) opens its box; cmMenu (F10 on the status line) opens the first entry's box. Inside:
// Up/Down, Left/Right (neighbouring entry), Home/End, PgUp/PgDn, Enter, Esc (closes the menu),
// the hot letters of the items, and the mouse (a click on an item chooses it, a click outside
// closes the menu). The chosen command is put into the event queue.
//
// A box keeps between the bar and the status line. One too tall for that room shows a window
// of its items that follows the highlighted item, with an up or down arrow in its top or bottom
// frame while items lie beyond it that way; a press on such a frame line moves the highlight one
// item further that way. Where not even one item fits between the bar and the status line the
// box covers the status line as well, and it always keeps the rows for one item and its frame
// (a screen too low for those cuts it off at its edge).
#pragma once

#include <vector>

#include <valdemo/export.h>
#include <valdemo/framework/hot_row.h>
#include <valdemo/framework/menu_model.h>
#include <valdemo/framework/view.h>

namespace valdemo {

class TMenuBox;

class VALDEMO_API TMenuView : public TView {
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

class VALDEMO_API TMenuBar : public TMenuView {
  public:
    TMenuBar(const TRect& bounds, TMenu* aMenu);
    // Takes the chain of bar entries that starts at aMenu (deleted again if no menu can be
    // allocated for it).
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
    // The bar's layout: every entry with a name, in order, with its slot on the row.
    struct Entry {
        TMenuItem* item;
        THotSlot slot;
        bool shown;  // the entry's text fits on the bar
    };
    std::vector<Entry> entries() const;

    // One run of the modal loop (menu_loop.cpp): the entries it moves between and the outcome.
    struct Run;
    void keyStep(Run& run, const TEvent& e);
    void mouseStep(Run& run, const TEvent& e);
    void moveTo(TMenuItem* entry);  // opens the box of another bar entry

    // The box of the current entry: above the status line, or over it as well when there is no
    // room for one item between it and the bar; without a shadow where that would reach the
    // status line.
    void openBox();
    void closeBox();
    // The owner's row where the status line below the bar starts; the owner's height if none.
    int statusLineTop() const;
    TMenuBox* box_ = nullptr;
    bool open_ = false;
};

// The drop-down box of a bar entry (single-line frame, key texts right-aligned). It shows a run
// of its items, as many as its rows between the frame lines hold.
class VALDEMO_API TMenuBox : public TMenuView {
  public:
    // A box for `aMenu` (not owned) whose top-left corner is at `where` in its owner, moved left
    // to fit into `limits` when it would stick out and cut to the rows of `limits` below
    // `where` (never to fewer than one item's).
    TMenuBox(TPoint where, const TRect& limits, TMenu* aMenu);
    ~TMenuBox() override;

    void draw() override;
    // Highlights p and scrolls the box as little as makes it shown.
    void select(TMenuItem* p);
    // The item on row y of the box (0 is the frame), or null for a separator or a frame row.
    TMenuItem* itemAtRow(int y) const;
    // The row p is shown on, or -1 when it is scrolled out of the box or not in the menu.
    int rowOf(const TMenuItem* item) const;
    // Next selectable item after (or before) `from`, wrapping round.
    TMenuItem* nextItem(TMenuItem* from, bool backwards) const;
    // The selectable item a page (the rows the box shows) after or before `from`, or the nearest
    // one short of it; no wrapping round.
    TMenuItem* pageItem(TMenuItem* from, bool backwards) const;
    // The nearest selectable item scrolled out above (or below) the box, or null.
    TMenuItem* itemBeyond(bool above) const;
    // The rows for items.
    int itemRows() const { return size.y > 2 ? size.y - 2 : 0; }
    static TRect boundsFor(TPoint where, const TRect& limits, const TMenu* aMenu);
    // Rows of a box with one item and its two frame lines, the fewest a box with items has.
    static constexpr int minRows = 3;

  private:
    int first_ = 0;  // index of the first item shown
};

}  // namespace valdemo
