// The cost of a hint: what a line takes as its next key (nextKeys) and its phrase
// (describeNextKeys), which an input line works out after a refused key and the playground after
// every key.
//
// dialogs: every input line of the program's six dialogs, with the validators the dialogs build.
// The program runs headless on an in-memory screen; once a dialog is open each of its lines is
// walked from the empty text to a full or complete one, one taken key at a time (a different key
// each step), and the hint is timed at every text with the cursor at the end and in the middle.
// The table gives, per line, the slowest text's time per hint (each timed over a batch of calls,
// the best of a few batches).
//
// worst/<family>/<length>: the worst-case picture families (worst_pictures.h) of 252 to 255
// characters, a line of 255 characters holding the family's input of that length, the cursor at
// the end: the picture's own answer (one key of each kind) and generic/<family>/<length>, every
// character typed, for comparison.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <valdemo/custom/formatted_numeric.h>
#include <valdemo/custom/formatted_numeric_keys.h>
#include <valdemo/framework/desktop.h>
#include <valdemo/framework/dialog.h>
#include <valdemo/framework/inputline.h>
#include <valdemo/framework/program.h>
#include <valdemo/terminal/memory_screen.h>
#include <valdemo/validation/next_keys.h>
#include <valdemo/validation/picture_validator.h>
#include "bench/worst_pictures.h"
#include "shell/myapp.h"

using namespace valdemo;

namespace {

// As wide as the phrase of an 80-column status line after "Expected: ".
constexpr int kWidth = 70;
constexpr double kDialogBudgetUs = 1000;
constexpr double kWorstBudgetUs = 20000;

// ---- the dialogs' lines ------------------------------------------------------------------------

double nowUs() {
    using namespace std::chrono;
    return duration<double, std::micro>(steady_clock::now().time_since_epoch()).count();
}

// Microseconds per call of f: the best of five batches of calls.
template <class F>
double timePerCall(F&& f) {
    int calls = 1;
    // Batches of at least 200 us, so that the clock's grain does not count.
    for (double spent = 0; spent < 200 && calls < (1 << 20); calls *= 2) {
        const double start = nowUs();
        for (int i = 0; i < calls; ++i) f();
        spent = nowUs() - start;
    }
    double best = 1e30;
    for (int batch = 0; batch < 5; ++batch) {
        const double start = nowUs();
        for (int i = 0; i < calls; ++i) f();
        best = std::min(best, (nowUs() - start) / calls);
    }
    return best;
}

struct LineResult {
    std::string dialog;
    int line;
    std::string what;     // the validator, or the formatted line
    int texts;            // how many states were timed
    double slowestUs;     // the slowest state's time per hint
    std::string slowest;  // that state's text
};

std::vector<LineResult>& results() {
    static std::vector<LineResult> r;
    return r;
}

// The hint of a plain input line at a state.
std::string hint(TInputLine& line, const TEditState& at) {
    return expectedAt(line.validator, at, kWidth).phrase;
}

void timeInputLine(const char* dialog, int n, TInputLine& line) {
    LineResult r{dialog, n, line.validator != nullptr ? line.validator->streamableName() : "none",
                 0,      0, ""};
    TEditState at("", line.maxLen, 0);
    for (int step = 0; step <= line.maxLen; ++step) {
        for (int cursor : {at.length(), at.length() / 2}) {
            TEditState point = at;
            point.cursor = cursor;
            volatile std::size_t sink = 0;
            const double us = timePerCall([&] { sink = sink + hint(line, point).size(); });
            ++r.texts;
            if (us > r.slowestUs) {
                r.slowestUs = us;
                r.slowest = at.text;
            }
        }
        const TNextKeys keys =
            line.validator != nullptr ? line.validator->nextKeys(at) : tryEveryKey(nullptr, at);
        if (keys.keys.empty()) break;
        // A different key each step: the k-th of those taken, counting round.
        std::vector<uchar> taken;
        for (int c = kFirstTypedChar; c < 256; ++c)
            if (keys.keys.has(static_cast<uchar>(c))) taken.push_back(static_cast<uchar>(c));
        typeCharacter(line.validator, at, taken[static_cast<std::size_t>(step * 7) % taken.size()]);
    }
    results().push_back(r);
}

void timeFormattedLine(const char* dialog, int n, TFormattedNumeric& line) {
    LineResult r{dialog, n, "TFormattedNumeric", 0, 0, ""};
    char saved[kEditBufferSize] = {};
    std::memcpy(saved, line.data, static_cast<std::size_t>(line.maxLen) + 1);
    // The texts its table can make: digits, then a point and decimals where it has them.
    const std::string digits = "1234567890";
    std::vector<std::string> texts = {"0", "-"};
    for (std::size_t i = 1; i <= digits.size(); ++i) texts.push_back(digits.substr(0, i));
    if (line.decimals > 0) texts.push_back("1234.5");
    for (const std::string& t : texts) {
        std::snprintf(line.data, static_cast<std::size_t>(line.maxLen) + 1, "%s", t.c_str());
        volatile std::size_t sink = 0;
        const double us = timePerCall([&] {
            sink = sink + describeFormattedNumericKeys(formattedNumericKeys(line), kWidth).size();
        });
        ++r.texts;
        if (us > r.slowestUs) {
            r.slowestUs = us;
            r.slowest = line.data;
        }
    }
    std::memcpy(line.data, saved, static_cast<std::size_t>(line.maxLen) + 1);
    results().push_back(r);
}

void timeDialog(const char* name) {
    auto* dialog = dynamic_cast<TDialog*>(TProgram::deskTop->current);
    if (dialog == nullptr) {
        std::fprintf(stderr, "%s: the dialog did not open\n", name);
        return;
    }
    int n = 0;
    for (TView* v : dialog->views()) {
        if (auto* f = dynamic_cast<TFormattedNumeric*>(v)) {
            timeFormattedLine(name, ++n, *f);
        } else if (auto* l = dynamic_cast<TInputLine*>(v)) {
            timeInputLine(name, ++n, *l);
        }
    }
}

// Opens each dialog in the real program, times its lines, closes it.
void timeDialogs() {
    struct Dialog {
        ushort command;
        const char* name;
    };
    static constexpr Dialog kDialogs[] = {
        {cmFilterDialog, "Filter"},
        {cmRangeDialog, "Range"},
        {cmLookupDialog, "String Lookup"},
        {cmPictureDialog, "Picture"},
        {cmMorePicturesDialog, "More pictures"},
        {cmDerivedDialog, "Derived"},
    };
    TMemoryScreen screen(80, 25);
    std::size_t next = 0;
    bool open = false;
    screen.setCallback([&](TMemoryScreen& s) {
        if (open) {
            timeDialog(kDialogs[next].name);
            ++next;
            open = false;
            s.queueKey(kbEsc);
            return;
        }
        if (next == std::size(kDialogs)) {
            s.queueKey(kbAltX);
            return;
        }
        s.queueCommand(kDialogs[next].command);
        open = true;
    });
    TScreenDriver* previous = screenDriver();
    setScreenDriver(&screen);
    {
        TMyApp app;
        app.run();
        app.shutDown();
    }
    setScreenDriver(previous);
}

// A text for the table: bytes outside printable ASCII as \xNN, '|' escaped for Markdown.
std::string printable(const std::string& s) {
    std::string out;
    for (char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u > 0x7E) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", u);
            out += hex;
        } else {
            if (c == '|') out += '\\';
            out += c;
        }
    }
    return out;
}

