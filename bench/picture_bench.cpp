// Speed of the picture matcher. Most of this file's length is its tables: an equivalent regular
// expression and a typing session for each of the program's pictures, and the worst-case families.
//
// typing/<row>/{ours,pcre2,pcre2_jit}: every picture of the Picture and More pictures dialogs, as
// their row tables (shell/picture_rows.h) give it, fed the texts an input line hands its validator
// while the documented keys are typed one by one, against PCRE2 partial matching
// (PCRE2_PARTIAL_HARD) of an equivalent regular expression, interpreted and JIT-compiled. Each
// iteration runs the whole typing session of the row; the table at the end gives the time per call.
//
// worst/<family>/<length>: the matcher alone on long pictures built to make it work hard, against
// inputs of growing length.
//
// Before anything is timed the program checks, and prints, that typing the keys gives the texts
// the dialogs show, that the regular expressions take the same accept/refuse decision as the
// matcher on every text timed, and how far each expression stays equivalent on other texts.
// --checks-only stops after those checks.

#define PCRE2_CODE_UNIT_WIDTH 8
#include <benchmark/benchmark.h>
#include <pcre2.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <valdemo/validation/next_keys.h>
#include <valdemo/validation/picture_validator.h>
#include "bench/worst_pictures.h"
#include "shell/picture_rows.h"

using namespace valdemo;

// ---------------------------------------------------------------------------------------------
// Allocation counting: global operator new for our side, a PCRE2 general context for the other.
// Each benchmark reports the allocations made inside its timed loop (expected: none).

namespace {
std::atomic<long> gNewCalls{0};
std::atomic<long> gPcreAllocs{0};
}  // namespace

