// A seeded storm of random input through every dialog of the real TMyApp on the in-memory screen:
// printable characters, editing and control keys, Alt+letters, F10, clicks and releases at random
// places, resizes down to nothing, the dialogs opened from the menu in turn and the error boxes
// answered. After every batch of input the view tree must hold its invariants; at regular
// checkpoints Esc must bring the program back to the bare desktop, where the live heap is
// measured: the last tenth of the run must not hold more than the first.
//
//   VALDEMO_SOAK_EVENTS  number of events (default below; a long run takes 1000000 or more)
//   VALDEMO_SOAK_SEED    seed of the storm (default fixed; printed with every failure)
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

#include <valdemo/framework/button.h>
#include <valdemo/terminal/memory_screen.h>
#include "shell/myapp.h"
#include "support/heap_bytes.h"
#include "support/screen_driver.h"
#include "support/view_tree.h"

using namespace valdemo;

namespace {

constexpr std::uint64_t kDefaultEvents = 40000;
constexpr std::uint64_t kDefaultSeed = 20261222;
// Events between two checkpoints (Esc back to the desktop, memory measured there).
constexpr std::uint64_t kCheckpointEvery = 150;
// Growth of the live heap allowed between the first and the last tenth of the run. The states
// compared are the same (bare desktop, 80x25), so this only absorbs allocator bookkeeping; a
// per-dialog leak of even a few dozen bytes over the thousands of dialogs of a long run exceeds it.
constexpr std::size_t kHeapSlack = 8 * 1024;
// The largest screen the storm asks for (asked once at the start so that every size-dependent
// buffer has reached its final capacity before memory is first measured).
constexpr int kMaxWidth = 240;
constexpr int kMaxHeight = 90;

// The six dialogs in menu order: hot letter of the item and the dialog's title.
struct DialogEntry {
    char letter;
    const char* title;
};
constexpr DialogEntry kDialogs[] = {
    {'F', "Filter Validators"},        {'R', "Range Validators"},
    {'S', "String Lookup Validators"}, {'P', "Picture Validators"},
    {'M', "More Picture Validators"},  {'D', "Derived Validators"},
};
constexpr int kDialogCount = 6;

constexpr ushort kEditKeys[] = {kbTab,   kbShiftTab, kbBack, kbDel,  kbCtrlY,    kbLeft,
                                kbRight, kbUp,       kbDown, kbHome, kbEnd,      kbIns,
                                kbEnter, kbSpace,    kbPgUp, kbPgDn, kbCtrlLeft, kbCtrlRight,
                                kbF1,    kbF5,       kbF9};
// Texts that get past the validators into their deeper states: list entries in both cases,
// complete and nearly complete pictures, range limits and just beyond.
const char* const kWords[] = {
    "Intel386",    "intel486",   "Pentium",  "80186",  "Quendal C++", "Vexel C",  "seattle",
    "LAS VEGAS",   "Boise",      "123-4567", "12-",    "555-1234",    "(555)123", "15551234",
    "12:34:56",    "1030p",      "930a",     "123199", "34/99",       "jul",      "mr. ",
    "msg",         "2",          "|b",       "k1a2b3", "12345-6789",  "-32768",   "32768",
    "-2147483648", "2147483648", "19999.99", "-20000", "1e5",         "+-.",      "50",
    "-51",         "0",          "500001",   "%s%n%d", "\x7f\x80\xff"};

std::uint64_t envNumber(const char* name, std::uint64_t fallback) {
    const char* s = std::getenv(name);
    if (s == nullptr || *s == '\0') return fallback;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(s, &end, 10);
    if (end == s || *end != '\0') {
        ADD_FAILURE() << name << " is not a number: '" << s << "'";
        return fallback;
    }
    return v;
}

// The real application with the quit command taken out of its input: random keys and clicks
// reach Alt-X, the status line's "Alt-X Exit" and the menu's Exit item, and the storm must go on.
class StormApp : public TMyApp {
  public:
    StormApp() : TProgInit(&TMyApp::initStatusLine, &TMyApp::initMenuBar, &TMyApp::initDeskTop) {}

    void getEvent(TEvent& event) override {
        TMyApp::getEvent(event);
        if (event.what == evCommand && event.message.command == cmQuit) {
            ++quitsFiltered;
            event = TEvent();
        }
    }
    std::uint64_t quitsFiltered = 0;
};

class Storm {
  public:
    Storm(std::uint64_t events, std::uint64_t seed) : total_(events), seed_(seed), rng_(seed) {}

