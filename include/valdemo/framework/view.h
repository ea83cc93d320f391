// TView: the base of everything shown on the screen. A view has bounds relative to its owner's
// top-left corner, options, state flags, an event mask and a cursor; it draws itself into the
// application's back buffer and handles the events routed to it.
#pragma once

#include <valdemo/export.h>
#include <valdemo/framework/commands.h>
#include <valdemo/framework/drawbuf.h>
#include <valdemo/framework/drawctx.h>
#include <valdemo/framework/palette.h>
#include <valdemo/objects/object.h>
#include <valdemo/objects/stream.h>
#include <valdemo/objects/types.h>
#include <valdemo/terminal/event.h>
#include <valdemo/terminal/geometry.h>

namespace valdemo {

// Options.
constexpr ushort ofSelectable = 0x001;
constexpr ushort ofTopSelect = 0x002;
constexpr ushort ofFirstClick = 0x004;
constexpr ushort ofFramed = 0x008;
constexpr ushort ofPreProcess = 0x010;
constexpr ushort ofPostProcess = 0x020;
constexpr ushort ofBuffered = 0x040;
constexpr ushort ofTileable = 0x080;
constexpr ushort ofCenterX = 0x100;
constexpr ushort ofCenterY = 0x200;
constexpr ushort ofCentered = 0x300;
constexpr ushort ofValidate = 0x400;

// State flags.
constexpr ushort sfVisible = 0x001;
constexpr ushort sfCursorVis = 0x002;
constexpr ushort sfCursorIns = 0x004;  // block cursor: the input line is in overwrite mode
constexpr ushort sfShadow = 0x008;
constexpr ushort sfActive = 0x010;
constexpr ushort sfSelected = 0x020;
constexpr ushort sfFocused = 0x040;
constexpr ushort sfDragging = 0x080;
constexpr ushort sfDisabled = 0x100;
constexpr ushort sfModal = 0x200;
constexpr ushort sfExposed = 0x800;

// Events that go to the focused view (after pre-processing) and events that go by position.
constexpr ushort focusedEvents = evKeyboard | evCommand;
constexpr ushort positionalEvents = evMouse;

class TGroup;

class VALDEMO_API TView : public TObject {
  public:
    explicit TView(const TRect& bounds);
    ~TView() override;
    // Removes the view from its owner.
    void shutDown() override;

    // Geometry.
    TRect getBounds() const;              // in the owner's coordinates
    TRect getExtent() const;              // (0, 0, size.x, size.y)
    void setBounds(const TRect& bounds);  // sizes below zero become zero
    void locate(const TRect& bounds) { setBounds(bounds); }
    void moveTo(int x, int y);
    void growTo(int x, int y);
    TPoint makeGlobal(TPoint source) const;   // view coordinates -> screen coordinates
    TPoint makeLocal(TPoint source) const;    // screen coordinates -> view coordinates
    Boolean mouseInView(TPoint mouse) const;  // mouse in screen coordinates
    Boolean containsMouse(const TEvent& event) const;

    // Drawing. draw() fills the view's area; drawView() asks for the view to be shown again
    // (the whole tree is drawn before the next frame is flushed, so it only has to exist).
    virtual void draw();
    void drawView();
    // Runs draw() with ctx as the view's target: its owner hands it a context clipped to the
    // view's area, the application one for the whole screen. Outside drawIn a view writes
    // nothing.
    void drawIn(const TDrawContext& ctx);
    Boolean exposed() const;
    // Colours: index n (1-based) of the view's palette; a pair (low byte, high byte) of indices
    // gives a pair of attributes, in the colour mode of the draw pass (sixteen colours outside
    // one).
    virtual TPalette getPalette() const;
    ushort getColor(ushort color) const;
    ColourMode colourMode() const;
    // The colour scheme of the dialog the view lives in.
    virtual ColorScheme colorScheme() const;

    // Writes into the draw pass's target at view coordinates, clipped to the view and its owners.
    void writeBuf(int x, int y, int w, int h, const TDrawBuffer& b);   // row r from cell r * w
    void writeLine(int x, int y, int w, int h, const TDrawBuffer& b);  // same row h times
    void writeChar(int x, int y, uchar c, uchar attr, int count);
    void writeStr(int x, int y, const char* str, uchar attr);

    // Cursor.
    void setCursor(int x, int y);
    void showCursor();
    void hideCursor();
    void blockCursor();
    void normalCursor();

    // Events.
    virtual void handleEvent(TEvent& event);
    void clearEvent(TEvent& event);
    virtual void getEvent(TEvent& event);
    virtual void putEvent(TEvent& event);
    virtual Boolean eventAvail();
    // True once input has ended for good: every modal loop then stops. Asked of the owner; the
    // application answers.
    virtual Boolean inputEnded();
    // Follows a mouse drag that began with a press on this view. True with the next event of
    // `mask` (evMouseMove, evMouseAuto) while a button is held. False once the drag is over: at
    // the release, which `event` then holds (a move with no button held counts as the release),
    // or at anything else that comes first (a key, a command, a broadcast, another press, the
    // end of input): that event ends the drag without a release, is put back into the queue for
    // the modal loop, and `event` becomes evNothing.
    Boolean mouseEvent(TEvent& event, ushort mask);
    // The view that takes an event; its modal loop's view otherwise.
    virtual void endModal(ushort command);
    virtual ushort execute();
    TView* topView();

    // State and focus.
    virtual void setState(ushort aState, Boolean enable);
    Boolean getState(ushort aState) const { return (state & aState) == aState; }
    void select();
    // Moves the focus here, asking valid(cmReleasedFocus) of the view that holds it at each
    // level when that view has ofValidate; on a refusal the focus stays and the result is false.
    Boolean focus();
    void show();
    void hide();
    void enable(Boolean on) { setState(sfDisabled, !on); }
    void makeFirst();
    TView* nextView() const;  // next sibling in insertion order, or null
    TView* prevView() const;
    virtual ushort getHelpCtx();

    // Validity and data.
    virtual Boolean valid(ushort command);
    virtual ushort dataSize();
    virtual void getData(void* rec);
    virtual void setData(void* rec);

    TGroup* owner = nullptr;
    // The group at the top of the owner chain (the application), or null without an owner.
    TGroup* treeTop() const;
    TPoint origin;
    TPoint size;
    TPoint cursor;
    ushort options = 0;
    ushort state = sfVisible;
    ushort eventMask = evMouseDown | evKeyDown | evCommand;
    ushort helpCtx = hcNoContext;

  protected:
    explicit TView(StreamableInit);
    // The context of the draw pass the view is in, or null outside one.
    const TDrawContext* drawContext() const { return drawContext_; }
    // Stream form of the view part: origin and size (four 16-bit signed words), options,
    // eventMask, state (sfVisible, sfCursorVis, sfCursorIns, sfShadow and sfDisabled only),
    // helpCtx. read bounds every value.
    void writeView(opstream& os) const;
    void readView(ipstream& is);

  private:
    const TDrawContext* drawContext_ = nullptr;
};

// Sends an event to a view and returns the infoPtr of the event if the view took it, else null.
VALDEMO_API void* message(TView* receiver, ushort what, ushort command, void* infoPtr);

}  // namespace valdemo