void* operator new(std::size_t n) {
    gNewCalls.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n != 0 ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    return ::operator new(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    gNewCalls.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n != 0 ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept {
    return ::operator new(n, t);
}
// Out of line, so that the compiler does not pair the free below with the operator new above.
[[gnu::noinline]] static void releaseBlock(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p) noexcept {
    releaseBlock(p);
}
void operator delete[](void* p) noexcept {
    releaseBlock(p);
}
void operator delete(void* p, std::size_t) noexcept {
    releaseBlock(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    releaseBlock(p);
}

namespace {

using bench::families;
using bench::Family;

long allocationCount() {
    return gNewCalls.load(std::memory_order_relaxed) + gPcreAllocs.load(std::memory_order_relaxed);
}

void* pcreMalloc(PCRE2_SIZE n, void*) {
    gPcreAllocs.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n);
}
void pcreFree(void* p, void*) {
    std::free(p);
}

// Where the start-up checks report: stdout, or stderr when the benchmarks print JSON there.
std::FILE* gLog = stdout;

// ---------------------------------------------------------------------------------------------
// The rows of the two dialogs: picture, auto-fill and line length from the dialogs' own tables,
// and for each row the equivalent regular expression and the documented typing examples.

struct Example {
    const char* keys;   // typed one by one at the end of an empty line
    const char* shows;  // the line's text afterwards
    bool passes;        // isValid on that text
};

// The equivalent regular expression. Text between backquotes stands for picture literals: each
// character becomes the class of what the matcher takes for it (itself, its other case, or a
// space). Compiled anchored, with . matching every byte.
//
// Why the expressions have the shape they have. The matcher never backtracks into a part that
// has matched: the first alternative of a group that completes wins, and a repetition takes as
// many passes as match. So every group is atomic (?>...), every repetition possessive *+, every
// optional group ?+. An open repetition also ends after a pass that itself ends on a skipped
// optional part (P.10 splits its repetition for that).
struct Expected {
    const char* regex;
    std::vector<Example> examples;
};

// Row by row, in the order of kPictureDialogRows and kMorePicturesDialogRows.
const Expected kPictureExpected[] = {
    {R"(.*+\z)", {{"abc 1", "ABC 1", true}}},
    {R"([A-Za-z]*+\z)", {{"ab c1", "ABC", true}}},
    {R"([A-Za-z]*+\z)", {{"aB c1", "aBc", true}}},
    {R"([A-Za-z][A-Za-z]*+\z)", {{"abc", "Abc", true}}},
    {R"(..*+\z)", {{"hello world", "Hello world", true}}},
    {R"(.(?>` `` `*+.|.)*+\z)", {{"hello big world", "Hello Big World", true}}},
    {R"(.(?>[ \-.(,][ \-.(,]*+.|.)*+\z)", {{"jean-luc o.neil", "Jean-Luc O.Neil", true}}},
    {R"((?>`+`|`-`)?+[0-9]*+(?>`.`[0-9][0-9])?+\z)",
     {{"-12.3", "-12.3", false}, {"-12.34", "-12.34", true}}},
    {R"((?>`+`|`-`)?+[0-9]*+(?>`.`[0-9][0-9]?+)?+\z)",
     {{"12.3", "12.3", true}, {"12.", "12.", false}}},
    {R"([0-9]*+(?>`-`[0-9]*+)?+`,`?+(?>[0-9]*+(?>`-`[0-9]*+)?+`,`)*+)"
     R"((?>[0-9]*+(?>`-`[0-9]*+)?+)?+\z)",
     {{"1-3 5-7", "1-3,5-7", true}}},
    {R"((?>[A-Za-z]`:`|[\\0-9A-Za-z#?@&!;*{}$%()\-^_~ ])[\\0-9A-Za-z#?@&!;*{}$%()\-.^_~ ]*+\z)",
     {{"c:\\dos\\x.bat", "C:\\DOS\\X.BAT", true}}},
};
const Expected kMoreExpected[] = {
    {R"([0-9]{5}(?>`-`[0-9]{4})?+\z)",
     {{"123456", "12345", true}, {"12345-6789", "12345-6789", true}}},
    {R"((?>[A-Za-z][0-9][A-Za-z][0-9][A-Za-z][0-9]|[0-9]{5}(?>`-`[0-9]{4})?+)\z)",
     {{"k1a2b3", "K1A2B3", true}}},
    {R"([0-9]{3}`-`[0-9]{2}`-`[0-9]{4}\z)", {{"123456789", "123-45-6789", true}}},
    {R"([0-9]{3}`-`[0-9]{2}`-`[0-9]{4}\z)",
     {{"1234", "123", false}, {"123 45 6789", "123-45-6789", true}}},
    {R"((?>`(`[0-9]{3}`)`)?+[0-9]{3}`-`[0-9]{4}\z)",
     {{"5551234", "555-1234", true}, {"(5551234567", "(555)123-4567", true}}},
    {R"((?>`(`[0-9]{3}`)`)?+[0-9]{3}`-`[0-9]{4}(?>`x`[0-9][0-9]*+)?+\z)",
     {{"5551234x12", "555-1234x12", true}}},
    {R"((?>`1-800-`|`(`[0-9]{3}`)`)?+[0-9]{3}`-`[0-9]{4}\z)",
     {{"15551234", "1-800-555-1234", true}}},
    {R"((?>`0`[0-9]|`1`[0-9]|`2`[0-3 ])`:`[0-5 ][0-9](?>`:`[0-5 ][0-9])?+\z)",
     {{"1234", "12:34", true}, {"1234:56", "12:34:56", true}, {"9", "", false}}},
    {R"((?>`1`(?>`:`|[0-2 ]`:`)|[2-9 ]`:`)[0-5 ][0-9]` `(?>`AM`|`PM`)\z)",
     {{"1030p", "10:30 PM", true}, {"930a", "9:30 AM", true}}},
    {R"((?>`1`[0-2 ]?+|`0`[0-9]|[0-9])`/`[0-9][0-9]?+`/`[0-9][0-9]\z)",
     {{"123199", "12/31/99", true}, {"34/99", "3/4/99", true}, {"3499", "3/49/9", false}}},
    {R"((?>`1`[0-2 ]?+|`0`[0-9]|[0-9])`/01/`[0-9][0-9]\z)", {{"1299", "12/01/99", true}}},
    {R"((?>`Feb`|`Sep`|`Oct`|`Nov`|`Dec`|`J`(?>`an`|`u`(?>`n`|`l`))|`Ma`(?>`r`|`y`))"
     R"(|`A`(?>`pr`|`ug`))\z)",
     {{"jul", "Jul", true}, {"mr", "Mar", true}, {"x", "", false}}},
    {R"((?>`1st item`|`2nd item`|`3rd item`)\z)", {{"2", "2nd item", true}, {"4", "", false}}},
    {R"(`M`(?>`iss`|`s.`|`r`(?>`.`|`s.`))\z)", {{"mrs", "Mrs.", true}}},
    {R"((?>`D`(?>`r.`|`octor`)|`Father`|`M`(?>`iss`|`r`(?>`s.`|`.`(?>` & Mrs.`)?+))"
     R"(|`s`(?>`.`|`gr.`))|`Pastor`|`Reverend`)\z)",
     {{"mr. ", "Mr. & Mrs.", true}, {"msg", "Msgr.", true}, {"p", "Pastor", true}}},
    {R"(`|`.`|`(?>.`|`)*+\z)", {{"x", "", false}, {"|b", "|b|", true}}},
    {R"(.`|`(?>.`|`)*+\z)", {{"a", "a|", true}}},
};
static_assert(std::size(kPictureExpected) == std::size(kPictureDialogRows));
static_assert(std::size(kMoreExpected) == std::size(kMorePicturesDialogRows));

struct Row {
    std::string id;       // P.<row> (Picture dialog) or M.<row> (More pictures dialog)
    const char* picture;  // as the dialog hands it to the validator
    bool autoFill;
    int length;  // the input line's length argument L (at most L - 1 characters)
    const Expected* expected;
};

const std::vector<Row>& rows() {
    static const std::vector<Row> kRows = [] {
        std::vector<Row> all;
        auto add = [&all](const char* prefix, std::span<const PictureRow> dialog,
                          const Expected* expected) {
            for (std::size_t i = 0; i < dialog.size(); ++i) {
                const PictureRow& r = dialog[i];
                all.push_back({prefix + std::to_string(i + 1), r.picture, r.autoFill, r.length,
                               &expected[i]});
            }
        };
        add("P.", kPictureDialogRows, kPictureExpected);
        add("M.", kMorePicturesDialogRows, kMoreExpected);
        return all;
    }();
    return kRows;
}

// Expands the backquoted literal notation of Expected::regex.
std::string expandRegex(const char* src) {
    std::string out;
    bool literal = false;
    for (const char* p = src; *p != '\0'; ++p) {
        const char c = *p;
        if (c == '`') {
            literal = !literal;
            continue;
        }
        if (!literal) {
            out += c;
            continue;
        }
        out += '[';
        if (c >= 'a' && c <= 'z') {
            out += c;
            out += static_cast<char>(c - 32);
        } else if (c >= 'A' && c <= 'Z') {
            out += c;
            out += static_cast<char>(c + 32);
        } else if (c != ' ') {
            if (std::strchr("\\]^-[", c) != nullptr) out += '\\';
            out += c;
        }
        out += " ]";
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Typing into a line: each key goes through the library's typing step (typeCharacter,
// next_keys.h), the one TInputLine applies a typed character with. At the end of the text that is
// the edit check with fill suppressed on the text as it is, then the key inserted when the line
// has room and the edit check again with fill allowed; a refusal restores the line, an accepted
// text is cut to the line's length. A validator between the step and the picture validator notes
// the text of each check with fill allowed: those are the texts timed.

struct Call {
    std::string text;   // what the validator receives
    bool suppressFill;  // the flag it receives with it
    bool accepted;      // the matcher's answer
};

// Hands every edit check on to v; appends each one made with fill allowed to *calls when given.
class Recorder : public TValidator {
  public:
    Recorder(TValidator& v, std::vector<Call>* calls) : v_(v), calls_(calls) {}

    Boolean isValidInput(char* s, Boolean suppressFill) override {
        const std::string handed = s;
        const Boolean ok = v_.isValidInput(s, suppressFill);
        if (!suppressFill && calls_ != nullptr) calls_->push_back({handed, false, ok != False});
        return ok;
    }

  private:
    TValidator& v_;
    std::vector<Call>* calls_;
};

class Line {
  public:
    Line(TValidator& v, int maxLen) : v_(v), state_("", maxLen, 0) {}

    // Types c at the end of the text; appends the call made with the text after the key to
    // *after when given.
    void key(char c, std::vector<Call>* after) {
        Recorder recorder(v_, after);
        const TEditState saved = state_;
        if (typeCharacter(&recorder, state_, static_cast<uchar>(c)) == TypedResult::refused)
            state_ = saved;
    }

    std::string text() const { return state_.text; }

  private:
    TValidator& v_;
    TEditState state_;
};

// ---------------------------------------------------------------------------------------------
// Compiled expressions.

// Like the matcher, an expression gets a zero-terminated text and finds its length itself (the
// JIT fast path takes no PCRE2_ZERO_TERMINATED). A partial match (the text can still grow into a
// match) accepts, as a complete one does.
struct Regex {
    pcre2_code* code = nullptr;
    pcre2_match_data* match = nullptr;

    bool interpreted(const char* s) const {
        const int rc = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(s), std::strlen(s), 0,
                                   PCRE2_PARTIAL_HARD | PCRE2_NO_JIT, match, nullptr);
        return rc >= 0 || rc == PCRE2_ERROR_PARTIAL;
    }
    bool jit(const char* s) const {
        const int rc = pcre2_jit_match(code, reinterpret_cast<PCRE2_SPTR>(s), std::strlen(s), 0,
                                       PCRE2_PARTIAL_HARD, match, nullptr);
        return rc >= 0 || rc == PCRE2_ERROR_PARTIAL;
    }
    void release() {
        pcre2_match_data_free(match);
        pcre2_code_free(code);
        match = nullptr;
        code = nullptr;
    }
};

pcre2_general_context* generalContext() {
    static pcre2_general_context* g = pcre2_general_context_create(pcreMalloc, pcreFree, nullptr);
    return g;
}

Regex compileRegex(const std::string& pattern) {
    Regex r;
    pcre2_compile_context* cc = pcre2_compile_context_create(generalContext());
    int err = 0;
    PCRE2_SIZE offset = 0;
    r.code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.c_str()), pattern.size(),
                           PCRE2_ANCHORED | PCRE2_DOTALL, &err, &offset, cc);
    pcre2_compile_context_free(cc);
    if (r.code == nullptr) {
        PCRE2_UCHAR msg[256];
        pcre2_get_error_message(err, msg, sizeof msg);
        std::fprintf(stderr, "regex %s: %s at %zu\n", pattern.c_str(), reinterpret_cast<char*>(msg),
                     static_cast<std::size_t>(offset));
        std::exit(2);
    }
    const int jrc = pcre2_jit_compile(r.code, PCRE2_JIT_COMPLETE | PCRE2_JIT_PARTIAL_HARD);
    if (jrc != 0) {
        std::fprintf(stderr, "JIT compilation failed (%d) for %s\n", jrc, pattern.c_str());
        std::exit(2);
    }
    r.match = pcre2_match_data_create_from_pattern(r.code, generalContext());
    return r;
}

// ---------------------------------------------------------------------------------------------
// Per-row state shared by the checks and the benchmarks.

struct Prepared {
    const Row* row = nullptr;
    std::unique_ptr<TPXPictureValidator> validator;
    Regex regex;
    std::vector<Call> calls;  // the texts after each key of every example, in typing order
};

std::vector<Prepared>& prepared() {
    static std::vector<Prepared> p;
    return p;
}

bool prepare() {
    bool ok = true;
    for (const Row& row : rows()) {
        Prepared p;
        p.row = &row;
        p.validator = std::make_unique<TPXPictureValidator>(row.picture, row.autoFill);
        if (p.validator->status != vsOk) {
            std::fprintf(gLog, "  %s: picture \"%s\" fails the syntax check\n", row.id.c_str(),
                         row.picture);
            ok = false;
        }
        p.regex = compileRegex(expandRegex(row.expected->regex));
        for (const Example& ex : row.expected->examples) {
            Line line(*p.validator, row.length - 1);
            for (const char* k = ex.keys; *k != '\0'; ++k) line.key(*k, &p.calls);
            const bool passes = p.validator->isValid(line.text().c_str());
            if (line.text() != ex.shows || passes != ex.passes) {
                std::fprintf(gLog, "  %s: keys '%s' give '%s' (%s), the dialog shows '%s' (%s)\n",
                             row.id.c_str(), ex.keys, line.text().c_str(),
                             passes ? "passes" : "fails", ex.shows, ex.passes ? "passes" : "fails");
                ok = false;
            }
        }
        prepared().push_back(std::move(p));
    }
    return ok;
}

// The decision of the matcher on a text, as isValidInput takes it: on a 256-byte copy.
bool oursAccepts(TValidator& v, const std::string& s, bool suppressFill) {
    char buf[256] = {};
    std::memcpy(buf, s.data(), std::min<std::size_t>(s.size(), 255));
    return v.isValidInput(buf, suppressFill);
}

std::string quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(c));
            out += hex;
        } else {
            out += c;
        }
    }
    return out + "'";
}

