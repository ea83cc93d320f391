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

constexpr int kNotifySignals[] = {SIGWINCH, SIGTSTP, SIGCONT, SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction gOldNotify[std::size(kNotifySignals)];
struct sigaction gOldFatal[std::size(kFatalSignals)];
struct sigaction gOldPipe;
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

void onFatal(int sig) {
    // Installed with SA_RESETHAND | SA_NODEFER: the disposition is the default one again, and
    // raise() below ends the process at once.
    if (gTerminalTaken) {
        const int i = gResetIndex;
        writeAll(kTerminalOut, gReset[i], gResetLength[i]);
        tcsetattr(kTerminalIn, TCSANOW, &gSavedTermios);
        gTerminalTaken = 0;
    }
    raise(sig);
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

std::string TTerminalModes::takeSequence(bool first) const {
    std::string out;
    for (const TTerminalMode& m : modes_)
        if (!(first && m.byCurses)) out += m.set;
    return out;
}

std::string TTerminalModes::releaseSequence() const {
    std::string out;
    for (auto m = modes_.rbegin(); m != modes_.rend(); ++m)
        if (!m->byCurses) out += m->reset;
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

void removeSignalHandlers() {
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
