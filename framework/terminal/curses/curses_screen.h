// TCursesScreen: the screen driver for a real terminal, on ncursesw for output and our own
// TKeyDecoder for input (read from the terminal directly, keypad mode left alone).
//
// The terminal is given back as it was on every way out: restore() or the destructor, exit()
// (an atexit hook), std::terminate, SIGINT/SIGTERM/SIGHUP/SIGQUIT (restore, then the process dies
// of that signal), fatal signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT: a precomputed reset
// string and the saved termios, async-signal-safe, then the default action), and suspension
// (SIGTSTP or Ctrl+Z: restore and stop; on continuing the terminal is taken back and waitEvent
// reports cmScreenChanged so that everything is drawn again). SIGWINCH resizes and also reports
// cmScreenChanged. SIGPIPE is ignored. Only one screen exists at a time.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/terminal/curses/key_decoder.h"
#include "framework/terminal/screen.h"

class TCursesScreen : public TScreenDriver {
  public:
    // Takes the terminal on standard input and output. Returns null with a one-line `reason`
    // (no newline) when standard input or output is not a terminal, TERM is unset, "dumb",
    // unknown to terminfo or cannot address the cursor, or the terminal cannot be set up; the
    // terminal is not touched then.
    static std::unique_ptr<TCursesScreen> create(std::string& reason);

    ~TCursesScreen() override;
    TCursesScreen(const TCursesScreen&) = delete;
    TCursesScreen& operator=(const TCursesScreen&) = delete;

    TPoint size() const override { return size_; }
    bool monochrome() const override { return colours_ == 0; }
    void flush(const TScreenCell* cells, TPoint size, TPoint cursor, bool cursorVisible) override;
    bool waitEvent(TEvent& event) override;

    // Gives the terminal back (idempotent); flush and waitEvent do nothing afterwards.
    void restore();

    bool utf8() const { return utf8_; }
    // 16 or 8 when colours are in use; 0 when monochrome (NO_COLOR set, or no colours).
    int colours() const { return colours_; }
    int escDelayMs() const { return escDelayMs_; }

  private:
    TCursesScreen() = default;
    bool start(const char* term, std::string& reason);
    void takeTerminal();
    void releaseTerminal();
    void suspend();
    void resumed();
    void updateSize();
    bool signalEvent(TEvent& event);
    void putCell(int x, int y, TScreenCell cell);
    int pairFor(int fg, int bg);

    struct CellStyle {
        bool known = false;
        bool invisible = false;
        unsigned attrs = 0;  // curses attributes
        short pair = 0;
    };
    const CellStyle& styleFor(uchar attr);

    bool active_ = false;
    bool hungUp_ = false;
    bool utf8_ = false;
    int colours_ = 0;
    int escDelayMs_ = 25;
    int nextPair_ = 1;
    int maxPairs_ = 0;
    TPoint size_;
    bool fullRedraw_ = true;
    int cursorShown_ = -1;  // -1 unknown, 0 hidden, 1 shown
    std::uint64_t lastInputMs_ = 0;

    void* screen_ = nullptr;  // the curses SCREEN
    wchar_t glyph_[256] = {};
    CellStyle styles_[256];
    std::vector<TScreenCell> last_;
    TPoint lastSize_;
    TKeyDecoder decoder_;
};