    // Called whenever the program waits with nothing queued.
    void onWait(TMemoryScreen& s) {
        screen_ = &s;
        if (failed_) return s.finish();
        check();
        if (failed_) return s.finish();
        if (sent_ >= total_) {
            if (!finalCheckpoint_) {
                finalCheckpoint_ = true;
                return checkpoint();
            }
            return s.finish();
        }
        if (sent_ >= nextCheckpoint_) return checkpoint();
        if (sent_ == 0) {
            resize(kMaxWidth, kMaxHeight);
            return;
        }
        const auto dialogs = view_tree::modalDialogs();
        if (dialogs.size() >= 2) {
            if (!inBox_) ++messageBoxes;
            inBox_ = true;
            return answerBox(dialogs.back());
        }
        inBox_ = false;
        if (dialogs.size() == 1) return storm(dialogs.back(), 1 + below(40));
        if (view_tree::menuOpen()) return storm(nullptr, 1 + below(5));
        if (chance(85)) return openNextDialog();
        storm(nullptr, 1 + below(10));
    }

    bool failed() const { return failed_; }
    std::uint64_t sent() const { return sent_; }

    // Figures of the run.
    std::uint64_t batches = 0;
    std::uint64_t checkpoints = 0;
    std::uint64_t resizes = 0;
    std::uint64_t messageBoxes = 0;
    std::uint64_t opened[kDialogCount] = {};
    int firstSamples = 0;
    int lastSamples = 0;
    std::size_t firstMax = 0;
    std::size_t lastMin = std::numeric_limits<std::size_t>::max();
    std::size_t lastMax = 0;

  private:
    enum class Expect { nothing, desktop, dialog };

    // Invariants after every batch, and what the batch was meant to reach.
    void check() {
        ++batches;
        const std::string faults = view_tree::invariantFaults(asked_, screen_->frameSize());
        if (!faults.empty()) return fail(faults);
        const Expect e = expect_;
        expect_ = Expect::nothing;
        if (e == Expect::desktop) {
            if (!view_tree::atDesktop())
                return fail("Esc did not close every dialog and menu:\n" + screen_->screenText());
            sample();
        } else if (e == Expect::dialog) {
            const auto dialogs = view_tree::modalDialogs();
            const char* want = kDialogs[expectedDialog_].title;
            if (dialogs.size() != 1 || view_tree::titleOf(dialogs.back()) != want)
                return fail(std::string("the menu did not open \"") + want + "\":\n" +
                            screen_->screenText());
            ++opened[expectedDialog_];
        }
    }

    void fail(const std::string& what) {
        failed_ = true;
        ADD_FAILURE() << "seed " << seed_ << ", after " << sent_ << " events: " << what;
    }

    // Live heap at the bare desktop of 80x25. Measured once every dialog has been open at least
    // once and the largest screen has been seen, so that first-use allocations are behind us.
    void sample() {
        if (asked_ != TPoint(80, 25)) return;
        if (!std::all_of(std::begin(opened), std::end(opened), [](auto n) { return n > 0; }))
            return;
        const std::size_t bytes = heap_bytes::live();
        if (sent_ <= total_ / 10) {
            ++firstSamples;
            firstMax = std::max(firstMax, bytes);
        }
        if (sent_ >= total_ - total_ / 10) {
            ++lastSamples;
            lastMin = std::min(lastMin, bytes);
            lastMax = std::max(lastMax, bytes);
        }
    }

    // Back to the desktop: Esc closes a message box, a dialog or the menu, so three close every
    // possible nesting; then the standard screen size.
    void checkpoint() {
        ++checkpoints;
        nextCheckpoint_ = sent_ + kCheckpointEvery;
        for (int i = 0; i < 3; ++i) key(kbEsc);
        resize(80, 25);
        expect_ = Expect::desktop;
    }

    // The next dialog in menu order, through the menu: F10 or Alt-V, then the hot letter, or
    // Home, Down to the item and Enter, or the mouse on the bar entry and the item.
    void openNextDialog() {
        const int k = turn_;
        turn_ = (turn_ + 1) % kDialogCount;
        const char letter = kDialogs[k].letter;
        const bool roomForMouse = asked_.x >= 30 && asked_.y >= 10;
        switch (below(roomForMouse ? 4 : 3)) {
            case 0:
                key(kbF10);
                key(keyCodeForChar(chance(50) ? letter : static_cast<char>(letter + 32)));
                break;
            case 1:
                alt(chance(50) ? 'v' : 'V');
                key(keyCodeForChar(letter));
                break;
            case 2:
                key(chance(50) ? kbF10 : getAltCode('v'));
                key(kbHome);
                for (int i = 0; i < k; ++i) key(kbDown);
                key(kbEnter);
                break;
            default: {
                // The bar entry "Validator Examples" starts at column 1; its box opens below it
                // with the items from row 2 on.
                click(3, 0);
                click(4, 2 + k);
                break;
            }
        }
        expectedDialog_ = k;
        expect_ = Expect::dialog;
    }

