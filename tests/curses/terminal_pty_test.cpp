// The terminal driver in a real pseudo-terminal: a child process runs a small demo loop on it
// through runOnTerminal, as the program's entry does; the test plays the terminal on the master
// side. The real program's refusals of unusable terminals and the signals that end it are
// checked in tests/pty.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <valdemo/curses/curses_screen.h>
#include <valdemo/terminal/event.h>
#include "support/captured_child.h"
#include "support/key_names.h"

using namespace valdemo;
using key_names::keyName;

namespace {

// --- The child: a demo application ----------------------------------------------------------

void putText(std::vector<TScreenCell>& cells, TPoint size, int x, int y, const std::string& s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        const int cx = x + static_cast<int>(i);
        if (cx < size.x && y < size.y)
            cells[static_cast<std::size_t>(y * size.x + cx)] = {static_cast<uchar>(s[i]), 0x1F};
    }
}

std::string describeEvent(const TEvent& ev) {
    char buf[64];
    if (ev.what == evKeyDown)
        std::snprintf(buf, sizeof buf, "KEY %s",
                      keyName(ev.keyDown.keyCode, ev.keyDown.controlKeyState).c_str());
    else if (ev.what & evMouse)
        std::snprintf(buf, sizeof buf, "MOUSE %d %d,%d b%d", ev.what, ev.mouse.where.x,
                      ev.mouse.where.y, ev.mouse.buttons);
    else
        std::snprintf(buf, sizeof buf, "OTHER %d %d", ev.what, ev.message.command);
    return buf;
}

// Shows "READY", the last event, the size, the colours, a number and two CP437 characters;
// 'q' returns, 'e' calls exit(0), 't' std::terminate, 's' faults, and after 'w' the program is
// busy for half a second once the frame is out, before it waits for input again.
void demoRun() {
    TScreenDriver* d = screenDriver();
    auto* curses = dynamic_cast<TCursesScreen*>(d);
    std::string last = "NONE";
    int changes = 0;
    int events = 0;
    bool busy = false;
    for (;;) {
        const TPoint s = d->size();
        std::vector<TScreenCell> cells(static_cast<std::size_t>(s.x * s.y));
        char info[96];
        std::snprintf(info, sizeof info, "SIZE %dx%d COLOURS %d MONO %d NUM %.1f CHANGED %d", s.x,
                      s.y, curses != nullptr ? curses->colours() : -1, d->monochrome(), 1.5,
                      changes);
        putText(cells, s, 0, 0, "READY");
        // Each event on a row of its own, so that its text reaches the terminal in one piece
        // (only changed cells are sent).
        putText(cells, s, 0, 5 + events % 18, last + ".");
        putText(cells, s, 0, 2, info);
        putText(cells, s, 0, 3, "\xC9\xB0|");
        d->flush(cells.data(), s, TPoint(0, 4), true, TCursorShape::insert);
        if (busy) {
            usleep(500000);
            busy = false;
        }
        TEvent ev;
        if (!d->waitEvent(ev)) return;
        if (ev.what == evBroadcast && ev.message.command == cmScreenChanged) ++changes;
        if (ev.what == evKeyDown) {
            switch (ev.keyDown.keyCode & 0xFF) {
                case 'q':
                    return;
                case 'e':
                    std::exit(0);
                case 't':
                    std::terminate();
                case 's':
                    raise(SIGSEGV);
                    break;
                case 'w':
                    busy = true;
                    break;
                default:
                    break;
            }
        }
        last = describeEvent(ev);
        ++events;
    }
}

// The child's program: the user's locale, then the demo on the terminal.
int demoMain() {
    std::setlocale(LC_ALL, "");
    return runOnTerminal("valdemo", demoRun);
}

// --- The parent: plays the terminal ---------------------------------------------------------

using Env = std::vector<std::pair<std::string, const char*>>;  // null value: unset

void applyEnv(const Env& env) {
    for (const auto& [name, value] : env) {
        if (value == nullptr)
            unsetenv(name.c_str());
        else
            setenv(name.c_str(), value, 1);
    }
}

termios cookedTermios() {
    termios t;
    std::memset(&t, 0, sizeof t);
    t.c_iflag = ICRNL | IXON | IUTF8;
    t.c_oflag = OPOST | ONLCR;
    t.c_cflag = CS8 | CREAD | B38400;
    t.c_lflag = ISIG | ICANON | ECHO | ECHOE | ECHOK | IEXTEN | ECHOCTL | ECHOKE;
    const cc_t cc[] = {3, 28, 127, 21, 4, 0, 1, 0, 17, 19, 26, 0, 18, 15, 23, 22};
    std::memcpy(t.c_cc, cc, sizeof cc);
    cfsetispeed(&t, B38400);
    cfsetospeed(&t, B38400);
    return t;
}

