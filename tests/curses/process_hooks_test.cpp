// The driver's signal hooks without a terminal: which route each ending signal takes, and the
// dispositions they find, keep and put back. What a signal does to the real program's terminal
// is checked through a pty in tests/pty/exit_paths.py.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <valdemo/curses/process_hooks.h>
#include "support/captured_child.h"

using namespace valdemo;

namespace {

constexpr char kReset[] = "RESET";

// body() in a child without core files, with every signal at its default action (a test run in
// the background inherits SIGINT and SIGQUIT ignored) but for what `before` sets (the parent's
// dispositions), then the hooks installed and the terminal marked as taken, so that a fatal
// handler writes kReset to standard output.
CapturedChild withHooks(
    const std::function<int()>& body, const std::function<void()>& before = [] {}) {
    return runCaptured([&] {
        rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        for (int sig = 1; sig < NSIG; ++sig) signal(sig, SIG_DFL);
        before();
        installSignalHandlers();
        TTerminalModes modes;
        modes.assign({{"", kReset}});
        setTerminalTaken(true);
        return body();
    });
}

bool wokenUp() {
    pollfd p{wakeDescriptor(), POLLIN, 0};
    return p.fd >= 0 && poll(&p, 1, 0) == 1;
}

std::string describe(int status) {
    if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
    if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
    return "wait status " + std::to_string(status);
}

int gCaught = 0;
void onTestSignal(int) {
    ++gCaught;
}

}  // namespace

// Every catchable signal whose default action ends the process. The asynchronous ones are noted
// for the main loop, which wakes up; the fatal ones give the terminal back in the handler and
// end the process by the same signal.
TEST(ProcessHooks, EveryEndingSignalTakesItsRoute) {
    struct Case {
        int sig;
        bool fatal;
    };
    std::vector<Case> cases = {
        {SIGHUP, false},  {SIGINT, false},  {SIGQUIT, false}, {SIGTERM, false},
        {SIGUSR1, false}, {SIGUSR2, false}, {SIGALRM, false}, {SIGVTALRM, false},
        {SIGPROF, false}, {SIGIO, false},   {SIGPWR, false},  {SIGSTKFLT, false},
        {SIGXCPU, true},  {SIGXFSZ, true},  {SIGSEGV, true},  {SIGBUS, true},
        {SIGFPE, true},   {SIGILL, true},   {SIGTRAP, true},  {SIGSYS, true},
        {SIGABRT, true},
    };
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) cases.push_back({sig, false});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(strsignal(c.sig)) + " (" + std::to_string(c.sig) + ")");
        const CapturedChild r = withHooks([sig = c.sig] {
            raise(sig);
            std::printf("noted %d, woken %d", pendingEndSignal(), wokenUp() ? 1 : 0);
            return 0;
        });
        if (c.fatal) {
            EXPECT_TRUE(WIFSIGNALED(r.status) && WTERMSIG(r.status) == c.sig) << describe(r.status);
            EXPECT_EQ(r.out, kReset);
        } else {
            EXPECT_TRUE(WIFEXITED(r.status) && WEXITSTATUS(r.status) == 0) << describe(r.status);
            EXPECT_EQ(r.out, "noted " + std::to_string(c.sig) + ", woken 1");
        }
    }
}

// A fault ignored at the start is still caught, since the kernel ends the process on a real one
// whatever the disposition: one sent by another process stays ignored, one the process raises
// itself (as abort() does) gives the terminal back and ends it.
TEST(ProcessHooks, FaultIgnoredAtTheStart) {
    for (const int sig : {SIGSEGV, SIGABRT, SIGTRAP}) {
        SCOPED_TRACE(sig);
        const CapturedChild r = withHooks(
            [sig] {
                const pid_t self = getpid();
                const pid_t other = fork();
                if (other == 0) _exit(kill(self, sig) == 0 ? 0 : 1);
                int status = -1;
                // Sent before the other process ended, so delivered before waitpid returns.
                while (waitpid(other, &status, 0) < 0 && errno == EINTR) {
                }
                std::printf("sent %d, alive; ", WIFEXITED(status) ? WEXITSTATUS(status) : -1);
                std::fflush(stdout);
                raise(sig);
                std::printf("raised, alive");
                return 0;
            },
            [sig] { signal(sig, SIG_IGN); });
        EXPECT_TRUE(WIFSIGNALED(r.status) && WTERMSIG(r.status) == sig) << describe(r.status);
        EXPECT_EQ(r.out, std::string("sent 0, alive; ") + kReset);
    }
}