    // An error box: mostly answered at once (Enter or Space on the focused button, Esc, Alt-K, a
    // click on a button or on the close box), sometimes after a little noise.
    void answerBox(TDialog* box) {
        if (chance(25)) return storm(box, 1 + below(4));
        const TPoint o = box->makeGlobal(TPoint(0, 0));
        switch (below(6)) {
            case 0:
                key(kbEnter);
                break;
            case 1:
                key(kbSpace);
                break;
            case 2:
                key(kbEsc);
                break;
            case 3:
                alt('k');
                break;
            case 4:
                click(o.x + 3, o.y);  // the close box
                break;
            default: {
                TView* b = buttonOf(box, 0);
                if (b == nullptr) {
                    key(kbEsc);
                    break;
                }
                const TPoint g = b->makeGlobal(TPoint(0, 0));
                click(g.x + b->size.x / 2, g.y);
                break;
            }
        }
    }

    // A storm of n random events; `dialog` (may be null) is where clicks are aimed at half of
    // the time.
    void storm(TDialog* dialog, unsigned n) {
        for (unsigned i = 0; i < n && sent_ < total_; ++i) {
            const unsigned r = below(1000);
            if (r < 430) {
                typeChar();
            } else if (r < 700) {
                const ushort k = kEditKeys[below(std::size(kEditKeys))];
                const bool selecting =
                    (k == kbLeft || k == kbRight || k == kbHome || k == kbEnd) && chance(30);
                key(k, selecting ? kbShift : 0);
            } else if (r < 740) {
                type(kWords[below(std::size(kWords))]);
            } else if (r < 780) {
                alt(static_cast<char>('a' + below(26)));
            } else if (r < 790) {
                key(kbF10);
            } else if (r < 795) {
                key(kbEsc);
            } else if (r < 805) {
                pressOk(dialog);
            } else if (r < 809) {
                randomResize();
            } else {
                mouse(dialog);
            }
        }
    }

    void typeChar() {
        const unsigned r = below(100);
        uchar c;
        if (r < 35)
            c = static_cast<uchar>('0' + below(10));
        else if (r < 60)
            c = static_cast<uchar>((chance(50) ? 'a' : 'A') + below(26));
        else if (r < 75) {
            static constexpr char kPunct[] = " +-.,:/()|&#;*!@{}[]^_~$%\\'\"";
            c = static_cast<uchar>(kPunct[below(sizeof kPunct - 1)]);
        } else if (r < 90)
            c = static_cast<uchar>(0x20 + below(0x5F));
        else
            c = static_cast<uchar>(0x80 + below(0x80));
        key(keyCodeForChar(c));
    }

    // OK by Alt-K or by a click on the dialog's OK button.
    void pressOk(TDialog* dialog) {
        TView* ok = dialog != nullptr ? buttonOf(dialog, cmOK) : nullptr;
        if (ok == nullptr || chance(50)) return alt('k');
        const TPoint g = ok->makeGlobal(TPoint(0, 0));
        click(g.x + ok->size.x / 2, g.y);
    }

    void mouse(TDialog* dialog) {
        TPoint p(static_cast<int>(below(static_cast<unsigned>(asked_.x) + 4)) - 2,
                 static_cast<int>(below(static_cast<unsigned>(asked_.y) + 4)) - 2);
        if (dialog != nullptr && dialog->count() > 0 && chance(60)) {
            TView* v = dialog->at(static_cast<int>(below(static_cast<unsigned>(dialog->count()))));
            const TPoint g = v->makeGlobal(TPoint(0, 0));
            p = TPoint(g.x + static_cast<int>(below(static_cast<unsigned>(v->size.x) + 1)),
                       g.y + static_cast<int>(below(static_cast<unsigned>(v->size.y) + 1)));
        }
        const uchar buttons = chance(90) ? mbLeftButton : mbRightButton;
        switch (below(10)) {
            case 0:
            case 1:
            case 2:
            case 3:
            case 4:
                screen_->queueMouseDown(p.x, p.y, buttons);
                screen_->queueMouseUp(p.x, p.y);
                sent_ += 2;
                break;
            case 5:
            case 6:
                screen_->queueMouseDown(p.x, p.y, buttons);
                ++sent_;
                break;
            case 7:
                screen_->queueMouseUp(p.x, p.y);
                ++sent_;
                break;
            case 8:
                screen_->queueDoubleClick(p.x, p.y);
                sent_ += 4;
                break;
            default:
                screen_->queueMouseMove(p.x, p.y, chance(50) ? buttons : 0);
                ++sent_;
                break;
        }
    }

    void randomResize() {
        switch (below(4)) {
            case 0:
                return resize(static_cast<int>(below(5)), static_cast<int>(below(5)));
            case 1:
                return resize(5 + static_cast<int>(below(36)), 2 + static_cast<int>(below(14)));
            case 2:
                return resize(60 + static_cast<int>(below(41)), 20 + static_cast<int>(below(11)));
            default:
                return resize(100 + static_cast<int>(below(kMaxWidth - 99)),
                              30 + static_cast<int>(below(kMaxHeight - 29)));
        }
    }