// Decisions on the timed texts: the matcher, the interpreter and the JIT must agree.
int checkTimedTexts() {
    int disagreements = 0;
    for (Prepared& p : prepared()) {
        for (const Call& c : p.calls) {
            const bool ours = oursAccepts(*p.validator, c.text, c.suppressFill);
            const bool interp = p.regex.interpreted(c.text.c_str());
            const bool jit = p.regex.jit(c.text.c_str());
            if (ours != interp || ours != jit) {
                std::fprintf(gLog, "  %s %s: matcher %s, PCRE2 %s, PCRE2 JIT %s\n",
                             p.row->id.c_str(), quoted(c.text).c_str(),
                             ours ? "accepts" : "refuses", interp ? "accepts" : "refuses",
                             jit ? "accepts" : "refuses");
                ++disagreements;
            }
        }
    }
    return disagreements;
}

// How far each expression is equivalent beyond the timed texts: every text of up to three
// characters over the picture's own characters and a few others, random texts of any length up
// to the line's, and random typing sessions through the input line (the texts the validator
// really receives). Counts the texts on which the decisions differ, with the first of each kind.
struct Equivalence {
    long rawTexts = 0, rawDiffs = 0;
    long typedTexts = 0, typedDiffs = 0;
    std::string firstRaw, firstTyped;
    bool acceptsAll = true;  // the matcher accepted every text tried
};

