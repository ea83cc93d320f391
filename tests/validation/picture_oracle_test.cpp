// Differential check of the picture matcher against recorded answers.
//
// A deterministic generator (its own random numbers, so the cases are the same everywhere)
// produces some hundred thousand probes: the program's pictures, the pictures of the matcher's
// reference cases, long pictures that run into the step budget, and random pictures written in
// the notation's characters, each with random texts and typing sessions. A probe runs picture()
// without and with auto-fill, isValid, and isValidInput with fill suppressed and allowed, on a
// 256-byte buffer whose bytes after the text are preset, and digests the results together with
// all 256 bytes afterwards. data/picture_oracle.bin holds a 16-bit digest per probe and a 64-bit
// digest of the whole run; any difference in a result, in the text or in a byte of the buffer
// shows up, and the first differing probe is printed.
//
// Every probe runs twice, on the validator, which runs the compiled program, and on one whose
// match is the reference procedures (support/picture_reference.h). The validator must answer as
// recorded on every probe. The reference must too, except on the probes where it gives up at the
// step budget and the compiled program, remembering what the parts of the match gave, finds the
// answer (PictureBudget checks those answers against the reference run with a larger budget).
// The recording was made from the reference procedures as they were before the matcher's
// internals were reworked, then again from the compiled program when it came to answer beyond
// the budget: 40 probes changed, all from Mismatch at the budget.
//
// To record the file again (only when the matcher's behaviour is meant to change; the compiled
// program's answers are written):
//   VALDEMO_PICTURE_ORACLE_WRITE=tests/validation/data/picture_oracle.bin
//       validation_tests --gtest_filter='PictureOracle.*'
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <valdemo/objects/strutil.h>
#include <valdemo/validation/picture_validator.h>
#include "support/picture_reference.h"

using namespace valdemo;

namespace {

// splitmix64: small, fast and identical on every platform.
class Random {
  public:
    explicit Random(std::uint64_t seed) : s_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (s_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    bool chance(int percent) { return below(100) < percent; }
    char pick(const std::string& from) {
        return from[static_cast<std::size_t>(below(static_cast<int>(from.size())))];
    }

  private:
    std::uint64_t s_;
};

class Digest {
  public:
    void add(const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) h_ = (h_ ^ p[i]) * 0x100000001B3ULL;
    }
    void add(int v) { add(&v, sizeof v); }
    std::uint64_t value() const { return h_; }

