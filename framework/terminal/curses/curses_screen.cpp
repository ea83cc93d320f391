#include "framework/terminal/curses/curses_screen.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <exception>
#include <new>
#include <string_view>

#include "framework/commands.h"
#include "framework/terminal/cp437.h"
#include "framework/terminal/curses/colour_support.h"

// curses last: its headers define many short macro names.
#define NCURSES_NOMACROS 1
#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>

namespace {

constexpr int kInFd = STDIN_FILENO;
constexpr int kOutFd = STDOUT_FILENO;
constexpr int kMaxScreenSide = 1024;
constexpr int kDefaultEscDelayMs = 25;
constexpr int kMaxEscDelayMs = 10000;
constexpr ushort kCtrlZ = 0x2C1A;

constexpr char kMouseOn[] = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
constexpr char kMouseOff[] = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";
// xterm's metaSendsEscape: Alt+key arrives as Esc and the key rather than as the key with the
// eighth bit set (which is how accented letters arrive in an 8-bit locale). The user's own
// setting is saved first and put back on the way out. Terminals without the mode ignore these.
constexpr char kMetaEscapeOn[] = "\x1b[?1036s\x1b[?1036h";
constexpr char kMetaEscapeRestore[] = "\x1b[?1036r";

// --- State shared with the signal handlers and the exit hooks --------------------------------

TCursesScreen* gScreen = nullptr;
volatile sig_atomic_t gTerminalTaken = 0;
volatile sig_atomic_t gWinch = 0;
volatile sig_atomic_t gTstp = 0;
volatile sig_atomic_t gCont = 0;
volatile sig_atomic_t gEndSignal = 0;
int gWakeRead = -1;
int gWakeWrite = -1;
struct termios gSavedTermios;

// What a fatal-signal handler writes: every terminal mode's reset (see TCursesScreen::modes_).
// Two buffers: a new string is built in the one not in use and then published by its index, so
// that a handler never sees half of one.
char gReset[2][512];
std::size_t gResetLength[2] = {0, 0};
volatile sig_atomic_t gResetIndex = 0;

constexpr int kNotifySignals[] = {SIGWINCH, SIGTSTP, SIGCONT, SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction gOldNotify[std::size(kNotifySignals)];
struct sigaction gOldFatal[std::size(kFatalSignals)];
struct sigaction gOldPipe;
bool gHandlersInstalled = false;
alignas(16) char gAltStack[64 * 1024];

bool gHooksRegistered = false;
std::terminate_handler gOldTerminate = nullptr;

void writeAll(int fd, const char* data, std::size_t length) {
    while (length > 0) {
        const ssize_t n = ::write(fd, data, length);
        if (n < 0) {
            if (errno == EINTR) continue;
            return;
        }
        data += n;
        length -= static_cast<std::size_t>(n);
    }
}

void onNotify(int sig) {
    const int saved = errno;
    switch (sig) {
        case SIGWINCH:
            gWinch = 1;
            break;
        case SIGTSTP:
            gTstp = 1;
            break;
        case SIGCONT:
            gCont = 1;
            break;
        default:
            gEndSignal = sig;
            break;
    }
    if (gWakeWrite >= 0) {
        const char byte = static_cast<char>(sig);
        [[maybe_unused]] ssize_t n = ::write(gWakeWrite, &byte, 1);
    }
    errno = saved;
}

void onFatal(int sig) {
    // Installed with SA_RESETHAND | SA_NODEFER: the disposition is the default one again, and
    // raise() below ends the process at once.
    if (gTerminalTaken) {
        const int i = gResetIndex;
        writeAll(kOutFd, gReset[i], gResetLength[i]);
        tcsetattr(kInFd, TCSANOW, &gSavedTermios);
        gTerminalTaken = 0;
    }
    raise(sig);
}

void installHandlers() {
    if (gHandlersInstalled) return;
    int pipeFds[2];
    if (pipe(pipeFds) == 0) {
        for (int fd : pipeFds) {
            fcntl(fd, F_SETFD, FD_CLOEXEC);
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        }
        gWakeRead = pipeFds[0];
        gWakeWrite = pipeFds[1];
    }
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sigemptyset(&sa.sa_mask);
    sa.sa_handler = onNotify;
    sa.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(kNotifySignals); ++i)
        sigaction(kNotifySignals[i], &sa, &gOldNotify[i]);

    stack_t ss;
    std::memset(&ss, 0, sizeof ss);
    ss.ss_sp = gAltStack;
    ss.ss_size = sizeof gAltStack;
    const bool altStack = sigaltstack(&ss, nullptr) == 0;
    sa.sa_handler = onFatal;
    sa.sa_flags = SA_RESETHAND | SA_NODEFER | (altStack ? SA_ONSTACK : 0);
    for (std::size_t i = 0; i < std::size(kFatalSignals); ++i)
        sigaction(kFatalSignals[i], &sa, &gOldFatal[i]);

    sa.sa_handler = SIG_IGN;
    sa.sa_flags = 0;
    sigaction(SIGPIPE, &sa, &gOldPipe);
    gHandlersInstalled = true;
}

void removeHandlers() {
    if (!gHandlersInstalled) return;
    for (std::size_t i = 0; i < std::size(kNotifySignals); ++i)
        sigaction(kNotifySignals[i], &gOldNotify[i], nullptr);
    for (std::size_t i = 0; i < std::size(kFatalSignals); ++i)
        sigaction(kFatalSignals[i], &gOldFatal[i], nullptr);
    sigaction(SIGPIPE, &gOldPipe, nullptr);
    if (gWakeRead >= 0) close(gWakeRead);
    if (gWakeWrite >= 0) close(gWakeWrite);
    gWakeRead = gWakeWrite = -1;
    gWinch = 0;
    gTstp = 0;
    gCont = 0;
    gEndSignal = 0;
    gHandlersInstalled = false;
}

// Sets the disposition of `sig` to the default, unblocks it and sends it to this process.
void dieOf(int sig) {
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = SIG_DFL;
    sigemptyset(&sa.sa_mask);
    sigaction(sig, &sa, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(sig);
    _exit(128 + sig);  // only if the signal did not end the process
}

void restoreAtExit() {
    if (gScreen != nullptr) gScreen->restore();
}

[[noreturn]] void restoreOnTerminate() {
    if (gScreen != nullptr) gScreen->restore();
    if (gOldTerminate != nullptr) gOldTerminate();
    std::abort();
}

std::uint64_t nowMs() {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::uint64_t>(ts.tv_sec) * 1000u +
           static_cast<std::uint64_t>(ts.tv_nsec / 1000000);
}

// A terminfo string capability, or null when the terminal lacks it.
const char* capability(const char* name) {
    char* s = tigetstr(const_cast<char*>(name));
    return (s == nullptr || s == reinterpret_cast<char*>(-1)) ? nullptr : s;
}

// The TERM name for a message: printable ASCII only, and short.
std::string printableName(const char* term) {
    std::string out;
    for (const char* p = term; *p != '\0' && out.size() < 64; ++p)
        out += (*p >= 0x20 && *p < 0x7F) ? *p : '?';
    return out;
}

bool isUtf8Locale() {
    const char* codeset = nl_langinfo(CODESET);
    if (codeset == nullptr) return false;
    std::string c;
    for (const char* p = codeset; *p != '\0' && c.size() < 16; ++p)
        if (*p != '-') c += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    return c == "utf8";
}

int parseEscDelay() {
    const char* s = std::getenv("ESCDELAY");
    if (s == nullptr || *s == '\0') return kDefaultEscDelayMs;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(s, &end, 10);
    if (errno != 0 || end == s || *end != '\0' || v < 0) return kDefaultEscDelayMs;
    return static_cast<int>(std::min<long>(v, kMaxEscDelayMs));
}

// A terminfo string without its "$<n>" padding marks ("" for null).
std::string withoutPadding(const char* s) {
    std::string out;
    for (std::size_t i = 0; s != nullptr && s[i] != '\0'; ++i) {
        if (s[i] == '$' && s[i + 1] == '<') {
            if (const char* end = std::strchr(s + i, '>')) {
                i = static_cast<std::size_t>(end - s);
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

// A capability as a string without its padding marks ("" when missing).
std::string capabilityText(const char* name) {
    return withoutPadding(capability(name));
}

// The RGB flag of direct-colour terminal descriptions, or tmux's Tc.
bool rgbColours() {
    return tigetflag(const_cast<char*>("RGB")) > 0 || tigetflag(const_cast<char*>("Tc")) > 0;
}

// The renderer's capability table from the terminal description. `colours` (as decideColours
// gives it) becomes 0 when the terminal has no way to set both colours.
TTermCaps terminfoCaps(int& colours) {
    TTermCaps c;
    c.clearScreen = capabilityText("clear");
    c.normal = capabilityText("sgr0");
    c.bold = capabilityText("bold");
    c.reverse = capabilityText("rev");
    c.underline = capabilityText("smul");
    c.hideCursor = capabilityText("civis");
    c.showCursor = capabilityText("cnorm");
    c.veryVisibleCursor = capabilityText("cvvis");
    c.cursorShape = capabilityText("Ss");  // DECSCUSR, an extended capability
    c.cursorShapeReset = capabilityText("Se");
    c.altCharsetOn = capabilityText("smacs");
    c.altCharsetOff = capabilityText("rmacs");
    c.altCharsetEnable = capabilityText("enacs");
    c.carriageReturn = capabilityText("cr");
    c.left1 = capabilityText("cub1");
    c.right1 = capabilityText("cuf1");
    c.up1 = capabilityText("cuu1");
    c.down1 = capabilityText("cud1");
    c.marginsOff = capabilityText("rmam");
    c.marginsOn = capabilityText("smam");
    c.moveTo = capabilityText("cup");
    c.toColumn = capabilityText("hpa");
    c.toRow = capabilityText("vpa");
    c.left = capabilityText("cub");
    c.right = capabilityText("cuf");
    c.up = capabilityText("cuu");
    c.down = capabilityText("cud");
    c.autoMargins = tigetflag(const_cast<char*>("am")) > 0;
    c.eatNewline = tigetflag(const_cast<char*>("xenl")) > 0;
    if (colours > 0) {
        // The ANSI strings take curses colour numbers; the older setf/setb take PC numbers
        // (1 blue, 4 red), so red and blue, yellow and cyan swap places for them.
        const char* ansiFg = capability("setaf");
        const char* ansiBg = capability("setab");
        const bool ansi = ansiFg != nullptr && ansiBg != nullptr;
        const char* fg = ansi ? ansiFg : capability("setf");
        const char* bg = ansi ? ansiBg : capability("setb");
        if (fg == nullptr || bg == nullptr) {
            colours = 0;
        } else {
            if (ansi) {
                c.setForeground = ansiFg;
                c.setBackground = ansiBg;
                c.directRgb = rgbColours();
            }
            for (int n = 0; n < std::min(colours, 16); ++n) {
                const int code = ansi ? n : (n & ~5) | ((n & 1) << 2) | ((n & 4) >> 2);
                if (const char* f = tiparm(fg, code)) c.foreground[n] = f;
                if (const char* b = tiparm(bg, code)) c.background[n] = b;
            }
        }
    }
    return c;
}

// screen and tmux describe the PC additions to the graphics set (arrows, solid block, board of
// squares) but can show them only where the terminal they run in has them too; else they print
// the name ('0' for the block). That cannot be known from inside.
bool multiplexer(const char* term) {
    return std::strncmp(term, "screen", 6) == 0 || std::strncmp(term, "tmux", 4) == 0;
}

// The pairs of an acsc string whose name is in the VT100's own graphics set.
std::string vt100Graphics(std::string_view acsc) {
    constexpr std::string_view kVt100 = "`afgjklmnopqrstuvwxyz{|}~";
    std::string out;
    for (std::size_t i = 0; i + 1 < acsc.size(); i += 2)
        if (kVt100.find(acsc[i]) != std::string_view::npos) out += acsc.substr(i, 2);
    return out;
}

// Keys the terminal description names, added to the decoder's own table.
struct TerminfoKey {
    const char* name;
    ushort keyCode;
    ushort controlKeyState;
};
constexpr TerminfoKey kTerminfoKeys[] = {
    {"kcuu1", kbUp, 0},    {"kcud1", kbDown, 0}, {"kcub1", kbLeft, 0},
    {"kcuf1", kbRight, 0}, {"khome", kbHome, 0}, {"kend", kbEnd, 0},
    {"kich1", kbIns, 0},   {"kdch1", kbDel, 0},  {"kpp", kbPgUp, 0},
    {"knp", kbPgDn, 0},    {"kf1", kbF1, 0},     {"kf2", kbF2, 0},
    {"kf3", kbF3, 0},      {"kf4", kbF4, 0},     {"kf5", kbF5, 0},
    {"kf6", kbF6, 0},      {"kf7", kbF7, 0},     {"kf8", kbF8, 0},
    {"kf9", kbF9, 0},      {"kf10", kbF10, 0},   {"kcbt", kbShiftTab, kbLeftShift},
    {"kent", kbEnter, 0},
};

}  // namespace

std::unique_ptr<TCursesScreen> TCursesScreen::create(std::string& reason) {
    if (gScreen != nullptr) {
        reason = "the terminal is already in use";
        return nullptr;
    }
    if (!isatty(kInFd)) {
        reason = "standard input is not a terminal";
        return nullptr;
    }
    if (!isatty(kOutFd)) {
        reason = "standard output is not a terminal";
        return nullptr;
    }
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == '\0') {
        reason = "TERM is not set";
        return nullptr;
    }
    const std::string name = printableName(term);
    if (std::strcmp(term, "dumb") == 0) {
        reason = "the terminal type 'dumb' cannot position the cursor";
        return nullptr;
    }
    // Ask terminfo first: newterm would print its own complaint for an unknown type.
    int err = 0;
    if (setupterm(term, kOutFd, &err) != OK) {
        if (err == 1)
            reason = "the terminal type '" + name + "' cannot position the cursor";
        else if (err == 0)
            reason = "unknown terminal type '" + name + "'";
        else
            reason = "no terminal description database for '" + name + "'";
        return nullptr;
    }
    const bool canAddress =
        capability("cup") != nullptr && tigetflag("gn") <= 0 && tigetflag("hc") <= 0;
    del_curterm(cur_term);
    if (!canAddress) {
        reason = "the terminal type '" + name + "' cannot position the cursor";
        return nullptr;
    }
    std::unique_ptr<TCursesScreen> screen(new (std::nothrow) TCursesScreen());
    if (screen == nullptr) {
        reason = "out of memory";
        return nullptr;
    }
    if (!screen->start(term, reason)) return nullptr;
    return screen;
}

bool TCursesScreen::start(const char* term, std::string& reason) {
    if (tcgetattr(kInFd, &gSavedTermios) != 0) {
        reason = "cannot read the terminal settings";
        return false;
    }
    // Our handlers go in before newterm, so that curses installs none of its own.
    installHandlers();
    SCREEN* sp = newterm(term, stdout, stdin);
    if (sp == nullptr) {
        removeHandlers();
        tcsetattr(kInFd, TCSANOW, &gSavedTermios);
        reason = "cannot set up the terminal '" + printableName(term) + "'";
        return false;
    }
    screen_ = sp;
    set_term(sp);
    gScreen = this;

    utf8_ = isUtf8Locale();
    escDelayMs_ = parseEscDelay();
    decoder_.setUtf8(utf8_);
    for (const TerminfoKey& k : kTerminfoKeys)
        if (const char* s = capability(k.name))
            decoder_.addSequence(s, k.keyCode, k.controlKeyState);

    TColourFacts facts;
    facts.noColor = std::getenv("NO_COLOR") != nullptr;
    facts.canSetColours = has_colors();
    facts.colours = tigetnum(const_cast<char*>("colors"));
    facts.rgbFlag = rgbColours();
    facts.colorterm = std::getenv("COLORTERM");
    colours_ = decideColours(facts);
    renderer_.setup(terminfoCaps(colours_), colours_);
    if (!utf8_) {
        // Without UTF-8, lines, corners and shades come from the terminal's own graphics set.
        if (const char* acsc = capability("acsc"))
            renderer_.setAlternateGlyphs(multiplexer(term) ? vt100Graphics(acsc) : acsc);
    } else {
        // Characters the locale shows one cell wide go as UTF-8; the others keep their ASCII
        // look-alikes.
        for (int b = 0; b < 256; ++b) {
            const char32_t u = cp437ToUnicode(static_cast<uchar>(b));
            if (wcwidth(static_cast<wchar_t>(u)) != 1) continue;
            std::string bytes;
            appendUtf8(bytes, u);
            renderer_.setGlyph(static_cast<uchar>(b), bytes);
        }
    }
    enterScreen_ = capabilityText("smcup");
    leaveScreen_ = capabilityText("rmcup");
    out_.reserve(16384);

    if (!gHooksRegistered) {
        std::atexit(restoreAtExit);
        gOldTerminate = std::set_terminate(restoreOnTerminate);
        gHooksRegistered = true;
    }
    active_ = true;
    updateSize();  // also builds the modes and the reset string
    takeTerminal(true);
    return true;
}

TCursesScreen::~TCursesScreen() {
    restore();
    if (screen_ != nullptr) {
        delscreen(static_cast<SCREEN*>(screen_));
        screen_ = nullptr;
    }
}

void TCursesScreen::takeTerminal(bool first) {
    if (!first) reset_prog_mode();
    raw();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, FALSE);
    scrollok(stdscr, FALSE);
    leaveok(stdscr, FALSE);
    out_.clear();
    if (first) {
        // ncurses' one update: it sends what newterm prepared (the alternate screen, the
        // scrolling region) and clears the screen. From here on only the renderer writes.
        clearok(curscr, TRUE);
        wnoutrefresh(stdscr);
        doupdate();
    }
    for (const TerminalMode& m : modes_)
        if (!(first && m.byCurses)) out_ += m.set;
    writeAll(kOutFd, out_.data(), out_.size());
    gTerminalTaken = 1;
    renderer_.invalidate();
}

void TCursesScreen::releaseTerminal() {
    gTerminalTaken = 0;
    out_.clear();
    for (auto m = std::rbegin(modes_); m != std::rend(modes_); ++m)
        if (!m->byCurses) out_ += m->reset;
    writeAll(kOutFd, out_.data(), out_.size());
    renderer_.invalidate();
    endwin();  // cursor to the last line, alternate screen left, shell termios back
    tcsetattr(kInFd, TCSANOW, &gSavedTermios);
}

void TCursesScreen::buildModes() {
    // In the order they are set; undone in reverse.
    std::string clearAway;
    if (leaveScreen_.empty()) {
        // Without an alternate screen the interface would stay under the shell's prompt: the
        // screen is cleared and the cursor left at the bottom-left, where endwin leaves it.
        clearAway = capabilityText("clear");
        if (const char* cup = capability("cup"))
            clearAway += withoutPadding(tiparm(cup, std::max(size_.y - 1, 0), 0));
    }
    modes_[0] = {enterScreen_, leaveScreen_, true};
    modes_[1] = {"", clearAway, false};
    modes_[2] = {kMetaEscapeOn, kMetaEscapeRestore, false};
    modes_[3] = {kMouseOn, kMouseOff, false};
    // The renderer sets its own modes (attributes, character set, cursor) as it draws.
    modes_[4] = {"", renderer_.resetSequence(), false};

    const int next = 1 - gResetIndex;
    std::size_t length = 0;
    for (auto m = std::rbegin(modes_); m != std::rend(modes_); ++m) {
        const std::size_t n = std::min(m->reset.size(), sizeof gReset[next] - length);
        std::memcpy(gReset[next] + length, m->reset.data(), n);
        length += n;
    }
    gResetLength[next] = length;
    gResetIndex = next;
}

void TCursesScreen::restore() {
    if (!active_) return;
    active_ = false;
    releaseTerminal();
    removeHandlers();
    if (gScreen == this) gScreen = nullptr;
}

void TCursesScreen::updateSize() {
    struct winsize ws;
    int rows = 0, cols = 0;
    if (ioctl(kOutFd, TIOCGWINSZ, &ws) == 0) {
        rows = ws.ws_row;
        cols = ws.ws_col;
    }
    if (rows <= 0 || cols <= 0) {
        rows = getmaxy(stdscr);
        cols = getmaxx(stdscr);
    }
    rows = std::clamp(rows, 1, kMaxScreenSide);
    cols = std::clamp(cols, 1, kMaxScreenSide);
    // resize_term only resizes ncurses' windows; resizeterm would also queue a resize key.
    if (rows != getmaxy(stdscr) || cols != getmaxx(stdscr)) resize_term(rows, cols);
    size_ = TPoint(cols, rows);
    renderer_.invalidate();
    buildModes();  // the way out may depend on the size
}

void TCursesScreen::flush(const TScreenCell* cells, TPoint size, TPoint cursor, bool cursorVisible,
                          TCursorShape shape) {
    if (!active_) return;
    out_.clear();
    renderer_.render(cells, size, size_, cursor, cursorVisible, shape, out_);
    if (!out_.empty()) writeAll(kOutFd, out_.data(), out_.size());
}

void TCursesScreen::suspend() {
    releaseTerminal();
    // Stop the whole foreground group, as the terminal's own Ctrl+Z would. In an orphaned
    // process group the kernel discards the stop and we carry on at once.
    struct sigaction dfl, ours;
    std::memset(&dfl, 0, sizeof dfl);
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(SIGTSTP, &dfl, &ours);
    kill(0, SIGTSTP);
    sigaction(SIGTSTP, &ours, nullptr);
    // The terminal was the shell's while we were stopped, perhaps with changed settings: those
    // are what a later exit gives back.
    tcgetattr(kInFd, &gSavedTermios);
    resumed();
}

void TCursesScreen::resumed() {
    takeTerminal(false);
    updateSize();
    decoder_.reset();
    gTstp = 0;
    gCont = 0;
    gWinch = 0;
}

bool TCursesScreen::signalEvent(TEvent& event) {
    if (gEndSignal != 0) {
        const int sig = gEndSignal;
        restore();
        dieOf(sig);
    }
    bool changed = false;
    if (gTstp) {
        gTstp = 0;
        suspend();
        changed = true;
    }
    if (gCont) {
        // Continued after a stop we did not ask for (SIGSTOP): take the terminal back.
        gCont = 0;
        resumed();
        changed = true;
    }
    if (gWinch) {
        gWinch = 0;
        updateSize();
        changed = true;
    }
    if (!changed) return false;
    event = messageEvent(evBroadcast, cmScreenChanged);
    return true;
}

bool TCursesScreen::waitEvent(TEvent& event) {
    for (;;) {
        if (!active_ || hungUp_) return false;
        if (signalEvent(event)) return true;
        if (decoder_.next(event)) {
            if (event.what == evKeyDown && event.keyDown.keyCode == kCtrlZ) {
                // Raw mode turns the terminal's own suspend key off; do its work here.
                gTstp = 1;
                continue;
            }
            return true;
        }
        // While a sequence is open, wait what is left of the Esc delay since the last byte came.
        // The delay ends it only when no more input is waiting, even if the delay passed while
        // the program was busy: bytes already there belong to the same burst (the rest of a
        // control string split between reads must not be typed as keys).
        int timeoutMs = -1;
        if (decoder_.pending()) {
            const std::uint64_t elapsed = nowMs() - lastInputMs_;
            const auto delay = static_cast<std::uint64_t>(escDelayMs_);
            timeoutMs = elapsed >= delay ? 0 : static_cast<int>(delay - elapsed);
        }
        struct pollfd fds[2] = {{kInFd, POLLIN, 0}, {gWakeRead, POLLIN, 0}};
        const int ready = poll(fds, gWakeRead >= 0 ? 2 : 1, timeoutMs);
        if (ready < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            hungUp_ = true;
            return false;
        }
        if (ready == 0) {
            decoder_.timeout();
            continue;
        }
        if (gWakeRead >= 0 && (fds[1].revents & POLLIN)) {
            char drain[64];
            while (read(gWakeRead, drain, sizeof drain) > 0) {
            }
        }
        if (fds[0].revents & POLLNVAL) {
            hungUp_ = true;
            return false;
        }
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            char buf[256];
            const ssize_t n = read(kInFd, buf, sizeof buf);
            if (n > 0) {
                lastInputMs_ = nowMs();
                decoder_.feed(std::string_view(buf, static_cast<std::size_t>(n)), lastInputMs_);
            } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
                hungUp_ = true;  // the terminal is gone
                return false;
            }
        }
    }
}
