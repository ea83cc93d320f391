/*
 * Plays a terminal in memory: it hands out queued events and keeps a copy of the last flushed
 * frame for queries. The queue methods append to one first-in, first-out list that waitEvent takes
 * from, calling the callback for more when it is empty. The text and cell queries read the frame
 * with the size it was flushed with, which is separate from the screen size that a resize event
 * changes, so the two can differ until the next flush.
 */
#include <valdemo/terminal/memory_screen.h>

#include <algorithm>
#include <cstring>

#include <valdemo/terminal/cp437.h>
#include <valdemo/terminal/event.h>

namespace valdemo {

namespace {

TEvent mouseEvent(ushort what, int x, int y, uchar buttons, ushort flags) {
    TEvent e;
    e.what = what;
    e.mouse.where = TPoint(x, y);
    e.mouse.eventFlags = flags;
    e.mouse.controlKeyState = 0;
    e.mouse.buttons = buttons;
    return e;
}

}  // namespace

TMemoryScreen::TMemoryScreen(int width, int height)
    : size_(std::max(width, 0), std::max(height, 0)) {}

void TMemoryScreen::flush(const TScreenCell* cells, TPoint size, TPoint cursor, bool cursorVisible,
                          TCursorShape shape) {
    ++flushes_;
    // Negative sizes become 0, or the product below would turn into a huge unsigned count.
    frameSize_ = TPoint(std::max(size.x, 0), std::max(size.y, 0));
    const std::size_t n = static_cast<std::size_t>(frameSize_.x) * frameSize_.y;
    if (cells != nullptr)
        frame_.assign(cells, cells + n);
    else
        frame_.assign(n, TScreenCell{});
    cursor_ = cursor;
    cursorVisible_ = cursorVisible;
    cursorShape_ = shape;
}

bool TMemoryScreen::waitEvent(TEvent& event) {
    // Events still queued are delivered even after finished_ is set; only an empty queue leads to
    // the callback.
    if (queue_.empty() && !finished_) {
        // Checked before the call: with a limit of 3 the callback runs three times, and the fourth
        // empty wait sets hitLimit_ instead.
        if (callbacks_ >= callbackLimit_) {
            hitLimit_ = true;
        } else if (callback_) {
            ++callbacks_;
            callback_(*this);
            // A callback that neither queues an event nor finishes counts as running dry, just
            // like having no callback.
            if (queue_.empty() && !finished_) ranDry_ = true;
        } else {
            ranDry_ = true;
        }
    }
    if (queue_.empty()) {
        ++endsReported_;
        return false;
    }
    Item item = queue_.front();
    queue_.pop_front();
    // The size changes when the event is delivered, not when it is queued, so events ahead of it
    // are still handled at the old size.
    if (item.resize) size_ = item.newSize;
    event = item.event;
    return true;
}

void TMemoryScreen::queueEvent(const TEvent& event) {
    queue_.push_back(Item{event, false, {}});
}

void TMemoryScreen::queueKey(ushort keyCode, ushort shiftState) {
    TEvent e;
    e.what = evKeyDown;
    e.keyDown.keyCode = keyCode;
    e.keyDown.controlKeyState = shiftState;
    queueEvent(e);
}

void TMemoryScreen::queueText(const char* text) {
    if (text == nullptr) return;
    // The cast keeps bytes from 0x80 up from becoming negative where char is signed.
    for (const char* p = text; *p != '\0'; ++p) queueKey(keyCodeForChar(static_cast<uchar>(*p)));
}

void TMemoryScreen::queueAlt(char letter) {
    queueKey(getAltCode(letter), kbAltShift);
}

void TMemoryScreen::queueMouseDown(int x, int y, uchar buttons, ushort flags) {
    queueEvent(mouseEvent(evMouseDown, x, y, buttons, flags));
}

void TMemoryScreen::queueMouseUp(int x, int y) {
    queueEvent(mouseEvent(evMouseUp, x, y, 0, 0));
}

void TMemoryScreen::queueMouseMove(int x, int y, uchar buttons) {
    queueEvent(mouseEvent(evMouseMove, x, y, buttons, meMouseMoved));
}

void TMemoryScreen::queueClick(int x, int y) {
    queueMouseDown(x, y);
    queueMouseUp(x, y);
}

// Four events: press, release, press, release; only the second press carries meDoubleClick.
void TMemoryScreen::queueDoubleClick(int x, int y) {
    queueClick(x, y);
    queueMouseDown(x, y, mbLeftButton, meDoubleClick);
    queueMouseUp(x, y);
}

void TMemoryScreen::queueResize(int width, int height) {
    queue_.push_back(Item{messageEvent(evBroadcast, cmScreenChanged), true,
                          TPoint(std::max(width, 0), std::max(height, 0))});
}

void TMemoryScreen::queueCommand(ushort command) {
    queueEvent(messageEvent(evCommand, command));
}

std::string TMemoryScreen::rawRow(int y) const {
    if (y < 0 || y >= frameSize_.y) return {};
    std::string s;
    s.reserve(static_cast<std::size_t>(frameSize_.x));
    for (int x = 0; x < frameSize_.x; ++x)
        s.push_back(static_cast<char>(frame_[static_cast<std::size_t>(y) * frameSize_.x + x].ch));
    return s;
}

std::string TMemoryScreen::row(int y) const {
    return cp437ToUtf8(rawRow(y));
}

std::string TMemoryScreen::text(int x, int y, int length) const {
    const std::string raw = rawRow(y);
    if (raw.empty() || length <= 0) return {};
    // Cut by column before the conversion, as one cell may become several UTF-8 bytes. Columns
    // left of the frame use up length: x = -2 with length 5 gives columns 0 to 2.
    const int from = std::clamp(x, 0, static_cast<int>(raw.size()));
    const int to = std::clamp(x + length, from, static_cast<int>(raw.size()));
    return cp437ToUtf8(std::string_view(raw).substr(static_cast<std::size_t>(from),
                                                    static_cast<std::size_t>(to - from)));
}

std::string TMemoryScreen::screenText() const {
    std::string s;
    for (int y = 0; y < frameSize_.y; ++y) {
        s += row(y);
        s += '\n';
    }
    return s;
}

// The first match from the top, left to right; a match cannot run on into the next row.
TPoint TMemoryScreen::find(const std::string& s) const {
    if (s.empty()) return TPoint(-1, -1);
    for (int y = 0; y < frameSize_.y; ++y) {
        const std::string raw = rawRow(y);
        // Compare column by column so that the result is a screen column, not a byte offset.
        for (int x = 0; x < frameSize_.x; ++x) {
            std::string tail =
                cp437ToUtf8(std::string_view(raw).substr(static_cast<std::size_t>(x)));
            if (tail.compare(0, s.size(), s) == 0) return TPoint(x, y);
        }
    }
    return TPoint(-1, -1);
}

// Outside the frame the result is 0, which a cell may hold as well.
uchar TMemoryScreen::charAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= frameSize_.x || y >= frameSize_.y) return 0;
    return frame_[static_cast<std::size_t>(y) * frameSize_.x + x].ch;
}

uchar TMemoryScreen::attrAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= frameSize_.x || y >= frameSize_.y) return 0;
    return frame_[static_cast<std::size_t>(y) * frameSize_.x + x].attr;
}

}  // namespace valdemo
