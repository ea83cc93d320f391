#include <valdemo/curses/process_hooks.h>

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iterator>
#include <utility>

namespace valdemo {

namespace {

volatile sig_atomic_t gTerminalTaken = 0;
volatile sig_atomic_t gWinch = 0;
volatile sig_atomic_t gTstp = 0;
volatile sig_atomic_t gCont = 0;
volatile sig_atomic_t gEndSignal = 0;
int gWakeRead = -1;
int gWakeWrite = -1;
struct termios gSavedTermios;

// What a fatal-signal handler writes: every terminal mode's reset. Two buffers: a new string is
// built in the one not in use and then published by its index, so that a handler never sees half
// of one.
char gReset[2][512];
std::size_t gResetLength[2] = {0, 0};
volatile sig_atomic_t gResetIndex = 0;

// How each signal we catch is handled. Every catchable signal whose default action ends the
// process is here, so that none leaves the terminal raw.
enum class Route {
    // The driver's own notifications: a resize, a stop, a continue.
    control,
    // Asynchronous ending signals, sent by others or by timers: noted, and the main loop gives
    // the terminal back between reads and then dies of the signal, so that no frame is cut.
    ending,
    // Ending signals that cannot wait for the main loop: SIGXCPU comes while the program is busy
    // (past its CPU limit, with SIGKILL at the hard limit a second or so behind), and SIGXFSZ
    // from its own write past the file size limit, at that write, like a fault. The handler
    // gives the terminal back at once. Unlike faults they can be ignored (a write then fails
    // with EFBIG).
    urgent,
    // Synchronous faults, which the kernel delivers even when they are ignored (it sets the
    // default action back); abort() does the same for SIGABRT. The handler gives the terminal
    // back at once.
    fault,
};

struct HandledSignal {
    int sig;
    Route route;
};

// One signal a line: the #if lines between them would break up a packed table.
// clang-format off
constexpr HandledSignal kFixedSignals[] = {
    {SIGWINCH, Route::control},
    {SIGTSTP, Route::control},
    {SIGCONT, Route::control},
    {SIGINT, Route::ending},
    {SIGTERM, Route::ending},
    {SIGHUP, Route::ending},
    {SIGQUIT, Route::ending},
    {SIGUSR1, Route::ending},
    {SIGUSR2, Route::ending},
    {SIGALRM, Route::ending},
    {SIGVTALRM, Route::ending},
    {SIGPROF, Route::ending},
#ifdef SIGIO
    {SIGIO, Route::ending},
#endif
#if defined(SIGPOLL) && (!defined(SIGIO) || SIGPOLL != SIGIO)
    {SIGPOLL, Route::ending},
#endif
#ifdef SIGPWR
    {SIGPWR, Route::ending},
#endif
#ifdef SIGSTKFLT
    {SIGSTKFLT, Route::ending},  // no longer raised by the kernel: only ever sent
#endif
    {SIGXCPU, Route::urgent},
    {SIGXFSZ, Route::urgent},
    {SIGSEGV, Route::fault},
    {SIGBUS, Route::fault},
    {SIGFPE, Route::fault},
    {SIGILL, Route::fault},
    {SIGTRAP, Route::fault},
    {SIGSYS, Route::fault},
#ifdef SIGEMT
    {SIGEMT, Route::fault},
#endif
    {SIGABRT, Route::fault},
};
// clang-format on
// The real-time signals SIGRTMIN..SIGRTMAX are ending signals too; their range is known only
// at run time (the C library keeps the first few for itself).

// The disposition found at installation, put back at removal, for each signal we replaced.
struct sigaction gOld[NSIG];
bool gReplaced[NSIG];
struct sigaction gOldPipe;
// Faults that were ignored at the start: a copy that another process sends stays ignored.
volatile sig_atomic_t gIgnoredFault[NSIG];
bool gHandlersInstalled = false;
alignas(16) char gAltStack[64 * 1024];

bool gHooksRegistered = false;
void (*gRestore)() = nullptr;
std::terminate_handler gOldTerminate = nullptr;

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

void onFatal(int sig, siginfo_t* info, void*) {
    if (gIgnoredFault[sig] && info != nullptr && info->si_code <= 0 && info->si_pid != getpid())
        return;  // sent by another process (si_code SI_USER, SI_QUEUE, ...): ignored, as it was
    if (gTerminalTaken) {
        gTerminalTaken = 0;  // first: a fault while writing must not write again
        const int i = gResetIndex;
        writeAll(kTerminalOut, gReset[i], gResetLength[i]);
        tcsetattr(kTerminalIn, TCSANOW, &gSavedTermios);
    }
    // Installed without SA_RESETHAND, so that the handler stays for the ignored copies above,
    // and with SA_NODEFER, so the signal is not blocked here: with the default action back,
    // raise() ends the process at once.
    struct sigaction dfl;
    std::memset(&dfl, 0, sizeof dfl);
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(sig, &dfl, nullptr);
    raise(sig);
}

// Puts our handler on `sig` for `route`, keeping the old disposition for removeSignalHandlers.
// An ending signal that is not at its default action is left alone: ignored, as a parent may
// have asked (nohup, a background job), it must stay ignored; caught by someone else's handler
// (a profiler's SIGPROF, a timer's SIGALRM), it ends nothing. A fault is caught all the same,
// since the kernel ends the process on a real one whatever the disposition.
void install(int sig, Route route, struct sigaction& notify, struct sigaction& fatal) {
    if (sig <= 0 || sig >= NSIG || gReplaced[sig]) return;
    struct sigaction old;
    if (sigaction(sig, nullptr, &old) != 0) return;
    const bool atDefault = !(old.sa_flags & SA_SIGINFO) && old.sa_handler == SIG_DFL;
    if ((route == Route::ending || route == Route::urgent) && !atDefault) return;
    gIgnoredFault[sig] =
        route == Route::fault && !(old.sa_flags & SA_SIGINFO) && old.sa_handler == SIG_IGN;
    struct sigaction& ours = route == Route::control || route == Route::ending ? notify : fatal;
    if (sigaction(sig, &ours, nullptr) != 0) {  // reserved (by valgrind, say)
        gIgnoredFault[sig] = 0;
        return;
    }
    gOld[sig] = old;
    gReplaced[sig] = true;
}

void restoreAtExit() {
    if (gRestore != nullptr) gRestore();
}

[[noreturn]] void restoreOnTerminate() {
    if (gRestore != nullptr) gRestore();
    if (gOldTerminate != nullptr) gOldTerminate();
    std::abort();
}

bool take(volatile sig_atomic_t& flag) {
    if (!flag) return false;
    flag = 0;
    return true;
}

}  // namespace

void TTerminalModes::assign(std::vector<TTerminalMode> modes) {
    modes_ = std::move(modes);
    const int next = 1 - gResetIndex;
    std::size_t length = 0;
    for (auto m = modes_.rbegin(); m != modes_.rend(); ++m) {
        const std::size_t n = std::min(m->reset.size(), sizeof gReset[next] - length);
        std::memcpy(gReset[next] + length, m->reset.data(), n);
        length += n;
    }
    gResetLength[next] = length;
    gResetIndex = next;
}

std::string TTerminalModes::takeSequence() const {
    std::string out;
    for (const TTerminalMode& m : modes_) out += m.set;
    return out;
}

std::string TTerminalModes::releaseSequence() const {
    std::string out;
    for (auto m = modes_.rbegin(); m != modes_.rend(); ++m) out += m->reset;
    return out;
}

void installSignalHandlers() {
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
    struct sigaction notify;
    std::memset(&notify, 0, sizeof notify);
    sigemptyset(&notify.sa_mask);
    notify.sa_handler = onNotify;
    notify.sa_flags = SA_RESTART;

    stack_t ss;
    std::memset(&ss, 0, sizeof ss);
    ss.ss_sp = gAltStack;
    ss.ss_size = sizeof gAltStack;
    const bool altStack = sigaltstack(&ss, nullptr) == 0;
    struct sigaction fatal;
    std::memset(&fatal, 0, sizeof fatal);
    sigemptyset(&fatal.sa_mask);
    fatal.sa_sigaction = onFatal;
    fatal.sa_flags = SA_SIGINFO | SA_NODEFER | (altStack ? SA_ONSTACK : 0);

    for (const HandledSignal& h : kFixedSignals) install(h.sig, h.route, notify, fatal);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) install(sig, Route::ending, notify, fatal);