    static TView* buttonOf(TDialog* d, ushort command) {
        TView* found = nullptr;
        for (TView* v : d->views())
            if (auto* b = dynamic_cast<TButton*>(v);
                b != nullptr && (command == 0 || b->command == command))
                if (found == nullptr) found = b;
        return found;
    }

    void key(ushort code, ushort shift = 0) {
        screen_->queueKey(code, shift);
        ++sent_;
    }
    void alt(char letter) {
        screen_->queueAlt(letter);
        ++sent_;
    }
    void type(const char* text) {
        for (const char* p = text; *p != '\0'; ++p) key(keyCodeForChar(static_cast<uchar>(*p)));
    }
    void click(int x, int y) {
        screen_->queueClick(x, y);
        sent_ += 2;
    }
    void resize(int w, int h) {
        screen_->queueResize(w, h);
        asked_ = TPoint(w, h);
        ++resizes;
        ++sent_;
    }

    unsigned below(std::size_t n) {
        return static_cast<unsigned>(rng_() % std::max<std::size_t>(n, 1));
    }
    bool chance(unsigned percent) { return below(100) < percent; }

    const std::uint64_t total_;
    const std::uint64_t seed_;
    std::mt19937_64 rng_;
    TMemoryScreen* screen_ = nullptr;
    std::uint64_t sent_ = 0;
    std::uint64_t nextCheckpoint_ = kCheckpointEvery;
    bool finalCheckpoint_ = false;
    bool failed_ = false;
    bool inBox_ = false;
    TPoint asked_{80, 25};
    Expect expect_ = Expect::nothing;
    int expectedDialog_ = 0;
    int turn_ = 0;
};

TEST(Soak, RandomInputThroughEveryDialog) {
    const std::uint64_t events = envNumber("VALDEMO_SOAK_EVENTS", kDefaultEvents);
    const std::uint64_t seed = envNumber("VALDEMO_SOAK_SEED", kDefaultSeed);
    ASSERT_GE(events, 20000u) << "too few events to reach every dialog and compare memory";

    Storm storm(events, seed);
    TMemoryScreen screen(80, 25);
    screen.setCallbackLimit(std::numeric_limits<int>::max());
    screen.setCallback([&](TMemoryScreen& s) { storm.onWait(s); });
    const auto start = std::chrono::steady_clock::now();
    std::uint64_t quits = 0;
    {
        ScopedScreenDriver driver(&screen);
        StormApp app;
        app.run();
        quits = app.quitsFiltered;
        app.shutDown();
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    EXPECT_TRUE(screen.finished()) << "seed " << seed << ": the application left its loop after "
                                   << storm.sent() << " events, before the storm ended";
    EXPECT_FALSE(screen.ranDry());
    EXPECT_EQ(screen.queued(), 0u);
    if (!storm.failed()) {
        EXPECT_GE(storm.sent(), events);
        // Memory: the same state (bare desktop, 80x25) in the first and the last tenth.
        ASSERT_GT(storm.firstSamples, 0)
            << "no measurement in the first tenth (seed " << seed << ")";
        ASSERT_GT(storm.lastSamples, 0) << "no measurement in the last tenth (seed " << seed << ")";
        EXPECT_LE(storm.lastMax, storm.firstMax + kHeapSlack)
            << "live heap grew from " << storm.firstMax << " to " << storm.lastMax
            << " bytes (seed " << seed << ")";
    }

    std::printf("soak: seed %" PRIu64 ", %" PRIu64 " events in %.1f s, %" PRIu64
                " batches, %" PRIu64 " checkpoints, %" PRIu64 " resizes, %" PRIu64
                " error boxes, %" PRIu64 " quit commands filtered\n",
                seed, storm.sent(), seconds, storm.batches, storm.checkpoints, storm.resizes,
                storm.messageBoxes, quits);
    std::printf("soak: dialogs opened from the menu:");
    for (int i = 0; i < kDialogCount; ++i)
        std::printf(" %c=%" PRIu64, kDialogs[i].letter, storm.opened[i]);
    std::printf(
        "\nsoak: live heap (%s) at the bare desktop: first tenth max %zu (%d samples), "
        "last tenth min %zu max %zu (%d samples)\n",
        heap_bytes::source(), storm.firstMax, storm.firstSamples, storm.lastMin, storm.lastMax,
        storm.lastSamples);
    if (::testing::Test::HasFailure())
        std::printf("soak: reproduce with VALDEMO_SOAK_SEED=%" PRIu64
                    " VALDEMO_SOAK_EVENTS=%" PRIu64 "\n",
                    seed, events);
}

}  // namespace
