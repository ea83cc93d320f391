// The status line: a row of items for the current help context. Items without text are not
// shown but their keys work. The application passes every key and every click on the status line
// to it before anyone else sees them (even while a dialog runs): a matching key turns the event
// into its item's command. A mouse button pressed on an item holds it (shown highlighted while
// the pointer is over it) and the application passes the status line every mouse event until
// the release; the release over the same item turns into its command, a release elsewhere or a
// key before it lets the item go with nothing done. The events of the hold go to nobody else.
//
//   TStatusDef* def = new (std::nothrow) TStatusDef(0, 0xFFFF);
//   if (def != nullptr)
//       *def + new (std::nothrow) TStatusItem(nullptr, kbF10, cmMenu) +
//           new (std::nothrow) TStatusItem("~Alt-X~ Exit", kbAltX, cmQuit);
//
// The pointer forms of the builders skip a null item (its allocation failed).
#pragma once

#include <initializer_list>
#include <string>

#include <valdemo/export.h>
#include <valdemo/framework/view.h>

namespace valdemo {
class TInputLine;
}

namespace valdemo {

class VALDEMO_API TStatusItem {
  public:
    TStatusItem(const char* aText, ushort aKeyCode, ushort aCommand, TStatusItem* aNext = nullptr);
    ~TStatusItem();
    TStatusItem(const TStatusItem&) = delete;
    TStatusItem& operator=(const TStatusItem&) = delete;

    TStatusItem* next;
    char* text;  // null: not shown
    ushort keyCode;
    ushort command;
};

class VALDEMO_API TStatusDef {
  public:
    TStatusDef(ushort aMin, ushort aMax, TStatusItem* someItems = nullptr,
               TStatusDef* aNext = nullptr);
    // Deletes its items, not the next definitions.
    ~TStatusDef();
    TStatusDef(const TStatusDef&) = delete;
    TStatusDef& operator=(const TStatusDef&) = delete;

    TStatusDef* next;
    ushort min;
    ushort max;
    TStatusItem* items;
};

// Appends an item to the last definition of the chain.
VALDEMO_API TStatusDef& operator+(TStatusDef& s, TStatusItem& i);
VALDEMO_API TStatusDef& operator+(TStatusDef& s, TStatusItem* i);
// Appends a definition to the chain.
VALDEMO_API TStatusDef& operator+(TStatusDef& s1, TStatusDef& s2);
VALDEMO_API TStatusDef& operator+(TStatusDef& s1, TStatusDef* s2);

// Palette: 1 normal text, 2 hot text, 3 held item, 4 held item's hot text.
//
// While the help context is hcDragging (a window is being moved) the line shows the longest
// form of the move hint that fits (dragHintFor) in place of its items; their keys keep working,
// but the hidden items cannot be clicked.
class VALDEMO_API TStatusLine : public TView {
  public:
    TStatusLine(const TRect& bounds, TStatusDef& aDefs);
    ~TStatusLine() override;

    void draw() override;
    void handleEvent(TEvent& event) override;
    TPalette getPalette() const override;
    // Selects the definition for a help context.
    void update(ushort helpContext);
    // The shown item at column x, or null.
    TStatusItem* itemAt(int x) const;
    // The item a mouse button was pressed on and is held, or null.
    TStatusItem* held() const { return held_; }
    // What a refused key's hint shows ("Expected: digits 0-9"), "" while the items show.
    const std::string& hint() const { return hint_; }
    void clearHint();
    // The hint for a line of `columns` columns: "Expected: " and the phrase, or "Next: " and a
    // shorter one below 30 columns.
    static std::string hintFor(const TInputLine& line, int columns);

    // The move hint, longest first: the words go before the keys do, and no form is cut.
    static constexpr const char* dragHints[] = {
        "~\x18\x19\x1B\x1A~ Move  ~Enter~ Done  ~Esc~ Cancel",
        "~\x18\x19\x1B\x1A~ Move ~Enter~ Done ~Esc~ Cancel",
        "~\x18\x19\x1B\x1A~ Move ~Enter~ OK ~Esc~ Cancel",
        "~\x18\x19\x1B\x1A~ ~Enter~ OK ~Esc~ Cancel",
        "~\x18\x19\x1B\x1A~ ~Enter~ ~Esc~",
        "~\x18\x19\x1B\x1A~",
    };
    static constexpr const char* dragHint = dragHints[0];
    // The longest form whose text (tildes not counted) takes at most `columns` columns; "" when
    // none does.
    static const char* dragHintFor(int columns);

    TStatusDef* defs;              // owned chain
    TStatusItem* items = nullptr;  // of the definition in force

  private:
    // The item under a mouse position in screen coordinates, or null.
    TStatusItem* itemUnder(TPoint where) const;
    // The help context is that of the view tree the line is in, asked of the view at its top.
    void followHelpCtx();   // update() for it; a line without owner keeps its definition
    bool dragging() const;  // the help context in force is hcDragging
    TStatusItem* held_ = nullptr;
    bool heldOver_ = false;  // the pointer is over the held item
    std::string hint_;       // shown instead of the items until the next key or click
};

// A status line on the bottom row of `screen` with one definition, for every help context,
// holding `items` in order (a null item, whose allocation failed, is skipped); null when the line
// cannot be made, and the items are freed then.
VALDEMO_API TStatusLine* newBottomStatusLine(TRect screen,
                                             std::initializer_list<TStatusItem*> items);

}  // namespace valdemo