std::string alphabetOf(const char* picture) {
    std::string a = " 0129aZxM|.-:/()";
    for (const char* p = picture; *p != '\0'; ++p) {
        if (std::strchr("#?&!@*{}[],", *p) != nullptr) continue;
        if (*p == ';' && p[1] != '\0') ++p;
        if (a.find(*p) == std::string::npos) a += *p;
    }
    return a;
}

Equivalence checkEquivalence(Prepared& p, int samples) {
    Equivalence e;
    const std::string alpha = alphabetOf(p.row->picture);
    const int maxLen = p.row->length - 1;
    auto compareRaw = [&](const std::string& s) {
        const bool ours = oursAccepts(*p.validator, s, false);
        const bool theirs = p.regex.jit(s.c_str());
        if (!ours) e.acceptsAll = false;
        ++e.rawTexts;
        if (ours != theirs) {
            if (e.rawDiffs++ == 0) {
                e.firstRaw = quoted(s) + (ours ? " (matcher accepts)" : " (matcher refuses)");
            }
        }
    };
    // Exhaustive up to three characters.
    std::string s;
    for (char a : alpha) {
        compareRaw(std::string(1, a));
        for (char b : alpha) {
            compareRaw(std::string{a, b});
            for (char c : alpha) compareRaw(std::string{a, b, c});
        }
    }
    std::mt19937 rng(12345);
    std::uniform_int_distribution<std::size_t> pick(0, alpha.size() - 1);
    // Random walks: keep extending a text while the matcher accepts it.
    for (int i = 0; i < samples; ++i) {
        s.clear();
        for (int tries = 0; static_cast<int>(s.size()) < maxLen && tries < 4 * maxLen; ++tries) {
            std::string next = s + alpha[pick(rng)];
            compareRaw(next);
            if (oursAccepts(*p.validator, next, true)) s = next;
        }
    }
    // Random typing through the input line.
    for (int i = 0; i < samples; ++i) {
        Line line(*p.validator, maxLen);
        std::vector<Call> calls;
        for (int k = 0; k < maxLen + 4; ++k) line.key(alpha[pick(rng)], &calls);
        for (const Call& c : calls) {
            const bool theirs = p.regex.jit(c.text.c_str());
            ++e.typedTexts;
            if (c.accepted != theirs && e.typedDiffs++ == 0) {
                e.firstTyped =
                    quoted(c.text) + (c.accepted ? " (matcher accepts)" : " (matcher refuses)");
            }
        }
    }
    return e;
}

