// TProgInit, TProgram: the application group that takes the whole screen, holds the desktop,
// the status line and the menu bar, runs the main event loop and draws the view tree into the
// back buffer that the screen driver shows.
#pragma once

#include <vector>

#include <valdemo/export.h>
#include <valdemo/framework/group.h>
#include <valdemo/framework/msgbox.h>
#include <valdemo/terminal/screen.h>

namespace valdemo {

class TStatusLine;
class TMenuBar;
class TDeskTop;
class TDialog;

// The three creators the application calls while it is built, each with the full-screen extent,
// in the order desktop, status line, menu bar; each view created is inserted. A null creator or a
// null result leaves that part out.
class VALDEMO_API TProgInit {
  public:
    TProgInit(TStatusLine* (*cStatusLine)(TRect), TMenuBar* (*cMenuBar)(TRect),
              TDeskTop* (*cDeskTop)(TRect));
    virtual ~TProgInit() = default;

  protected:
    TStatusLine* (*createStatusLine)(TRect);
    TMenuBar* (*createMenuBar)(TRect);
    TDeskTop* (*createDeskTop)(TRect);
};

class VALDEMO_API TProgram : public TGroup, public virtual TProgInit {
  public:
    TProgram();
    ~TProgram() override;
    // Destroys the desktop, menu bar, status line and all subviews and clears the static
    // pointers, so that another application object can be built afterwards.
    void shutDown() override;

    // Next event: a pending one first; otherwise the whole tree is drawn and flushed and the
    // driver is asked to wait. Keys and clicks on the status line go through it first, and so
    // does every mouse event while one of its items is held. A resize (cmScreenChanged) lays the
    // application out for the new size before the event is returned.
    void getEvent(TEvent& event) override;
    // Queues an event (up to maxPending; beyond that the oldest stays and the new one is dropped).
    void putEvent(TEvent& event) override;
    Boolean eventAvail() override;
    // Set once the driver reported that input has ended; every modal loop then stops.
    Boolean inputEnded() override { return inputEnded_; }
    // cmQuit ends the application's loop.
    void handleEvent(TEvent& event) override;
    virtual void run();
    virtual void idle() {}
    virtual void outOfMemory() {}
    virtual Boolean lowMemory() { return False; }

    // Null when p is null; when memory is low, destroys p, calls outOfMemory and gives null; when
    // p->valid(cmValid) is false, destroys p and gives null; otherwise p.
    TView* validView(TView* p);
    // validView; setData(data) when data is given; the desktop runs the dialog modally;
    // getData(data) unless it ended with cmCancel; the dialog is destroyed; its ending command
    // is returned (cmCancel when it was refused).
    virtual ushort executeDialog(TDialog* dialog, void* data);

    // Lays the application out for a screen of the given size: menu bar on the top row, status
    // line on the bottom row, desktop between them, centred windows centred again.
    void setScreenSize(TPoint newSize);
    // Draws the whole tree into the back buffer, in the driver's colour mode, and hands it to
    // the driver.
    void redraw();

    static TStatusLine* initStatusLine(TRect r);  // bottom row
    static TMenuBar* initMenuBar(TRect r);        // top row
    static TDeskTop* initDeskTop(TRect r);        // rows between

    static TProgram* application;
    static TDeskTop* deskTop;
    static TMenuBar* menuBar;
    static TStatusLine* statusLine;

    static constexpr int maxPending = 16;

    // The back buffer (screen size, row by row) and its size.
    std::vector<TScreenCell> buffer;
    TPoint bufferSize;

  private:
    void focusedCursor(TPoint& where, bool& visible, TCursorShape& shape);
    std::vector<TEvent> pending;
    Boolean inputEnded_ = False;
    // Validators report through message boxes while the program exists.
    TMessageBoxReporter reporter_;
    TErrorReporter* outerReporter_ = nullptr;
};

}  // namespace valdemo