// What each signal is found set to: an ending signal ignored or caught by someone else keeps
// that while the hooks are in (neither would end the process); a fault, a notification and
// SIGPIPE get the driver's disposition. Removing the hooks puts back exactly what was found.
TEST(ProcessHooks, DispositionsAreKeptOrPutBack) {
    enum Start { deflt, ignored, handled };
    struct Case {
        int sig;
        Start start;
        bool keptWhileIn;
    };
    const int rt = SIGRTMIN + 1;
    const Case cases[] = {
        {SIGUSR1, deflt, false},    {SIGUSR1, ignored, true},  {SIGUSR1, handled, true},
        {SIGHUP, ignored, true},    {SIGPROF, handled, true},  {rt, deflt, false},
        {rt, ignored, true},        {rt, handled, true},       {SIGXFSZ, deflt, false},
        {SIGXFSZ, ignored, true},   {SIGXCPU, handled, true},  {SIGSEGV, deflt, false},
        {SIGSEGV, ignored, false},  {SIGSEGV, handled, false}, {SIGABRT, ignored, false},
        {SIGWINCH, handled, false}, {SIGTSTP, ignored, false}, {SIGPIPE, deflt, false},
        {SIGPIPE, handled, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(strsignal(c.sig)) + " found " +
                     (c.start == deflt     ? "default"
                      : c.start == ignored ? "ignored"
                                           : "handled"));
        struct sigaction saved, start, now;
        sigaction(c.sig, nullptr, &saved);
        std::memset(&start, 0, sizeof start);
        sigemptyset(&start.sa_mask);
        sigaddset(&start.sa_mask, SIGUSR2);
        start.sa_handler = c.start == deflt ? SIG_DFL : c.start == ignored ? SIG_IGN : onTestSignal;
        start.sa_flags = c.start == handled ? SA_RESTART : 0;
        ASSERT_EQ(sigaction(c.sig, &start, nullptr), 0);

        installSignalHandlers();
        sigaction(c.sig, nullptr, &now);
        EXPECT_EQ(now.sa_handler == start.sa_handler, c.keptWhileIn);
        if (c.sig == SIGPIPE) {
            EXPECT_EQ(now.sa_handler, SIG_IGN);
        }
        removeSignalHandlers();

        sigaction(c.sig, nullptr, &now);
        EXPECT_EQ(now.sa_handler, start.sa_handler);
        EXPECT_EQ(now.sa_flags & (SA_RESTART | SA_SIGINFO | SA_RESETHAND | SA_NODEFER),
                  start.sa_flags);
        EXPECT_EQ(sigismember(&now.sa_mask, SIGUSR2), 1);
        sigaction(c.sig, &saved, nullptr);
    }
}

// Someone else's handler on an ending signal is the one that runs: nothing is noted for the
// main loop, which would otherwise end the program (a profiler's SIGPROF ticks all the time).
TEST(ProcessHooks, AnotherHandlerOfAnEndingSignalRuns) {
    for (const int sig : {SIGPROF, SIGALRM, SIGRTMIN, SIGINT, SIGTERM}) {
        SCOPED_TRACE(sig);
        const CapturedChild r = withHooks(
            [sig] {
                raise(sig);
                std::printf("caught %d, noted %d", gCaught, pendingEndSignal());
                return 0;
            },
            [sig] { signal(sig, onTestSignal); });
        EXPECT_TRUE(WIFEXITED(r.status) && WEXITSTATUS(r.status) == 0) << describe(r.status);
        EXPECT_EQ(r.out, "caught 1, noted 0");
    }
}