std::map<std::string, Equivalence>& equivalences() {
    static std::map<std::string, Equivalence> m;
    return m;
}

// ---------------------------------------------------------------------------------------------
// Typing benchmarks.

enum class Engine { Ours, Pcre2, Pcre2Jit };

void typingBenchmark(benchmark::State& state, Prepared* p, Engine engine) {
    alignas(64) char buf[256];
    const std::vector<Call>& calls = p->calls;
    TValidator* v = p->validator.get();
    const Regex& re = p->regex;
    const long before = allocationCount();
    for (auto _ : state) {
        for (const Call& c : calls) {
            std::memcpy(buf, c.text.data(), c.text.size() + 1);
            bool accepted;
            switch (engine) {
                case Engine::Ours:
                    accepted = v->isValidInput(buf, c.suppressFill);
                    break;
                case Engine::Pcre2:
                    accepted = re.interpreted(buf);
                    break;
                default:
                    accepted = re.jit(buf);
                    break;
            }
            benchmark::DoNotOptimize(accepted);
        }
        benchmark::ClobberMemory();
    }
    const long allocs = allocationCount() - before;
    state.counters["calls"] = static_cast<double>(calls.size());
    state.counters["allocs"] = static_cast<double>(allocs);
    state.SetItemsProcessed(state.iterations() * static_cast<long>(calls.size()));
}