  private:
    std::uint64_t h_ = 0xCBF29CE484222325ULL;
};

const char* const kPictures[] = {
    // The Picture and More pictures dialogs.
    "*!",
    "*&",
    "*?",
    "&*?",
    "!*@",
    "!*[ * !,@]",
    "!*[{ ,-,.,(,;,}*{ ,-,.,(,;,}!,@]",
    "[+,-]*#[.##]",
    "[+,-]*#[.#[#]]",
    "*#[-*#][;,]*{*#[-*#][;,]}",
    // One picture over two lines; the parentheses say the literals are joined on purpose.
    ("{&:,{\\,#,&,;#,;?,;@,;&,;!,;;,;*,;{,;},$,%,(,),-,^,_,~}}*[{\\,#,&,;#,;?,;@,;&,;!,;;,;*,;{,;},"
     "$,%,(,),-,.,^,_,~}]"),
    "#####[-####]",
    "{&#&#&#,#####[-####]}",
    "###-##-####",
    "###{-}##{-}####",
    "[(###)]###-####",
    "[(###)]###-####[x#*#]",
    "[{1-800-,(###)}]###-####",
    "{0#,1#,2{0,1,2,3}}:{0,1,2,3,4,5}#[:{0,1,2,3,4,5}#]",
    "{1{:,{0,1,2}:},{2,3,4,5,6,7,8,9}:}{0,1,2,3,4,5}# {AM,PM}",
    "{1[0,1,2],0#,#}/#[#]/##",
    "{1[0,1,2],0#,#}/01/##",
    "Feb,Sep,Oct,Nov,Dec,J{an,u{n,l}},Ma{r,y},A{pr,ug}",
    "{1st item,2nd item,3rd item}",
    "M{iss,s.,r{.,s.}}",
    "{D{r.,octor},Father,M{iss,r{s.,.[ ;& Mrs.]},s{.,gr.}},Pastor,Reverend}",
    "|@|*[@|]",
    "@|*{@|}",
    // The numeric validators' pictures.
    "*#",
    "[+,-]*#",
    "[+,-]*#[{.}*#]",
    // Reference and own cases of the matcher's tests.
    "*#",
    "[.[#]",
    "###",
    "[a]",
    "{#####[-####],&#&#&#}",
    "*3#",
    "*0#",
    "*2{ab}",
    "*12#",
    "*99999#",
    "#*2#",
    "#*#",
    "*3#-",
    "*#-",
    "[a[b[c]]]d",
    "{a{b{c,d},e}}",
    "{x{y{z}}}-",
    ";#",
    "a;*b",
    "a;;b",
    "{;,,;}}",
    "AbC",
    "a-b",
    "?",
    "!",
    "&",
    "{[}]",
    "]a[",
    "}{",
    "x;",
    "x;;",
    "#*",
    "#*3",
    "*,#",
    "{*}",
    "[#*3]",
    "**#",
    "*3*#",
    "*{}",
    "*{}x",
    "*[]x",
    "*{a,{}}b",
    "*{a,{}}",
    "*{[a]}b",
    "*{*a}b",
    "*3{}x",
    "*3[a]b",
    "*30000{*30000{a,{}}}b",
    "*{ab}a*-",
    "{a,}b",
    "{,a}b",
    // Sets of one-character alternatives in every position and with every kind of item.
    "{a,b,c}",
    "[a,b,c]",
    "*{a,b,c}",
    "*[a,b,c]",
    "*3{a,b,c}",
    "{ ,-,.}x",
    "{#,a,?}",
    "{&,!,@}",
    "{;,,;{,;;}",
    "[-,+]#",
    "{a,}",
    "{,}",
    "{a,,b}",
    "*{a,b}{c,d}",
    "{a,ab}c",
    "{ab,a}c",
    "[{a,b}]c",
    "{[a],b}c",
    "{a,b}[c,d]e",
    "*[x,y]z",
    "{A,b}*{c,D}",
};

std::string alphabetFor(const std::string& picture, Random& rng) {
    std::string a = picture + " 0129aZxM|.-:/()";
    if (rng.chance(20)) a += "\xe9\x80\x7f";
    return a;
}

// At most maxLen characters, and never more than the 255 that the buffer holds.
std::string randomText(Random& rng, const std::string& alphabet, int maxLen) {
    const int n = rng.below((maxLen < 255 ? maxLen : 255) + 1);
    std::string s;
    for (int i = 0; i < n; ++i) s += rng.pick(alphabet);
    return s;
}

// A picture that passes the syntax check most of the time, with the notation's structures nested.
void randomSequence(Random& rng, std::string& out, int depth, int budget);

void randomItem(Random& rng, std::string& out, int depth, int budget, bool repeatable = true) {
    static const std::string kChars = "#?&!@#?&!@abAB -.x01";
    int kind = depth > 3 || budget < 4 ? rng.below(3) : rng.below(7);
    if (!repeatable && (kind == 3 || kind == 4) && !rng.chance(3)) kind = 5 + rng.below(2);
    switch (kind) {
        case 0:
        case 1:
            out += rng.pick(kChars);
            break;
        case 2:
            out += ';';
            out += rng.pick(std::string("#?&!@*{}[],;a "));
            break;
        case 3:
        case 4: {
            out += '*';
            const int c = rng.below(10);
            if (c == 0) out += '0';
            if (c == 1) out += std::to_string(1 + rng.below(3));
            if (c == 2) out += std::to_string(rng.below(40000));
            randomItem(rng, out, depth + 1, budget - 2, false);
            break;
        }
        default: {
            const bool optional = kind == 5;
            out += optional ? '[' : '{';
            const int alternatives = 1 + rng.below(4);
            for (int a = 0; a < alternatives; ++a) {
                if (a > 0) out += ',';
                randomSequence(rng, out, depth + 1, budget / alternatives - 2);
            }
            out += optional ? ']' : '}';
            break;
        }
    }
}

void randomSequence(Random& rng, std::string& out, int depth, int budget) {
    const int items = rng.below(depth == 0 ? 6 : 4);
    for (int i = 0; i < items; ++i) randomItem(rng, out, depth, budget);
}

std::string randomPicture(Random& rng) {
    std::string p;
    if (rng.chance(8)) {
        // Loose characters: mostly malformed pictures.
        const int n = 1 + rng.below(10);
        for (int i = 0; i < n; ++i) p += rng.pick(std::string("#?&!@*{}[],;a1 "));
        return p;
    }
    const int alternatives = rng.chance(20) ? 2 + rng.below(3) : 1;
    for (int a = 0; a < alternatives; ++a) {
        if (a > 0) p += ',';
        randomSequence(rng, p, 0, 40);
    }
    if (p.empty()) p = "#";
    if (p.size() > 255) p.resize(255);
    return p;
}

// The digests of one way of matching.
struct Record {
    std::vector<std::uint16_t> digests;
    Digest whole;
};

struct Recorder {
    Record shortcuts;
    Record plain;
    std::vector<bool> overBudget;  // a call of the probe went over the reference's budget
    // Where a probe came from, for the message about the first difference.
    std::vector<std::string> origin;
};

// The same picture and options twice: the validator and the reference.
struct Pair {
    Pair(const char* picture, Boolean autoFill)
        : fast(picture, autoFill), plain(picture, autoFill) {}
    TPXPictureValidator fast;
    ReferenceValidator plain;
};

// The buffer handed to the matcher: the text, its terminator, then a fixed filler.
void load(char* buf, const std::string& text) {
    for (int i = 0; i < 256; ++i) buf[i] = static_cast<char>('A' + i % 23);
    const std::size_t n = text.size() < 255 ? text.size() : 255;
    std::memcpy(buf, text.data(), n);
    buf[n] = '\0';
}

// The calls of one probe on v, digested. With lastSteps (the reference's count of the call it
// ran last), the step count of each call goes to steps.
std::uint64_t runProbe(TPXPictureValidator& v, const std::string& text,
                       const long* lastSteps = nullptr, long* steps = nullptr) {
    Digest d;
    char buf[256];
    int call = 0;
    auto counted = [&] {
        if (lastSteps != nullptr) steps[call] = *lastSteps;
        ++call;
    };
    for (const bool fill : {false, true}) {
        load(buf, text);
        d.add(static_cast<int>(v.picture(buf, fill)));
        d.add(buf, sizeof buf);
        counted();
    }
    d.add(static_cast<int>(v.isValid(text.c_str())));
    counted();
    for (const bool suppress : {true, false}) {
        load(buf, text);
        d.add(static_cast<int>(v.isValidInput(buf, suppress)));
        d.add(buf, sizeof buf);
        counted();
    }
    return d.value();
}

void keep(Record& rec, std::uint64_t h) {
    rec.digests.push_back(static_cast<std::uint16_t>(h ^ (h >> 16) ^ (h >> 32) ^ (h >> 48)));
    rec.whole.add(&h, sizeof h);
}

void probe(Pair& v, const std::string& text, Recorder& rec) {
    long plainSteps[5] = {};
    keep(rec.shortcuts, runProbe(v.fast, text));
    v.plain.lastSteps = 0;
    keep(rec.plain, runProbe(v.plain, text, &v.plain.lastSteps, plainSteps));
    bool over = false;
    for (const long steps : plainSteps) over = over || steps > TPXPictureValidator::kMaxSteps;
    rec.overBudget.push_back(over);
    const TPXPictureValidator& f = v.fast;
    rec.origin.push_back("picture \"" + std::string(f.pattern != nullptr ? f.pattern : "(null)") +
                         "\" voFill=" + std::to_string(f.options & voFill) + " text '" + text +
                         "'");
}

// Keys typed at the end of a line of maxLen characters, as the input line hands them over:
// the text before the key with fill suppressed, then the text with the key with fill allowed.
void typingSession(Pair& v, Random& rng, const std::string& alphabet, int keys, Recorder& rec) {
    std::string text;
    const int maxLen = 4 + rng.below(40);
    for (int k = 0; k < keys; ++k) {
        probe(v, text, rec);
        std::string next = text;
        if (static_cast<int>(next.size()) < maxLen) next += rng.pick(alphabet);
        probe(v, next, rec);
        char buf[256];
        load(buf, next);
        if (v.fast.isValidInput(buf, False)) {
            text = buf;
            if (static_cast<int>(text.size()) > maxLen)
                text.resize(static_cast<std::size_t>(maxLen));
        }
    }
}

// Replaces the picture as a derived validator does, sometimes by rewriting the same block.
void setPattern(Pair& pair, const std::string& picture, Random& rng) {
    const bool inPlace = pair.fast.pattern != nullptr &&
                         std::strlen(pair.fast.pattern) == picture.size() && rng.chance(50);
    for (TPXPictureValidator* v : {&pair.fast, static_cast<TPXPictureValidator*>(&pair.plain)}) {
        if (inPlace) {
            std::memcpy(v->pattern, picture.data(), picture.size());
        } else {
            delete[] v->pattern;
            v->pattern = newStr(picture.c_str());
        }
    }
}

void setOptions(Pair& pair, ushort options) {
    pair.fast.options = options;
    pair.plain.options = options;
}

std::string repeated(const std::string& s, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += s;
    return out;
}

Recorder runOracle() {
    Recorder rec;
    Random rng(20240611);

    // Fixed pictures: random texts, texts grown from accepted ones, typing sessions.
    for (const char* picture : kPictures) {
        for (const bool fill : {false, true}) {
            Pair v(picture, fill);
            const std::string alphabet = alphabetFor(picture, rng);
            for (int i = 0; i < 700; ++i) probe(v, randomText(rng, alphabet, 14), rec);
            for (int i = 0; i < 40; ++i) probe(v, randomText(rng, alphabet, 255), rec);
            for (int s = 0; s < 12; ++s) typingSession(v, rng, alphabet, 20, rec);
        }
    }
    probe(*std::make_unique<Pair>(nullptr, True), "text", rec);

    // Random pictures on one validator whose pattern is replaced as a derived class does.
    auto kept = std::make_unique<Pair>("#", True);
    Pair& v = *kept;
    int usable = 0;
    for (int p = 0; p < 9000; ++p) {
        const std::string picture = randomPicture(rng);
        usable += TPXPictureValidator(picture.c_str(), False).status == vsOk ? 1 : 0;
        setPattern(v, picture, rng);
        setOptions(v, rng.chance(50) ? voFill : 0);
        const std::string alphabet = alphabetFor(picture, rng);
        for (int i = 0; i < 12; ++i)
            probe(v, randomText(rng, alphabet, 3 + 2 * static_cast<int>(picture.size())), rec);
        typingSession(v, rng, alphabet, 5, rec);
    }

    EXPECT_GT(usable, 6000) << "the random pictures should mostly pass the syntax check";

    // Long pictures and texts near and beyond the step budget.
    std::string term = "{a}";
    for (int level = 0; level < 6; ++level) term = "{*" + term + "c,a}";
    const std::string runaway = "*" + term + "b";
    const std::string rescan2 =
        "*{" + repeated("z,", 60) + "*{" + repeated("z,", 59) + "*#a,#}b,@}";
    const std::string deep = "*{" + repeated("x,{", 62) + "#" + repeated("}", 62) + "}";
    const std::string longest = "*250@" + std::string(250, '-');
    for (const std::string& picture : {runaway, rescan2, deep, longest}) {
        setPattern(v, picture, rng);
        for (const bool fill : {false, true}) {
            setOptions(v, fill ? voFill : 0);
            for (int n : {1, 7, 40, 120, 140, 150, 155, 160, 165, 170, 180, 250, 255}) {
                std::string digits;
                for (int i = 0; i + 1 < n; ++i) digits += static_cast<char>('0' + i % 10);
                probe(v, repeated("a", n - 1) + "b", rec);
                probe(v, digits + "c", rec);
                probe(v, repeated("x", n), rec);
            }
        }
    }
    return rec;
}

// data/picture_oracle.bin beside this file, its path given by tests/CMakeLists.txt.
std::string dataPath() {
    return VALDEMO_PICTURE_ORACLE_DATA;
}

constexpr char kMagic[8] = {'P', 'X', 'O', 'R', 'A', 'C', '1', '\n'};

// The probes of one way of matching against the recording; with exempt, the probes it marks
// are passed over and the whole run's digest is not compared. Returns the probes passed over.
std::size_t expectRecorded(const Record& rec, const std::vector<std::string>& origin,
                           const std::vector<std::uint16_t>& recorded, std::uint64_t whole,
                           const char* way, const std::vector<bool>* exempt = nullptr) {
    EXPECT_EQ(rec.digests.size(), recorded.size())
        << way << ": the generator made a different number of probes";
    if (rec.digests.size() != recorded.size()) return 0;
    std::size_t differing = 0;
    std::size_t passedOver = 0;
    for (std::size_t i = 0; i < recorded.size(); ++i) {
        if (exempt != nullptr && (*exempt)[i]) {
            ++passedOver;
            continue;
        }
        if (rec.digests[i] == recorded[i]) continue;
        if (differing++ < 5) ADD_FAILURE() << way << ": probe " << i << " differs: " << origin[i];
    }
    EXPECT_EQ(differing, 0u) << way;
    if (exempt == nullptr) {
        EXPECT_EQ(rec.whole.value(), whole) << way << ": the run's digest differs";
    }
    return passedOver;
}

TEST(PictureOracle, EveryProbeAnswersAsRecordedBothWays) {
    const Recorder rec = runOracle();
    ASSERT_GT(rec.plain.digests.size(), 200000u);

    if (const char* out = std::getenv("VALDEMO_PICTURE_ORACLE_WRITE")) {
        std::FILE* f = std::fopen(out, "wb");
        ASSERT_NE(f, nullptr) << out;
        const std::uint32_t n = static_cast<std::uint32_t>(rec.shortcuts.digests.size());
        const std::uint64_t whole = rec.shortcuts.whole.value();
        std::fwrite(kMagic, 1, sizeof kMagic, f);
        std::fwrite(&n, sizeof n, 1, f);
        std::fwrite(&whole, sizeof whole, 1, f);
        std::fwrite(rec.shortcuts.digests.data(), sizeof(std::uint16_t), n, f);
        std::fclose(f);
        GTEST_SKIP() << "recorded " << n << " probes to " << out;
    }

    std::FILE* f = std::fopen(dataPath().c_str(), "rb");
    ASSERT_NE(f, nullptr) << dataPath();
    char magic[sizeof kMagic] = {};
    std::uint32_t n = 0;
    std::uint64_t whole = 0;
    ASSERT_EQ(std::fread(magic, 1, sizeof magic, f), sizeof magic);
    ASSERT_EQ(std::memcmp(magic, kMagic, sizeof kMagic), 0);
    ASSERT_EQ(std::fread(&n, sizeof n, 1, f), 1u);
    ASSERT_EQ(std::fread(&whole, sizeof whole, 1, f), 1u);
    std::vector<std::uint16_t> recorded(n);
    ASSERT_EQ(std::fread(recorded.data(), sizeof(std::uint16_t), n, f), n);
    std::fclose(f);

    expectRecorded(rec.shortcuts, rec.origin, recorded, whole, "compiled");
    const std::size_t overBudget = expectRecorded(rec.plain, rec.origin, recorded, whole,
                                                  "reference procedures", &rec.overBudget);
    // The probes beyond the budget are the long pictures' and a few random ones; a change in
    // their number means the probes or the budget changed.
    EXPECT_GT(overBudget, 0u);
    EXPECT_LT(overBudget, 200u);
    RecordProperty("probes beyond the budget", static_cast<int>(overBudget));
}

}  // namespace