bool sameTermios(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

class PtyChild {
  public:
    // Starts demoMain in a child on a new pty of the given size.
    PtyChild(const Env& env, int rows = 25, int cols = 80) {
        termios t = cookedTermios();
        winsize ws{static_cast<unsigned short>(rows), static_cast<unsigned short>(cols), 0, 0};
        int slave = -1;
        if (openpty(&master_, &slave, nullptr, &t, &ws) != 0) throw std::runtime_error("openpty");
        tcgetattr(slave, &before_);
        std::fflush(nullptr);
        pid_ = fork();
        if (pid_ == 0) {
            close(master_);
            login_tty(slave);
            runChild(env);
        }
        close(slave);
    }

    ~PtyChild() {
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0) close(master_);
    }

    [[noreturn]] static void runChild(const Env& env) {
        rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        applyEnv(env);
        const int rc = demoMain();
        std::fflush(nullptr);
        _exit(rc);
    }

    // Reads what the child sends until `text` has appeared after position `from` (true), or
    // until the child closes the terminal or 20 seconds pass (false).
    bool waitFor(const std::string& text, std::size_t from = 0) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (output_.find(text, from) == std::string::npos) {
            if (!readSome(deadline)) return false;
        }
        return true;
    }

    // Reads until the child has closed the terminal, then reaps it.
    int finish() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (readSome(deadline)) {
        }
        int status = -1;
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(pid_, SIGKILL);  // hung: the status then shows SIGKILL
                waitpid(pid_, &status, 0);
                break;
            }
            usleep(10000);
        }
        reaped_ = true;
        return status;
    }

    void send(const std::string& bytes) {
        ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    void signal(int sig) { kill(pid_, sig); }
    void hangUp() {
        close(master_);
        master_ = -1;
    }
    void resize(int rows, int cols) {
        winsize ws{static_cast<unsigned short>(rows), static_cast<unsigned short>(cols), 0, 0};
        ioctl(master_, TIOCSWINSZ, &ws);
    }
    bool termiosRestored() {
        termios now;
        return tcgetattr(master_, &now) == 0 && sameTermios(before_, now);
    }
    const std::string& output() const { return output_; }

  private:
    bool readSome(std::chrono::steady_clock::time_point deadline) {
        if (master_ < 0) return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd p{master_, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
        char buf[4096];
        const ssize_t n = read(master_, buf, sizeof buf);
        if (n <= 0) return false;  // EIO: every slave descriptor is closed
        output_.append(buf, static_cast<std::size_t>(n));
        return true;
    }

    int master_ = -1;
    pid_t pid_ = -1;
    bool reaped_ = false;
    termios before_{};
    std::string output_;
};

const Env kXterm = {{"TERM", "xterm-256color"},
                    {"LC_ALL", "C.UTF-8"},
                    {"NO_COLOR", nullptr},
                    {"COLORTERM", nullptr},
                    {"ESCDELAY", nullptr}};

Env with(Env env, const std::string& name, const char* value) {
    env.emplace_back(name, value);
    return env;
}

constexpr char kMouseOff[] = "\x1b[?1006;1002;1000l";
constexpr char kLeaveAltScreen[] = "\x1b[?1049l";
constexpr char kShowCursor[] = "\x1b[?25h";

constexpr char kKeypadOn[] = "\x1b[?1h\x1b=";
constexpr char kKeypadOff[] = "\x1b[?1l\x1b>";

// After the last time the terminal was taken: keypad transmit and mouse off, cursor shown,
// alternate screen left.
void expectRestoredOutput(const std::string& out) {
    const std::size_t taken = out.rfind("\x1b[?1049h");
    ASSERT_NE(taken, std::string::npos);
    EXPECT_NE(out.find(kKeypadOn, taken), std::string::npos);
    EXPECT_NE(out.find(kKeypadOff, taken), std::string::npos);
    EXPECT_NE(out.find(kMouseOff, taken), std::string::npos);
    EXPECT_NE(out.find(kShowCursor, taken), std::string::npos);
    const std::size_t left = out.find(kLeaveAltScreen, taken);
    ASSERT_NE(left, std::string::npos);
    // Nothing drawn after the alternate screen was left.
    EXPECT_EQ(out.find("READY", left), std::string::npos);
}

}  // namespace