// ---------------------------------------------------------------------------------------------
// Worst cases: long pictures and long inputs.

void worstBenchmark(benchmark::State& state, const Family* f) {
    TPXPictureValidator v(f->picture.c_str(), False);
    const std::string input = f->input(static_cast<int>(state.range(0)));
    alignas(64) char buf[256];
    std::memcpy(buf, input.c_str(), input.size() + 1);
    state.SetLabel(pictureResultName(v.picture(buf, False)));
    const long before = allocationCount();
    for (auto _ : state) {
        std::memcpy(buf, input.c_str(), input.size() + 1);
        benchmark::DoNotOptimize(v.isValidInput(buf, True));
        benchmark::ClobberMemory();
    }
    const long allocs = allocationCount() - before;
    state.counters["allocs"] = static_cast<double>(allocs);
}

const int kLengths[] = {1, 2, 4, 8, 16, 32, 64, 128, 192, 255};

// ---------------------------------------------------------------------------------------------
// Console output plus the two tables at the end (Markdown).

class TableReporter : public benchmark::ConsoleReporter {
  public:
    explicit TableReporter(bool color)
        : ConsoleReporter(color ? OO_Defaults : static_cast<OutputOptions>(OO_Tabular)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (r.run_type == Run::RT_Aggregate && !median) continue;
            const std::string key = r.run_name.function_name + "/" + r.run_name.args;
            double ns =
                r.GetAdjustedRealTime() * 1e9 / benchmark::GetTimeUnitMultiplier(r.time_unit);
            auto calls = r.counters.find("calls");
            if (calls != r.counters.end() && calls->second.value > 0) ns /= calls->second.value;
            Entry& e = entries_[key];
            if (median) {
                e.ns = ns;
                e.fromMedian = true;
            } else if (!e.fromMedian) {
                e.ns = ns;
            }
            e.label = r.report_label;
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::FILE* out = stdout;
        std::fflush(out);
        std::fprintf(out,
                     "\nTime per call (ns); ours/JIT below 1 means the matcher is faster.\n\n");
        std::fprintf(out,
                     "| Row | Picture | Calls | Ours | PCRE2 | PCRE2 JIT | Ours/JIT | "
                     "Regex differs on other texts |\n|---|---|---|---|---|---|---|---|\n");
        for (const Prepared& p : prepared()) {
            const std::string base = std::string("typing/") + p.row->id + "/";
            const double ours = get(base + "ours/");
            const double interp = get(base + "pcre2/");
            const double jit = get(base + "pcre2_jit/");
            if (ours < 0 && interp < 0 && jit < 0) continue;
            std::string note = "-";
            auto e = equivalences().find(p.row->id);
            if (e != equivalences().end()) note = equivalenceNote(e->second);
            std::fprintf(out, "| %s | `%s` | %zu | %s | %s | %s | %s | %s |\n", p.row->id.c_str(),
                         cell(p.row->picture).c_str(), p.calls.size(), num(ours).c_str(),
                         num(interp).c_str(), num(jit).c_str(), ratio(ours, jit).c_str(),
                         note.c_str());
        }
        bool header = false;
        for (const Family& f : families()) {
            for (int len : kLengths) {
                const std::string key = std::string("worst/") + f.name + "/" + std::to_string(len);
                auto it = entries_.find(key);
                if (it == entries_.end()) continue;
                if (!header) {
                    std::fprintf(
                        out,
                        "\nWorst cases: time per call against input length.\n\n"
                        "| Family | Picture length | Input length | Result | ns per call | "
                        "ns per input character |\n|---|---|---|---|---|---|\n");
                    header = true;
                }
                std::fprintf(out, "| %s | %zu | %d | %s | %s | %s |\n", f.name, f.picture.size(),
                             len, it->second.label.c_str(), num(it->second.ns).c_str(),
                             num(it->second.ns / len).c_str());
            }
        }
        std::fflush(out);
    }

