// TCursesScreen: the screen driver for a real terminal, its lifecycle (taking the terminal,
// giving it back, suspending and resuming) and the wait for input. It drives the terminal through
// the terminfo database alone: the terminal's settings through termios, its modes (the alternate
// screen, keypad transmit, mouse reporting, ...) from a list that every way out undoes, and the
// frames by our TTermRenderer, one write() each, from terminfo strings. No curses screen or
// window exists. Input is read from the terminal directly by our TKeyDecoder, in keypad transmit
// mode (where terminfo's key strings hold); the other keypad forms are read as well. The signal
// and exit hooks are in process_hooks.h, the terminal description in terminfo.h, the decisions
// from the environment in terminal_environment.h.
//
// The terminal is given back as it was on every way out: restore() or the destructor, exit()
// (an atexit hook), std::terminate, asynchronous ending signals such as SIGINT, SIGTERM, SIGHUP,
// SIGUSR1 or a real-time signal (restore, then the process dies of that signal), fatal signals
// (faults such as SIGSEGV or SIGABRT, and SIGXCPU and SIGXFSZ: a precomputed reset string and
// the saved termios, async-signal-safe, then the default action; process_hooks.h lists them
// all), and suspension (SIGTSTP or Ctrl+Z: restore and stop; on continuing the terminal is
// taken back and waitEvent reports cmScreenChanged so that everything is drawn again). SIGWINCH
// resizes and also reports cmScreenChanged. SIGPIPE is ignored. Only one screen exists at a time.
//
// The size is the one the terminal reports, whatever COLUMNS and LINES say; only a terminal that
// reports none (or 0x0) is sized from them, then from terminfo's lines and cols.
//
// Terminals that speak the progressive keyboard enhancement protocol are found by a query sent
// with the first frame's set-up (its answer, or the device attributes behind it, comes with the
// input; nothing waits for it). Where it is answered, "disambiguate escape codes" is pushed and
// becomes one of the modes every way out undoes; the Esc key then arrives as a sequence of its
// own and a lone Esc byte waits no Esc delay. Everywhere else the delay stays.
//
// The cursor's shape (a bar to insert, a block to overwrite) is set with terminfo's Ss, or with
// DECSCUSR in the families known to take it (cursorShapes in terminal_environment.h). Such
// terminals are also asked for the style they show (DECRQSS, with the same query); where they
// answer, the way out puts that style back instead of the description's fixed default.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <valdemo/curses/process_hooks.h>
#include <valdemo/curses/terminal_environment.h>
#include <valdemo/curses/terminfo.h>
#include <valdemo/export.h>
#include <valdemo/terminal/key_decoder.h>
#include <valdemo/terminal/screen.h>
#include <valdemo/terminal/term_renderer.h>

namespace valdemo {

class VALDEMO_API TCursesScreen : public TScreenDriver {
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
    ColourMode colourMode() const override {
        return colours_ == 0   ? ColourMode::monochrome
               : colours_ == 8 ? ColourMode::eight
                               : ColourMode::sixteen;
    }
    void flush(const TScreenCell* cells, TPoint size, TPoint cursor, bool cursorVisible,
               TCursorShape shape) override;
    bool waitEvent(TEvent& event) override;
    // Events the decoder holds from the last read.
    bool eventReady() const override { return decoder_.queued() > 0; }

    // Gives the terminal back (idempotent); flush and waitEvent do nothing afterwards.
    void restore();

    bool utf8() const { return utf8_; }
    // kDirectColours, 256, 16 or 8 when colours are in use; 0 when monochrome (NO_COLOR set, or
    // no colours).
    int colours() const { return colours_; }
    int escDelayMs() const { return escDelayMs_; }

  private:
    TCursesScreen() = default;
    bool start(const TTerminalEnvironment& env, std::string& reason);
    void setupGlyphs(const char* term);
    void takeTerminal(bool first);
    void releaseTerminal();
    void suspend();
    void resumed();
    void updateSize();
    void buildModes();
    bool signalEvent(TEvent& event);
    bool readInput();
    void enableKeyboardProtocol();
    void learnCursorStyle();

    bool active_ = false;
    bool hungUp_ = false;
    bool utf8_ = false;
    bool askKeyboard_ = false;       // the terminal is sent the keyboard protocol query
    bool keyboardProtocol_ = false;  // "disambiguate escape codes" is pushed
    bool askCursorStyle_ = false;    // asked for the cursor style, no answer read yet
    int colours_ = 0;
    int escDelayMs_ = kDefaultEscDelayMs;
    TPoint size_;
    std::uint64_t lastInputMs_ = 0;

    std::string enterScreen_;   // smcup: the alternate screen, taken again after a stop
    std::string leaveScreen_;   // rmcup
    std::string keypadOn_;      // smkx
    std::string keypadOff_;     // rmkx
    std::string settle_;        // rmir, smam: modes the renderer counts on
    std::string scrollRegion_;  // csr, made the whole screen
    std::string cursorShape_;   // what sets the cursor's shape (Ss or DECSCUSR), or ""
    TTerminalModes modes_;
    TTerminfoExpander expander_;
    TTermRenderer renderer_;
    std::string out_;  // the bytes of one frame
    TKeyDecoder decoder_;
};

// Takes the terminal, makes it the screen driver for run() and gives it back; returns 0. When the
// terminal cannot be taken, prints "<program>: <reason>" to standard error and returns 1 without
// touching it. If run() ends the process through exit(), the terminal is given back all the same.
VALDEMO_API int runOnTerminal(const char* program, void (*run)());

}  // namespace valdemo