TEST(TerminalPty, FrameInputAndNormalExit) {
    PtyChild c(kXterm);
    ASSERT_TRUE(c.waitFor("READY")) << c.output();
    EXPECT_NE(c.output().find("\x1b[?1000;1002;1006h"), std::string::npos);
    // CP437 C9 as UTF-8; the shade B0 from the graphics set, which xterm keeps in UTF-8.
    EXPECT_TRUE(c.waitFor("\xE2\x95\x94\x1b(0a\x1b(B|"));
    EXPECT_TRUE(c.waitFor("SIZE 80x25 COLOURS 256 MONO 0 NUM 1.5"));
    EXPECT_TRUE(c.waitFor(kShowCursor));  // the end of the first frame
    EXPECT_FALSE(c.termiosRestored());    // raw mode while running
    const std::size_t afterFirstFrame = c.output().size();

    struct Input {
        std::string bytes;
        std::string shown;
    };
    const Input inputs[] = {
        {"x", "KEY x."},
        {"\x1b[A", "KEY Up."},
        {"\x1bOP", "KEY F1."},  // terminfo's F1
        {"\x1bx", "KEY Alt+X."},
        {"\x1b", "KEY Esc."},           // a lone Esc after the delay
        {"\xC3\xA9", "KEY cp437:82."},  // UTF-8 e acute
        {"\x1b[<0;10;5M", "MOUSE 1 9,4 b1."},
        {"\x1b[<0;10;5m", "MOUSE 2 9,4 b0."},
    };
    for (const Input& in : inputs) {
        const std::size_t from = c.output().size();
        c.send(in.bytes);
        EXPECT_TRUE(c.waitFor(in.shown, from)) << in.shown;
    }
    // Each update sent only what changed: no cleared screen, and the attributes stay as the
    // last cell left them (no return to the normal rendition at the end of an update).
    const std::string updates = c.output().substr(afterFirstFrame);
    EXPECT_EQ(updates.find("\x1b[2J"), std::string::npos);
    EXPECT_EQ(updates.find("\x1b[m"), std::string::npos);
    EXPECT_NE(updates.find("KEY x."), std::string::npos);
    c.send("q");
    const int status = c.finish();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(c.termiosRestored());
    expectRestoredOutput(c.output());
}

// The cursor style the terminal reports is the one the way out puts back (xterm's Se would be a
// steady block whatever the user had); asked before the device attributes, once.
TEST(TerminalPty, ReportedCursorStyleIsPutBack) {
    PtyChild c(kXterm);
    ASSERT_TRUE(c.waitFor("READY")) << c.output();
    const std::string start = c.output();
    const std::size_t asked = start.find("\x1bP$q q\x1b\\");
    ASSERT_NE(asked, std::string::npos);
    EXPECT_LT(asked, start.find("\x1b[c"));
    c.send("\x1bP1$r4 q\x1b\\\x1b[?62;22c");
    c.send("q");
    ASSERT_TRUE(WIFEXITED(c.finish()));
    const std::string out = c.output();
    const std::size_t left = out.rfind(kLeaveAltScreen);
    ASSERT_NE(left, std::string::npos);
    const std::size_t put = out.rfind("\x1b[4 q", left);
    ASSERT_NE(put, std::string::npos);
    EXPECT_EQ(out.find("\x1b[2 q", put), std::string::npos);
    EXPECT_LT(out.rfind(kShowCursor, left), left);
}