void printDialogTable() {
    std::printf("\n| Dialog | Line | Validator | Texts | Slowest hint (us) | at the text |\n");
    std::printf("|---|---|---|---|---|---|\n");
    double slowest = 0;
    for (const LineResult& r : results()) {
        std::printf("| %s | %d | %s | %d | %.2f | '%s' |\n", r.dialog.c_str(), r.line,
                    r.what.c_str(), r.texts, r.slowestUs, printable(r.slowest).c_str());
        slowest = std::max(slowest, r.slowestUs);
    }
    std::printf("\n%zu lines; the slowest hint of any line takes %.2f us: %s the %.0f us budget\n",
                results().size(), slowest, slowest < kDialogBudgetUs ? "within" : "OVER",
                kDialogBudgetUs);
}

// ---- the worst-case pictures ------------------------------------------------------------------

void worstHint(benchmark::State& state, const bench::Family* f, bool generic) {
    TPXPictureValidator v(f->picture.c_str(), False);
    const int length = static_cast<int>(state.range(0));
    const std::string input = f->input(length);
    const TEditState at(input, kEditBufferSize - 1, length);
    const TExpected e = expectedAt(&v, at, kWidth);
    state.SetLabel(e.phrase);
    for (auto _ : state) {
        const TNextKeys keys = generic ? tryEveryKey(&v, at) : v.nextKeys(at);
        std::string phrase = v.describeNextKeys(at, keys, kWidth);
        benchmark::DoNotOptimize(phrase);
    }
}

const int kLengths[] = {1, 64, 128, 192, 254};

}  // namespace

int main(int argc, char** argv) {
    timeDialogs();
    printDialogTable();
    std::fflush(stdout);
    for (const bench::Family& f : bench::families()) {
        auto* own = benchmark::RegisterBenchmark(("worst/" + std::string(f.name)).c_str(),
                                                 worstHint, &f, false);
        auto* every = benchmark::RegisterBenchmark(("generic/" + std::string(f.name)).c_str(),
                                                   worstHint, &f, true);
        for (int len : kLengths) {
            own->Arg(len)->Unit(benchmark::kMicrosecond);
            every->Arg(len)->Unit(benchmark::kMicrosecond);
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\nBudget for a hint on a worst-case picture: %.0f us\n", kWorstBudgetUs);
    return 0;
}