    // Ignored rather than caught: a write to a closed pipe fails with EPIPE where it is made.
    struct sigaction ignore;
    std::memset(&ignore, 0, sizeof ignore);
    sigemptyset(&ignore.sa_mask);
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &gOldPipe);
    gHandlersInstalled = true;
}

void removeSignalHandlers() {
    if (!gHandlersInstalled) return;
    for (int sig = 1; sig < NSIG; ++sig) {
        if (!gReplaced[sig]) continue;
        sigaction(sig, &gOld[sig], nullptr);
        gReplaced[sig] = false;
        gIgnoredFault[sig] = 0;
    }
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

int pendingEndSignal() {
    return gEndSignal;
}
bool takeStopRequest() {
    return take(gTstp);
}
bool takeContinued() {
    return take(gCont);
}
bool takeResize() {
    return take(gWinch);
}
void requestStop() {
    gTstp = 1;
}

void forgetNotifications() {
    gTstp = 0;
    gCont = 0;
    gWinch = 0;
}

int wakeDescriptor() {
    return gWakeRead;
}

void drainWakeups() {
    if (gWakeRead < 0) return;
    char drain[64];
    while (read(gWakeRead, drain, sizeof drain) > 0) {
    }
}

bool saveTerminalSettings() {
    return tcgetattr(kTerminalIn, &gSavedTermios) == 0;
}
void restoreTerminalSettings() {
    tcsetattr(kTerminalIn, TCSANOW, &gSavedTermios);
}

bool enterProgramMode() {
    struct termios t = gSavedTermios;
    t.c_lflag &= ~static_cast<tcflag_t>(ICANON | ISIG | IEXTEN | ECHO | ECHONL);
    // CR stays CR (Enter and Ctrl+M are one key, Ctrl+J another); Ctrl+S and Ctrl+Q are keys.
    t.c_iflag &= ~static_cast<tcflag_t>(IXON | BRKINT | PARMRK | ICRNL | INLCR | IGNCR | ISTRIP);
    // A line feed the renderer sends moves down only: the renderer keeps track of the column.
    t.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    // TCSADRAIN: what was written before, in the old mode, goes out as it was meant.
    return tcsetattr(kTerminalIn, TCSADRAIN, &t) == 0;
}
void setTerminalTaken(bool taken) {
    gTerminalTaken = taken ? 1 : 0;
}

void registerExitHooks(void (*restore)()) {
    gRestore = restore;
    if (gHooksRegistered) return;
    std::atexit(restoreAtExit);
    gOldTerminate = std::set_terminate(restoreOnTerminate);
    gHooksRegistered = true;
}

void stopProcessGroup() {
    struct sigaction dfl, ours;
    std::memset(&dfl, 0, sizeof dfl);
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(SIGTSTP, &dfl, &ours);
    kill(0, SIGTSTP);
    sigaction(SIGTSTP, &ours, nullptr);
}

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

}  // namespace valdemo