// Control strings from the terminal type nothing, also when they reach the program in pieces;
// their introducers sent alone are Alt keys. Only the key after each one is shown. (Payloads
// avoid the demo's own letters, so that a leak shows as an extra key.)
TEST(TerminalPty, ControlStringsTypeNothing) {
    PtyChild c(kXterm);
    ASSERT_TRUE(c.waitFor("READY")) << c.output();
    ASSERT_TRUE(c.waitFor(kShowCursor));
    const auto keysShownSince = [&c](std::size_t from) {
        int n = 0;
        for (std::size_t at = c.output().find("KEY ", from); at != std::string::npos;
             at = c.output().find("KEY ", at + 1))
            ++n;
        return n;
    };
    struct Input {
        std::vector<std::string> pieces;  // sent one after the other
        std::string shown;
    };
    const Input inputs[] = {
        {{"\x1b]11;rgb:0000/0000/0000\x1b\\a"}, "KEY a."},
        {{"\x1bP1$r0m\x1b\\b"}, "KEY b."},
        {{"\x1b_APC\x07\x1b^PM\x07"
          "c"},
         "KEY c."},
        {{"\x1b]0;hi m",
          "om\x07"
          "d"},
         "KEY d."},
        // A hyperlink ended by ST, an APC ended by ST (as terminals send them after a paste).
        {{"\x1b]8;;ldap://x.y/\x1b\\g"}, "KEY g."},
        {{"\x1b_G;OK\x1b\\h"}, "KEY h."},
        {{"\x1b]"}, "KEY Alt+]."},
        {{"\x1bP"}, "KEY Alt+P."},  // Alt+Shift+P: the code of Alt+P
        {{"\x1bX"}, "KEY Alt+X."},  // Alt+Shift+X (SOS is no string)
    };
    for (const Input& in : inputs) {
        SCOPED_TRACE(in.shown);
        const std::size_t from = c.output().size();
        for (const std::string& piece : in.pieces) c.send(piece);
        EXPECT_TRUE(c.waitFor(in.shown, from));
        EXPECT_EQ(keysShownSince(from), 1) << c.output().substr(from);
    }
    // The program is busy when the rest of a string arrives: what is waiting then is read
    // before the Esc delay can end the string.
    const std::size_t from = c.output().size();
    c.send("w\x1b]0;hi m");
    ASSERT_TRUE(c.waitFor("KEY w.", from));
    c.send(
        "om\x07"
        "f");
    EXPECT_TRUE(c.waitFor("KEY f.", from));
    EXPECT_EQ(keysShownSince(from), 2) << c.output().substr(from);
    c.send("q");
    const int status = c.finish();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(TerminalPty, OtherWaysOut) {
    struct Way {
        const char* key;
        bool signalled;
        int code;  // exit status or signal
    };
    const Way ways[] = {
        {"e", false, 0},       // exit() inside the application
        {"t", true, SIGABRT},  // std::terminate
        {"s", true, SIGSEGV},  // a fault
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(w.key);
        PtyChild c(kXterm);
        ASSERT_TRUE(c.waitFor("READY"));
        c.send(w.key);
        const int status = c.finish();
        if (w.signalled) {
            ASSERT_TRUE(WIFSIGNALED(status)) << status;
            EXPECT_EQ(WTERMSIG(status), w.code);
        } else {
            ASSERT_TRUE(WIFEXITED(status)) << status;
            EXPECT_EQ(WEXITSTATUS(status), w.code);
        }
        EXPECT_TRUE(c.termiosRestored());
        expectRestoredOutput(c.output());
    }
}

TEST(TerminalPty, ResizeAndSuspendRedrawTheScreen) {
    PtyChild c(kXterm);
    ASSERT_TRUE(c.waitFor("READY"));
    std::size_t from = c.output().size();
    c.resize(30, 100);
    EXPECT_TRUE(c.waitFor("SIZE 100x30 COLOURS 256 MONO 0 NUM 1.5 CHANGED 1", from));

    // Ctrl+Z: the terminal is given back, then taken again (a process group without a shell
    // around it is not stopped), and the whole screen is drawn anew.
    from = c.output().size();
    c.send("\x1a");
    EXPECT_TRUE(c.waitFor("CHANGED 2", from));
    const std::string after = c.output().substr(from);
    const std::size_t left = after.find(kLeaveAltScreen);
    ASSERT_NE(left, std::string::npos);
    EXPECT_NE(after.find(kMouseOff), std::string::npos);
    const std::size_t back = after.find("\x1b[?1049h", left);
    ASSERT_NE(back, std::string::npos);
    EXPECT_NE(after.find("READY", back), std::string::npos);  // full redraw
    EXPECT_NE(after.find("\x1b[?1000;1002;1006h", back), std::string::npos);
    EXPECT_NE(after.find(kKeypadOn, back), std::string::npos);

    from = c.output().size();
    c.signal(SIGTSTP);
    EXPECT_TRUE(c.waitFor("CHANGED 3", from));

    // Stopped and continued from outside: the terminal is taken back and redrawn, and the
    // settings given back at the end are still the ones from before the start.
    c.signal(SIGSTOP);
    from = c.output().size();
    c.signal(SIGCONT);
    EXPECT_TRUE(c.waitFor("CHANGED 4", from));
    c.send("q");
    const int status = c.finish();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_TRUE(c.termiosRestored());
}

// The size the terminal reports wins over COLUMNS and LINES, also in the scrolling region that
// ncurses sets up (the interface drawn into a smaller one scrolls away); they, then terminfo's
// 80x24, count only where the terminal reports 0x0.
TEST(TerminalPty, TheTerminalSizeWinsOverColumnsAndLines) {
    struct Case {
        int rows, cols;
        const char* columns;
        const char* lines;
        std::string size;
        std::string region;
    };
    const Case cases[] = {
        {30, 100, "10", "5", "SIZE 100x30 ", "\x1b[1;30r"},
        {30, 100, "200", "60", "SIZE 100x30 ", "\x1b[1;30r"},
        {30, 100, nullptr, "5", "SIZE 100x30 ", "\x1b[1;30r"},
        {0, 0, "70", "20", "SIZE 70x20 ", "\x1b[1;20r"},
        {0, 0, nullptr, nullptr, "SIZE 80x24 ", "\x1b[1;24r"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.size);
        PtyChild c(with(with(kXterm, "COLUMNS", k.columns), "LINES", k.lines), k.rows, k.cols);
        ASSERT_TRUE(c.waitFor(k.size)) << c.output();
        ASSERT_TRUE(c.waitFor(kShowCursor));
        // Every scrolling region set is the whole screen.
        const std::string& out = c.output();
        int regions = 0;
        for (std::size_t at = out.find("\x1b[1;"); at != std::string::npos;
             at = out.find("\x1b[1;", at + 1)) {
            const std::size_t end = out.find_first_not_of("0123456789", at + 4);
            if (end == std::string::npos || out[end] != 'r') continue;
            EXPECT_EQ(out.substr(at, end + 1 - at), k.region);
            ++regions;
        }
        EXPECT_GT(regions, 0) << "no scrolling region set";
        c.send("q");
        const int status = c.finish();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
}

TEST(TerminalPty, HangUpEndsTheProgram) {
    PtyChild c(kXterm);
    ASSERT_TRUE(c.waitFor("READY"));
    c.hangUp();
    const int status = c.finish();
    // The controlling process gets SIGHUP; should that lose the race, the failed read ends the
    // run and demoMain returns 0.
    EXPECT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == SIGHUP) ||
                (WIFEXITED(status) && WEXITSTATUS(status) == 0))
        << status;
}

