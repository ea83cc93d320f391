// TFrame and TWindow: a window is a group with a frame around it; the frame shows the title
// centred in its top line (double lines while the window is focused, single lines otherwise)
// and a close box that cancels the window when the button is released over it.
//
// A window with wfMove can be moved by the user: dragged with the left button held on its title
// bar (the top frame row outside the close box), or with the keyboard after Ctrl+F5, where the
// arrow keys move it by one cell, Home / End bring its left / right edge to the owner's edge,
// PgUp / PgDn its top / bottom edge, Enter keeps the new place and Esc puts it back (Enter and
// Esc end a drag as well). A window taller than its owner can be dragged by its side frames too,
// since the pointer cannot follow its title above the screen. While it moves the window takes
// every key and its help context is hcDragging.
//
// Along an axis where the window fits in its owner it never leaves its title row outside: the
// row stays on the owner's rows and at least titleKept columns of it (fewer only when the window
// or the owner is narrower) stay on the owner's columns, so the window can always be taken
// again. Along an axis where it is larger than its owner it may also go as far as bringing its
// far edge to the owner's far edge, so that every part of it can be brought into view.
//
// A window larger than its owner along either axis also follows the focus: when one of its
// controls receives the focus without lying wholly inside the owner, the window shifts, within
// the limits of a move, by the least amount that shows the control (with its label and, for the
// first or last control in a direction, the window's edge beyond it, as far as they fit). A
// control larger than the owner shows from its start, as far as its cursor and over at least
// half the owner, with the end of its label in the rest. When a key takes the focused control's
// cursor off the owner, the window shifts the same way. A window that fits never shifts by
// itself.
#pragma once

#include <valdemo/export.h>
#include <valdemo/framework/group.h>

namespace valdemo {

// Window flags.
constexpr uchar wfMove = 0x01;
constexpr uchar wfGrow = 0x02;
constexpr uchar wfClose = 0x04;
constexpr uchar wfZoom = 0x08;

constexpr short wnNoNumber = 0;

class VALDEMO_API TFrame : public TView {
  public:
    explicit TFrame(const TRect& bounds);
    void draw() override;
    void handleEvent(TEvent& event) override;
    TPalette getPalette() const override;

    // Column of the close box in the top line, "[■]" at columns 2 to 4.
    static constexpr int closeBoxX = 2;

  private:
    bool onCloseBox(TPoint where) const;  // screen coordinates
    // Follows a press on the close box; closes the window at a release over it.
    void trackCloseBox(const TEvent& down);
    bool closeDown_ = false;  // the close box is held and the pointer is over it
};

class VALDEMO_API TWindow : public TGroup {
  public:
    TWindow(const TRect& bounds, const char* title, short number);
    ~TWindow() override;

    // The window's title (its own copy); null when it has none.
    virtual const char* getTitle(short maxSize);
    void setTitle(const char* title);

    void close();
    void handleEvent(TEvent& event) override;
    void setState(ushort aState, Boolean enable) override;
    ushort getHelpCtx() override;

    // Moving. The frame starts a drag when its title bar is pressed at `where` (screen
    // coordinates); Ctrl+F5 starts a move by keys. Neither does anything without wfMove or an
    // owner.
    void beginDrag(TPoint where);
    void beginKeyMove();
    Boolean moving() const { return moveMode != MoveMode::none; }
    // The nearest origin to `wanted` (owner coordinates) within the limits of a move described
    // above; `wanted` itself when the window has no owner.
    TPoint reachableOrigin(TPoint wanted) const;
    // After the owner was resized: back to the place the user gave the window, as near to it as
    // the owner's new size allows.
    void keepReachable();
    // Shifts the window so that its subview p shows on the owner, as described above; nothing
    // while the window moves, when it fits in its owner, or when p is no subview of it.
    void keepInSight(TView* p);
    // keepInSight for the focused view when its cursor lies outside the owner.
    void keepCursorInSight();
    static constexpr int titleKept = 8;
    ColorScheme colorScheme() const override { return scheme; }
    TPalette getPalette() const override;

    // cmClose while modal becomes cmCancel; without modality the window is destroyed if
    // valid(cmClose).
    char* title = nullptr;
    uchar flags = wfClose;
    short number;
    TFrame* frame = nullptr;
    ColorScheme scheme = ColorScheme::normal;
    // Set once the user has moved the window; the desktop then no longer centres it on a resize.
    Boolean moved = False;

  protected:
    static TFrame* initFrame(TRect r);

  private:
    enum class MoveMode : uchar { none, keys, mouse };
    // Takes the events of a move in progress; false for those that go on as usual.
    Boolean handleMove(TEvent& event);
    void placeAt(TPoint to);  // at the reachable origin nearest `to`, marking the window moved
    void endMove(Boolean keep);

    MoveMode moveMode = MoveMode::none;
    TPoint place;        // where the user last put the window
    TPoint grab;         // the pointer's place in the window during a drag
    TPoint startOrigin;  // where the move began, for Esc
    TPoint startPlace;
    TPoint startRoom;  // the owner's size then
    Boolean startMoved = False;
};

}  // namespace valdemo
