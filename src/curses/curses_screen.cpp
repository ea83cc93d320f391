#include <valdemo/curses/curses_screen.h>

#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <new>
#include <string_view>

#include <valdemo/terminal/cp437.h>

namespace valdemo {

namespace {

constexpr ushort kCtrlZ = 0x2C1A;

// Button presses, motion while a button is held, SGR coordinates: one sequence each way (every
// terminal that reports the mouse takes several modes in one).
constexpr char kMouseOn[] = "\x1b[?1000;1002;1006h";
constexpr char kMouseOff[] = "\x1b[?1006;1002;1000l";
// xterm's metaSendsEscape: Alt+key arrives as Esc and the key rather than as the key with the
// eighth bit set (which is how accented letters arrive in an 8-bit locale). The user's own
// setting is saved first and put back on the way out. Terminals without the mode ignore these.
constexpr char kMetaEscapeOn[] = "\x1b[?1036s\x1b[?1036h";
constexpr char kMetaEscapeRestore[] = "\x1b[?1036r";

// The progressive keyboard enhancement protocol: the query for its flags, with a request for the
// primary device attributes behind it that every terminal answers, so that the end of the answer
// is known without a timeout; and the push of "disambiguate escape codes" and its pop. Terminals
// keep one stack for each screen: the push is made on the alternate screen and popped before it
// is left.
constexpr char kKeyboardQuery[] = "\x1b[?u";
constexpr char kDeviceAttributesQuery[] = "\x1b[c";
// DECRQSS for the cursor style (DECSCUSR): the shape the user has, to put back on the way out.
constexpr char kCursorStyleQuery[] = "\x1bP$q q\x1b\\";
constexpr char kKeyboardPush[] = "\x1b[>1u";
constexpr char kKeyboardPop[] = "\x1b[<u";

// The screen that has the terminal, for the exit hooks.
TCursesScreen* gScreen = nullptr;

void restoreScreen() {
    if (gScreen != nullptr) gScreen->restore();
}

std::uint64_t nowMs() {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::uint64_t>(ts.tv_sec) * 1000u +
           static_cast<std::uint64_t>(ts.tv_nsec / 1000000);
}

// What the decisions are made from: the only place the driver reads its environment.
TTerminalEnvironment readEnvironment() {
    TTerminalEnvironment env;
    env.inputIsTerminal = isatty(kTerminalIn) != 0;
    env.outputIsTerminal = isatty(kTerminalOut) != 0;
    env.term = std::getenv("TERM");
    env.escDelay = std::getenv("ESCDELAY");
    env.noColor = std::getenv("NO_COLOR");
    env.colorterm = std::getenv("COLORTERM");
    env.codeset = nl_langinfo(CODESET);
    return env;
}

// The size the terminal reports, false when it reports none (no window size, or 0x0).
bool terminalSize(int& rows, int& cols) {
    struct winsize ws;
    if (ioctl(kTerminalOut, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return false;
    rows = ws.ws_row;
    cols = ws.ws_col;
    return true;
}

}  // namespace

std::unique_ptr<TCursesScreen> TCursesScreen::create(std::string& reason) {
    if (gScreen != nullptr) {
        reason = "the terminal is already in use";
        return nullptr;
    }
    const TTerminalEnvironment env = readEnvironment();
    reason = startRefusal(env);
    if (!reason.empty()) return nullptr;
    // Kept loaded from here: every capability is read from this description.
    reason = descriptionRefusal(env.term, openTerminal(env.term));
    if (!reason.empty()) {
        closeTerminal();
        return nullptr;
    }
    std::unique_ptr<TCursesScreen> screen(new (std::nothrow) TCursesScreen());
    if (screen == nullptr) {
        closeTerminal();
        reason = "out of memory";
        return nullptr;
    }
    if (!screen->start(env, reason)) {
        closeTerminal();
        return nullptr;
    }
    return screen;
}

int runOnTerminal(const char* program, void (*run)()) {
    std::string reason;
    std::unique_ptr<TCursesScreen> screen = TCursesScreen::create(reason);
    if (screen == nullptr) {
        std::fprintf(stderr, "%s: %s\n", program, reason.c_str());
        return 1;
    }
    setScreenDriver(screen.get());
    if (run != nullptr) run();
    setScreenDriver(nullptr);
    return 0;
}

bool TCursesScreen::start(const TTerminalEnvironment& env, std::string& reason) {
    if (!saveTerminalSettings()) {
        reason = "cannot read the terminal settings";
        return false;
    }
    installSignalHandlers();
    gScreen = this;

    utf8_ = utf8Codeset(env.codeset);
    escDelayMs_ = valdemo::escDelayMs(env.escDelay);
    decoder_.setUtf8(utf8_);
    addTerminfoKeys(decoder_);

    colours_ =
        terminalColours(env, terminfoCanSetColours(), terminfoNumber("colors"), terminfoRgb());
    renderer_.setup(terminfoCaps(colours_, expander_), colours_);
    setupGlyphs(env.term);
    // The query is CSI syntax: only terminals that address the cursor that way are sent it, so
    // that no other kind shows it as text.
    askKeyboard_ = terminfoText("cup").rfind("\x1b[", 0) == 0;
    const TCursorShapes shapes = cursorShapes(env.term, terminfoText("Ss"), terminfoText("Se"));
    renderer_.setCursorShapes(shapes.set, shapes.reset);
    cursorShape_ = shapes.set;
    // Asked only of terminals that take DECSCUSR: others might show a control string as text.
    askCursorStyle_ = askKeyboard_ && shapes.ask;
    enterScreen_ = terminfoText("smcup");
    leaveScreen_ = terminfoText("rmcup");
    keypadOn_ = terminfoText("smkx");
    keypadOff_ = terminfoText("rmkx");
    // Modes another program may have left behind that the renderer counts on: no insert mode,
    // and the automatic margins terminfo describes.
    settle_ = terminfoText("rmir");
    if (terminfoFlag("am")) settle_ += terminfoText("smam");
    scrollRegion_ = terminfoText("csr");
    out_.reserve(16384);

    registerExitHooks(restoreScreen);
    active_ = true;
    updateSize();  // also builds the modes and the reset string
    takeTerminal(true);
    return true;
}

void TCursesScreen::setupGlyphs(const char* term) {
    if (!utf8_) {
        // Without UTF-8, lines, corners and shades come from the terminal's own graphics set.
        const std::string acsc = terminfoText("acsc");
        if (!acsc.empty()) renderer_.setAlternateGlyphs(lineDrawingSet(term, acsc));
        return;
    }
    // Characters the locale shows one cell wide go as UTF-8; the others keep their ASCII
    // look-alikes.
    for (int b = 0; b < 256; ++b) {
        const char32_t u = cp437ToUnicode(static_cast<uchar>(b));
        if (wcwidth(static_cast<wchar_t>(u)) != 1) continue;
        std::string bytes;
        appendUtf8(bytes, u);
        renderer_.setGlyph(static_cast<uchar>(b), bytes);
    }
    // The desktop's shades as one byte of the graphics set, which the renderer can repeat (rep
    // names one byte), where terminfo does not say that the set is ignored in UTF-8 (U8#1).
    if (terminfoNumber("U8") == 1) return;
    const std::string acsc = lineDrawingSet(term, terminfoText("acsc"));
    std::string shades;
    for (std::size_t i = 0; i + 1 < acsc.size(); i += 2)
        if (acsc[i] == 'a') shades += acsc.substr(i, 2);
    if (!shades.empty()) renderer_.setAlternateGlyphs(shades);
}

TCursesScreen::~TCursesScreen() {
    restore();
    closeTerminal();
}

void TCursesScreen::takeTerminal(bool first) {
    enterProgramMode();
    out_ = modes_.takeSequence();
    if (first) {
        // The first frame finds a clear screen in the normal rendition, the cursor at the top
        // left. A resume draws a whole frame instead, which clears the screen itself.
        out_ += terminfoText("sgr0") + terminfoText("clear");
        // Asked once; the answers arrive with the input and are acted on in waitEvent. The
        // device attributes, which every terminal answers, come last: an answer not in before
        // them is not coming.
        if (askKeyboard_) {
            out_ += kKeyboardQuery;
            if (askCursorStyle_) out_ += kCursorStyleQuery;
            out_ += kDeviceAttributesQuery;
        }
    }
    writeAll(kTerminalOut, out_.data(), out_.size());
    setTerminalTaken(true);
    renderer_.invalidate();
    if (first) renderer_.screenCleared();
}

void TCursesScreen::releaseTerminal() {
    setTerminalTaken(false);
    out_ = modes_.releaseSequence();
    writeAll(kTerminalOut, out_.data(), out_.size());
    renderer_.invalidate();
    restoreTerminalSettings();
}

void TCursesScreen::buildModes() {
    // In the order they are set; undone in reverse.
    std::string clearAway;
    if (leaveScreen_.empty()) {
        // Without an alternate screen the interface would stay under the shell's prompt: the
        // screen is cleared and the cursor left at the bottom-left.
        clearAway = terminfoText("clear") +
                    expander_.expand(terminfoText("cup"), std::max(size_.y - 1, 0), 0);
    }
    // The whole screen scrolls (a region left by another program would move what we draw); the
    // region is the screen's, so it is made again at every size.
    const std::string settle =
        settle_ + expander_.expand(scrollRegion_, 0, std::max(size_.y - 1, 0));
    modes_.assign({
        {enterScreen_, leaveScreen_},
        {settle, clearAway},
        // Keypad transmit: the mode in which the keys send what terminfo says they send.
        {keypadOn_, keypadOff_},
        {kMetaEscapeOn, kMetaEscapeRestore},
        {kMouseOn, kMouseOff},
        {keyboardProtocol_ ? kKeyboardPush : "", keyboardProtocol_ ? kKeyboardPop : ""},
        // The renderer sets its own modes (attributes, character set, cursor) as it draws.
        {"", renderer_.resetSequence()},
    });
}

void TCursesScreen::restore() {
    if (!active_) return;
    active_ = false;
    releaseTerminal();
    removeSignalHandlers();
    if (gScreen == this) gScreen = nullptr;
}

void TCursesScreen::updateSize() {
    int rows = 0, cols = 0;
    if (!terminalSize(rows, cols)) {
        // No size reported: the last one known, or at the start the one terminfo gives (its
        // lines and cols, or LINES and COLUMNS where they are set), else 80x24.
        rows = size_.y > 0 ? size_.y : terminfoNumber("lines");
        cols = size_.x > 0 ? size_.x : terminfoNumber("cols");
        if (rows <= 0) rows = 24;
        if (cols <= 0) cols = 80;
    }
    rows = std::clamp(rows, 1, TScreenDriver::maxSide);
    cols = std::clamp(cols, 1, TScreenDriver::maxSide);
    size_ = TPoint(cols, rows);
    renderer_.invalidate();
    buildModes();  // the way out may depend on the size
}

void TCursesScreen::flush(const TScreenCell* cells, TPoint size, TPoint cursor, bool cursorVisible,
                          TCursorShape shape) {
    if (!active_) return;
    out_.clear();
    renderer_.render(cells, size, size_, cursor, cursorVisible, shape, out_);
    if (!out_.empty()) writeAll(kTerminalOut, out_.data(), out_.size());
}

void TCursesScreen::suspend() {
    releaseTerminal();
    stopProcessGroup();
    // The terminal was the shell's while we were stopped, perhaps with changed settings: those
    // are what a later exit gives back.
    saveTerminalSettings();
    resumed();
}

void TCursesScreen::resumed() {
    takeTerminal(false);
    updateSize();
    decoder_.reset();
    forgetNotifications();
}

bool TCursesScreen::signalEvent(TEvent& event) {
    if (const int sig = pendingEndSignal(); sig != 0) {
        restore();
        dieOf(sig);
    }
    bool changed = false;
    if (takeStopRequest()) {
        suspend();
        changed = true;
    }
    if (takeContinued()) {
        // Continued after a stop we did not ask for (SIGSTOP): take the terminal back.
        resumed();
        changed = true;
    }
    if (takeResize()) {
        updateSize();
        changed = true;
    }
    if (!changed) return false;
    event = messageEvent(evBroadcast, cmScreenChanged);
    return true;
}

void TCursesScreen::enableKeyboardProtocol() {
    if (keyboardProtocol_ ||
        decoder_.keyboardProtocol() != TKeyDecoder::KeyboardProtocol::supported)
        return;
    keyboardProtocol_ = true;
    buildModes();  // every way out pops it from here on, a resume pushes it again
    writeAll(kTerminalOut, kKeyboardPush, sizeof kKeyboardPush - 1);
}

void TCursesScreen::learnCursorStyle() {
    if (!askCursorStyle_ || decoder_.cursorStyleReply() != TKeyDecoder::CursorStyleReply::reported)
        return;
    askCursorStyle_ = false;  // the first answer counts
    // The shape the user had, rather than the description's fixed default.
    renderer_.setCursorShapes(cursorShape_, cursorStyleSequence(decoder_.cursorStyle()));
    buildModes();
}

bool TCursesScreen::readInput() {
    char buf[256];
    const ssize_t n = read(kTerminalIn, buf, sizeof buf);
    if (n > 0) {
        lastInputMs_ = nowMs();
        decoder_.feed(std::string_view(buf, static_cast<std::size_t>(n)), lastInputMs_);
        enableKeyboardProtocol();
        learnCursorStyle();
        return true;
    }
    return n < 0 && (errno == EINTR || errno == EAGAIN);  // else the terminal is gone
}

bool TCursesScreen::waitEvent(TEvent& event) {
    for (;;) {
        if (!active_ || hungUp_) return false;
        if (signalEvent(event)) return true;
        if (decoder_.nextMerged(event)) {
            if (event.what == evKeyDown && event.keyDown.keyCode == kCtrlZ) {
                // Raw mode turns the terminal's own suspend key off; do its work here.
                requestStop();
                continue;
            }
            return true;
        }
        // While a sequence is open, wait what is left of the Esc delay since the last byte came.
        // The delay ends it only when no more input is waiting, even if the delay passed while
        // the program was busy: bytes already there belong to the same burst (the rest of a
        // control string split between reads must not be typed as keys). In the keyboard
        // protocol the Esc key comes as a sequence of its own, so a lone Esc byte waits no
        // delay: it is Esc unless more input is waiting already.
        int timeoutMs = -1;
        if (decoder_.pending()) {
            const std::uint64_t elapsed = nowMs() - lastInputMs_;
            const bool noDelay = keyboardProtocol_ && decoder_.loneEscPending();
            const auto delay = static_cast<std::uint64_t>(noDelay ? 0 : escDelayMs_);
            timeoutMs = elapsed >= delay ? 0 : static_cast<int>(delay - elapsed);
        }
        const int wake = wakeDescriptor();
        struct pollfd fds[2] = {{kTerminalIn, POLLIN, 0}, {wake, POLLIN, 0}};
        const int ready = poll(fds, wake >= 0 ? 2 : 1, timeoutMs);
        if (ready < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            hungUp_ = true;
            return false;
        }
        if (ready == 0) {
            decoder_.timeout();
            continue;
        }
        if (wake >= 0 && (fds[1].revents & POLLIN)) drainWakeups();
        if (fds[0].revents & POLLNVAL) {
            hungUp_ = true;
            return false;
        }
        if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) && !readInput()) {
            hungUp_ = true;
            return false;
        }
    }
}

}  // namespace valdemo