TEST(TerminalPty, ColoursAndCharacterSet) {
    struct Case {
        Env env;
        std::string shown;
    };
    // The demo's text is white on blue (0x1F): with more than 16 colours it goes as the VGA
    // colours, #FFFFFF on #0000AA.
    const Case cases[] = {
        {kXterm, "\x1b[38;5;231m\x1b[48;5;19mREADY"},
        {with(kXterm, "COLORTERM", "truecolor"), "COLOURS 16777216 MONO 0"},
        {with(kXterm, "COLORTERM", "24bit"), "\x1b[38;2;255;255;255m\x1b[48;2;0;0;170mREADY"},
        // Tc says the terminal shows direct colour, not that setaf takes RGB values: kitty's
        // setaf is indexed, so the colours go in the literal form.
        {with(with(kXterm, "TERM", "xterm-kitty"), "COLORTERM", "truecolor"),
         "\x1b[38;2;255;255;255m\x1b[48;2;0;0;170mREADY"},
        // The RGB flag of a direct-colour description: setaf takes 0xRRGGBB.
        {with(kXterm, "TERM", "xterm-direct"), "\x1b[38:2::255:255:255m"},
        {with(kXterm, "TERM", "xterm"), "COLOURS 8 MONO 0"},
        {with(with(kXterm, "TERM", "xterm"), "COLORTERM", "truecolor"), "COLOURS 16777216 MONO 0"},
        {with(with(kXterm, "NO_COLOR", ""), "COLORTERM", "truecolor"), "COLOURS 0 MONO 1"},
        {with(kXterm, "TERM", "xterm-mono"), "COLOURS 0 MONO 1"},
        {with(kXterm, "NO_COLOR", ""), "COLOURS 0 MONO 1"},
        // Outside UTF-8 the double corner and the shade come from xterm's alternate character
        // set as its single corner and checker board.
        {with(kXterm, "LC_ALL", "C"), "\x1b(0la\x1b(B|"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.shown);
        PtyChild c(k.env);
        EXPECT_TRUE(c.waitFor(k.shown)) << c.output();
        c.send("q");
        const int status = c.finish();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
}

// Standard input or output redirected away from the terminal: one line, exit status 1.
TEST(TerminalPty, RedirectedStreamsAreRefused) {
    struct Case {
        bool ttyStdin;
        std::string err;
    };
    const Case cases[] = {
        {false, "valdemo: standard input is not a terminal\n"},
        {true, "valdemo: standard output is not a terminal\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.err);
        int master = -1, slave = -1;
        if (k.ttyStdin) {
            ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
        }
        const CapturedChild r = runCaptured(
            [] {
                applyEnv(kXterm);
                return demoMain();
            },
            slave);
        if (slave >= 0) close(slave);
        if (master >= 0) close(master);
        ASSERT_TRUE(WIFEXITED(r.status)) << r.status;
        EXPECT_EQ(WEXITSTATUS(r.status), 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, k.err);  // exactly one line
    }
}