  private:
    struct Entry {
        double ns = -1;
        bool fromMedian = false;
        std::string label;
    };

    double get(const std::string& key) const {
        auto it = entries_.find(key);
        return it == entries_.end() ? -1 : it->second.ns;
    }
    // A table cell: "|" escaped so that pictures containing it keep the columns.
    static std::string cell(const char* text) {
        std::string out;
        for (const char* p = text; *p != '\0'; ++p) {
            if (*p == '|') out += '\\';
            out += *p;
        }
        return out;
    }
    static std::string num(double v) {
        if (v < 0) return "-";
        char b[32];
        std::snprintf(b, sizeof b, v < 100 ? "%.1f" : "%.0f", v);
        return b;
    }
    static std::string ratio(double a, double b) {
        if (a < 0 || b <= 0) return "-";
        char s[32];
        std::snprintf(s, sizeof s, "%.2f", a / b);
        return s;
    }
    static std::string equivalenceNote(const Equivalence& e) {
        if (e.rawDiffs == 0 && e.typedDiffs == 0) {
            return e.acceptsAll ? "none (accepts every text)" : "none";
        }
        std::string s;
        if (e.rawDiffs > 0) {
            s += std::to_string(e.rawDiffs) + " of " + std::to_string(e.rawTexts) +
                 " texts, e.g. " + e.firstRaw;
        }
        if (e.typedDiffs > 0) {
            if (!s.empty()) s += "; ";
            s += std::to_string(e.typedDiffs) + " of " + std::to_string(e.typedTexts) +
                 " typed, e.g. " + e.firstTyped;
        }
        return s;
    }

