// The terminal driver's process-wide hooks: the signal handlers, the exit and terminate hooks,
// the saved terminal settings and the terminal modes that every way out undoes. They are global
// because signal handlers and exit hooks can reach nothing else; there is one terminal at a time.
//
// Every catchable signal whose default action ends the process is caught, so that none leaves
// the terminal raw. Notification signals only note themselves and wake the wait for input
// through a pipe; the driver acts on them between reads: SIGWINCH, SIGTSTP, SIGCONT and the
// asynchronous ending signals SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM,
// SIGVTALRM, SIGPROF, SIGIO (SIGPOLL), SIGPWR, SIGSTKFLT and SIGRTMIN..SIGRTMAX. Fatal signals,
// which cannot wait for the main loop, write the published reset string and put the saved
// settings back, async-signal-safe, then take their default action: the faults SIGSEGV, SIGBUS,
// SIGFPE, SIGILL, SIGTRAP, SIGSYS and SIGABRT, and SIGXCPU and SIGXFSZ of the resource limits.
// Either way the process then dies of the signal. SIGPIPE is ignored (writes fail with EPIPE).
//
// An ending signal found ignored (SIG_IGN from the parent, as under nohup) stays ignored, and
// one found with another handler keeps it: neither would end the process. Faults are caught
// whatever they were set to, since the kernel ends the process on a real one all the same; one
// that was ignored still ignores copies sent by other processes.
#pragma once

#include <valdemo/export.h>

#include <cstddef>
#include <string>
#include <vector>

namespace valdemo {

// The driver works on standard input and output.
constexpr int kTerminalIn = 0;
constexpr int kTerminalOut = 1;

// A change the program makes to the terminal and what undoes it.
struct VALDEMO_API TTerminalMode {
    std::string set;
    std::string reset;
};

// The changes in the order they are made. Taking the terminal (at the start and on every resume)
// sends every set in order; every way out (exit, suspend, ending and fatal signals) sends the
// resets in reverse order.
class VALDEMO_API TTerminalModes {
  public:
    // Replaces the list and publishes its reset string for the fatal-signal handler.
    void assign(std::vector<TTerminalMode> modes);
    // What takes the terminal.
    std::string takeSequence() const;
    // What gives the terminal back.
    std::string releaseSequence() const;

  private:
    std::vector<TTerminalMode> modes_;
};

// Installs the handlers (once; again after removeSignalHandlers), before the terminal is taken.
VALDEMO_API void installSignalHandlers();
// Puts the dispositions found at installation back and forgets every notification.
VALDEMO_API void removeSignalHandlers();

// The asynchronous ending signal received (the last, if several came), or 0.
VALDEMO_API int pendingEndSignal();
// Each true once per notification: a stop asked for (SIGTSTP or requestStop), a continue after a
// stop, a change of the window size.
VALDEMO_API bool takeStopRequest();
VALDEMO_API bool takeContinued();
VALDEMO_API bool takeResize();
// Asks for a stop as SIGTSTP would (raw mode turns the terminal's own suspend key off).
VALDEMO_API void requestStop();
// Forgets a stop, continue or resize noted so far: the terminal was just taken back and drawn
// anew.
VALDEMO_API void forgetNotifications();
// The descriptor a handler writes to when a signal arrives (-1 without one), and reading away
// what it wrote.
VALDEMO_API int wakeDescriptor();
VALDEMO_API void drainWakeups();

// The terminal settings every way out restores: saved before the terminal is taken, and again
// when it comes back from a stop (the shell may have changed them meanwhile).
VALDEMO_API bool saveTerminalSettings();
VALDEMO_API void restoreTerminalSettings();
// Puts the terminal in the program's mode, made from the saved settings: no line editing, echo,
// signal keys, flow control or CR/NL translation in either direction, 8-bit input, a read returns
// as soon as one byte is there. False when the terminal refuses it.
VALDEMO_API bool enterProgramMode();
// Whether the terminal is taken now, so that a fatal signal must give it back.
VALDEMO_API void setTerminalTaken(bool taken);

// Makes exit() and std::terminate call `restore` first (registered once per process).
VALDEMO_API void registerExitHooks(void (*restore)());
// Stops the whole foreground process group, as the terminal's own suspend key would, and returns
// when the process is continued. In an orphaned process group the kernel discards the stop and it
// returns at once.
VALDEMO_API void stopProcessGroup();
// Ends the process by `sig` with its default action.
[[noreturn]] void dieOf(int sig);

// Writes all of `data` unless the descriptor fails.
VALDEMO_API void writeAll(int fd, const char* data, std::size_t length);

}  // namespace valdemo
