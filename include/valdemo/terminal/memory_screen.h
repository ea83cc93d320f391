// TMemoryScreen: a screen driver in memory for headless tests. The test queues events; when the
// queue is empty and the program waits, the screen calls the test's callback, which reads the
// last flushed frame (and whatever view state it likes) and queues more events or marks the
// script finished. A test can never hang: a callback that queues nothing without finishing makes
// waitEvent report the end of input (the application then closes everything and run() returns)
// and the screen remembers that the script ran dry; there is also a cap on the number of
// callbacks.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <valdemo/export.h>
#include <valdemo/terminal/screen.h>

namespace valdemo {

class VALDEMO_API TMemoryScreen : public TScreenDriver {
  public:
    using Callback = std::function<void(TMemoryScreen&)>;

    explicit TMemoryScreen(int width = 80, int height = 25);

    // TScreenDriver.
    TPoint size() const override { return size_; }
    ColourMode colourMode() const override { return colourMode_; }
    void flush(const TScreenCell* cells, TPoint size, TPoint cursor, bool cursorVisible,
               TCursorShape shape) override;
    bool waitEvent(TEvent& event) override;
    // With bursts on, the queued events (up to the next resize) count as read together, as a
    // paste does in a terminal: eventReady() is true while any is left.
    bool eventReady() const override { return burst_ && !queue_.empty() && !queue_.front().resize; }
    void setBursts(bool on) { burst_ = on; }

    // Sixteen colours unless told otherwise.
    void setColourMode(ColourMode mode) { colourMode_ = mode; }
    void setMonochrome(bool on) { colourMode_ = on ? ColourMode::monochrome : ColourMode::sixteen; }

    // Queueing input. Keys by code; text as characters (keyCodeForChar); Alt plus a letter;
    // mouse events at screen coordinates; a resize, which changes size() when it is delivered
    // and arrives as an evBroadcast with cmScreenChanged; any event.
    void queueEvent(const TEvent& event);
    void queueKey(ushort keyCode, ushort shiftState = 0);
    void queueText(const char* text);
    void queueAlt(char letter);
    void queueMouseDown(int x, int y, uchar buttons = mbLeftButton, ushort flags = 0);
    void queueMouseUp(int x, int y);
    void queueMouseMove(int x, int y, uchar buttons = 0);
    void queueClick(int x, int y);
    void queueDoubleClick(int x, int y);
    void queueResize(int width, int height);
    void queueCommand(ushort command);
    std::size_t queued() const { return queue_.size(); }

    // The script.
    void setCallback(Callback callback) { callback_ = std::move(callback); }
    void finish() { finished_ = true; }
    bool finished() const { return finished_; }
    // True when a callback queued nothing and did not finish the script.
    bool ranDry() const { return ranDry_; }
    int callbacks() const { return callbacks_; }
    void setCallbackLimit(int limit) { callbackLimit_ = limit; }
    bool hitCallbackLimit() const { return hitLimit_; }
    // Number of waitEvent calls that reported the end of input.
    int endsReported() const { return endsReported_; }

    // The last flushed frame.
    int flushes() const { return flushes_; }
    TPoint frameSize() const { return frameSize_; }
    // Row y as UTF-8 (box characters and shades as their Unicode forms); empty outside the frame.
    std::string row(int y) const;
    // Row y as raw code page 437 bytes.
    std::string rawRow(int y) const;
    // Columns [x, x + length) of row y, UTF-8.
    std::string text(int x, int y, int length) const;
    // Every row, UTF-8, each followed by '\n'.
    std::string screenText() const;
    // The first (x, y) where the UTF-8 string `s` starts, or (-1, -1).
    TPoint find(const std::string& s) const;
    bool contains(const std::string& s) const { return find(s).x >= 0; }
    uchar charAt(int x, int y) const;
    uchar attrAt(int x, int y) const;  // 0 outside the frame
    const std::vector<TScreenCell>& cells() const { return frame_; }
    TPoint cursor() const { return cursor_; }
    bool cursorVisible() const { return cursorVisible_; }
    TCursorShape cursorShape() const { return cursorShape_; }

  private:
    struct Item {
        TEvent event;
        bool resize = false;
        TPoint newSize;
    };

    TPoint size_;
    ColourMode colourMode_ = ColourMode::sixteen;
    std::deque<Item> queue_;
    Callback callback_;
    bool finished_ = false;
    bool burst_ = false;
    bool ranDry_ = false;
    bool hitLimit_ = false;
    int callbacks_ = 0;
    int callbackLimit_ = 10000;
    int endsReported_ = 0;

    int flushes_ = 0;
    TPoint frameSize_;
    std::vector<TScreenCell> frame_;
    TPoint cursor_;
    bool cursorVisible_ = false;
    TCursorShape cursorShape_ = TCursorShape::insert;
};

}  // namespace valdemo