    std::map<std::string, Entry> entries_;
};

// Colour as the library would choose it: on a terminal, unless --benchmark_color says otherwise.
bool wantColor(int argc, char** argv) {
    bool color = isatty(STDOUT_FILENO) != 0;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--benchmark_color=false" || a == "--benchmark_color=no") color = false;
        if (a == "--benchmark_color=true" || a == "--benchmark_color=yes") color = true;
    }
    return color;
}

bool consoleFormat(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a.starts_with("--benchmark_format=") && a != "--benchmark_format=console") {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    bool checksOnly = false;
    int samples = 2000;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--checks-only") {
            checksOnly = true;
        } else if (a.starts_with("--samples=")) {
            samples = std::max(0, std::atoi(argv[i] + 10));
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    // Read before benchmark::Initialize, which takes its own flags out of argv.
    const bool console = consoleFormat(argc, argv);
    const bool color = wantColor(argc, argv);
    if (!console) gLog = stderr;

    std::fprintf(gLog, "Typing examples through the simulated input line:\n");
    const bool typingOk = prepare();
    std::size_t calls = 0;
    for (const Prepared& p : prepared()) calls += p.calls.size();
    std::fprintf(gLog, "  %s; %zu texts handed to the validator after a key, over %zu pictures\n",
                 typingOk ? "every example shows the documented text" : "DIFFERENCES above", calls,
                 prepared().size());

    std::fprintf(gLog,
                 "Accept/refuse decisions on those texts, matcher against PCRE2 and PCRE2 JIT:\n");
    const int diffs = checkTimedTexts();
    std::fprintf(gLog, "  %d disagreement(s)\n", diffs);

    std::fprintf(gLog, "Equivalence beyond them (%d random samples of each kind per picture):\n",
                 samples);
    for (Prepared& p : prepared()) {
        const Equivalence e = checkEquivalence(p, samples);
        equivalences()[p.row->id] = e;
        std::fprintf(
            gLog, "  %-5s raw texts %ld, differing %ld%s%s; typed texts %ld, differing %ld%s%s\n",
            p.row->id.c_str(), e.rawTexts, e.rawDiffs, e.rawDiffs ? ", first " : "",
            e.firstRaw.c_str(), e.typedTexts, e.typedDiffs, e.typedDiffs ? ", first " : "",
            e.firstTyped.c_str());
    }

    std::fprintf(gLog, "Worst-case pictures:\n");
    for (const Family& f : families()) {
        TPXPictureValidator v(f.picture.c_str(), False);
        std::fprintf(gLog, "  %-8s %3zu characters, %s: %s\n", f.name, f.picture.size(),
                     v.status == vsOk ? "valid" : "FAILS THE SYNTAX CHECK", f.what);
    }
    std::fflush(gLog);
    if (checksOnly) {
        for (Prepared& p : prepared()) p.regex.release();
        return typingOk && diffs == 0 ? 0 : 1;
    }

    for (Prepared& p : prepared()) {
        const std::string base = std::string("typing/") + p.row->id + "/";
        benchmark::RegisterBenchmark((base + "ours").c_str(), typingBenchmark, &p, Engine::Ours);
        benchmark::RegisterBenchmark((base + "pcre2").c_str(), typingBenchmark, &p, Engine::Pcre2);
        benchmark::RegisterBenchmark((base + "pcre2_jit").c_str(), typingBenchmark, &p,
                                     Engine::Pcre2Jit);
    }
    for (const Family& f : families()) {
        auto* b = benchmark::RegisterBenchmark((std::string("worst/") + f.name).c_str(),
                                               worstBenchmark, &f);
        for (int len : kLengths) b->Arg(len);
    }

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (console) {
        TableReporter reporter(color);
        benchmark::RunSpecifiedBenchmarks(&reporter);
    } else {
        benchmark::RunSpecifiedBenchmarks();
    }
    benchmark::Shutdown();
    for (Prepared& p : prepared()) p.regex.release();
    return 0;
}
