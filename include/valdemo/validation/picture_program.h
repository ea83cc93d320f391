// The picture compiled once: the syntax check turns the picture into a flat program that the
// picture validator's match runs without reading the picture text again. It is the validator's
// only matcher.
//
// Layout. The picture's ranges (the whole picture, the inside of each group, the term of each
// repetition) each list their alternatives; an alternative lists its items, contiguous in ops_.
// An item is a character class (a 256-byte table from input byte to the byte stored, 0 where the
// class refuses it), a literal, a group or optional group with the range inside it (and a
// dispatch table for the bytes that decide it at its first character), a set (a group each of
// whose alternatives is one character item or such a group, matched by one table lookup), or a
// repetition with its count and the range of its term; a repetition of one character item or one
// set runs as one loop. A range of several alternatives may have a skip table, which passes over
// the leading alternatives that refuse the byte by their first item in one lookup. The arrays
// are allocated at the size the picture needs. Each item carries the picture positions the
// match leaves its cursor at (auto-fill starts from there) and whether everything after it up to
// the end of its range is optional.
//
// Work. The match counts its own work in steps (picture_notation::kMaxSteps is the budget). A
// match that takes more than kSwitchSteps runs again remembering the answers of its ranges and
// repetitions at each input position (picture_memo.h), so that pictures whose parts rescan the
// text work out each part once per position.
#pragma once

#include <cstdint>
#include <cstring>

#include <valdemo/export.h>
#include <valdemo/validation/picture_notation.h>

namespace valdemo {

class VALDEMO_API PictureProgram {
  public:
    PictureProgram() = default;
    ~PictureProgram() { release(); }
    PictureProgram(const PictureProgram&) = delete;
    PictureProgram& operator=(const PictureProgram&) = delete;

    // The syntax check, with the picture compiled when it passes: its length, or 0. A picture
    // equal to the one compiled last (the same block or another, also one edited in place) is
    // recognised by one comparison of its bytes with the kept copy.
    int check(const char* picture);

    // What a match leaves behind besides its result.
    struct Cursors {
        short patternPos = 0;
        short inputPos = 0;
    };
    // The whole match of input against picture (TPXPictureValidator::picture). BadPicture also
    // when the program's arrays cannot be allocated (outOfMemory then says so).
    PictureResult run(const char* picture, char* input, bool autoFill, Cursors& out);
    // The last usable picture could not be compiled for want of memory.
    bool outOfMemory() const { return noMemory_; }

  private:
    template <bool Memo>
    class Run;

    // A match that takes more steps than this runs again, remembering what its parts gave, so
    // that pictures whose parts rescan the text work out each part once per input position.
    static constexpr long kSwitchSteps = 1L << 13;

    enum Kind : std::uint8_t {
        kClass,        // map: its class table
        kLiteral,      // map: the literal's table (itself, its other case and a space)
        kGroup,        // body: range inside "{...}"; table: its dispatch table, if any
        kOptional,     // body: range inside "[...]"; table: its dispatch table, if any
        kSet,          // arg: set table ("{...}")
        kOptionalSet,  // arg: set table ("[...]")
        kRepeat,       // body: range of the term, count
        kRepeatItem,   // a repetition of one character item or one set (item), count
    };
    static constexpr std::uint8_t kNoTable = 0xFF;
    struct Op {
        Kind kind = kClass;
        bool restOptional = false;  // only open repetitions and "[...]" follow up to the range end
        bool keeps = false;         // character items: stores every byte it takes unchanged
        std::uint8_t arg = 0;
        // Character items: how many character items follow in a row from this one, itself
        // included, within its alternative (at most 255).
        std::uint8_t run = 0;
        const char* map = nullptr;  // character items: from input byte to stored byte, 0 refused
        short count = 0;            // repetition count; 0 for an open one
        short src = 0;              // picture position of the item
        short stop = 0;             // picture position after it
        short failPos = 0;          // where a refused character leaves the picture cursor
        short termSrc = 0;          // a repetition's term
        short body = -1;            // range index
        short item = -1;            // repetitions: ops_ index of the term's item when it is alone
        std::uint8_t table = kNoTable;  // kGroup, kOptional: their DispatchTable
        // Sets, and groups with a dispatch table: the steps a lookup counts, those of trying
        // every alternative it stands for.
        std::uint8_t weight = 0;
    };
    struct Alt {
        short firstOp = 0;
        short opCount = 0;
        short endSrc = 0;  // the "," or the range end after it
    };
    struct Range {
        short firstAlt = 0;
        short altCount = 0;
        short end = 0;                 // picture position of the range end
        std::uint8_t skip = kNoTable;  // its SkipTable, for a range of several alternatives
    };
    // For a set: for each byte, what the set stores for it, 0 where no item takes it.
    struct SetTable {
        char out[256];
    };
    // For a group that is not a set: for each byte, whether it decides the match within the
    // group's first character (an alternative of one character item takes it, after
    // alternatives refusing it by their first item, or all refuse it), and then what the group
    // stores for it (0 where the group fails or is skipped).
    struct DispatchTable {
        char out[256];
        bool decides[256];
    };
    // For a range of several alternatives: for each byte, how many of its leading alternatives
    // refuse it by their first item, a character item.
    struct SkipTable {
        std::uint8_t count[256];
    };

    static constexpr int kMaxItems = picture_notation::kMaxPictureLength + 1;
    static constexpr int kMaxTables = 8;  // set and dispatch tables together
    static constexpr int kMaxSkips = 16;  // skip tables, given to the first ranges that need one

    [[gnu::noinline]] PictureResult runRemembering(const char* original, std::size_t len,
                                                   char* input, bool autoFill, Cursors& out);
    // The inner results as the match hands them out.
    static PictureResult outward(PictureResult r) {
        if (r == CompleteOpen) return Complete;
        if (r == PartialNoFill) return Partial;
        return r;
    }
    [[gnu::noinline]] PictureResult runWithout(Cursors& out) const;
    bool isCompiled(const char* picture) const;
    int compile(const char* picture);
    int compileRange(int b, int e);
    void compileAlt(int alt, int b, int e);
    Op compileItem(const picture_notation::PictureItem& item, int e);
    void compileCharacter(const picture_notation::PictureItem& item, Op& op);
    void compileRepeat(const picture_notation::PictureItem& item, Op& op);
    void compileGroup(const picture_notation::PictureItem& item, Op& op);
    void compileSet(const picture_notation::PictureItem& item, SetTable& t) const;
    void markRuns(int first, int count);
    static char take(const Op& op, char c) { return op.map[static_cast<unsigned char>(c)]; }
    bool tableFree() const { return setCount_ + dispatchCount_ < kMaxTables; }
    bool buildDispatch(int range, DispatchTable& t) const;
    int setSteps(int b, int e) const;
    int firstItem(int b, int e, char c, char& out) const;
    void buildSkips();

    // The arrays while a picture is compiled; the program then keeps copies of exactly the size
    // the picture needs.
    struct Scratch {
        Op ops[kMaxItems];
        Alt alts[kMaxItems];
        Range ranges[kMaxItems];
        SetTable sets[kMaxTables];
        DispatchTable dispatches[kMaxTables];
        SkipTable skips[kMaxSkips];
    };
    bool keep();
    void release();

    short length_ = 0;  // of the compiled picture; 0 for none
    short opCount_ = 0;
    short altCount_ = 0;
    short rangeCount_ = 0;
    std::uint8_t setCount_ = 0;
    std::uint8_t dispatchCount_ = 0;
    std::uint8_t skipCount_ = 0;
    bool noMemory_ = false;  // the last usable picture could not be kept
    bool repeats_ = false;   // the picture has a repetition
    // The compiled picture, aligned as the heap copy it is compared with is, so that the
    // comparison's library call takes its aligned path.
    alignas(16) char picture_[picture_notation::kMaxPictureLength + 1] = {};
    Op* ops_ = nullptr;
    Alt* alts_ = nullptr;
    Range* ranges_ = nullptr;
    SetTable* sets_ = nullptr;
    DispatchTable* dispatches_ = nullptr;
    SkipTable* skips_ = nullptr;
};

inline int PictureProgram::check(const char* picture) {
    if (picture == nullptr) return 0;
    if (length_ > 0 && isCompiled(picture)) return length_;
    return compile(picture);
}

// picture against picture_, terminators included, reading picture only up to its first difference
// or terminator. The first bytes are compared here (enough for the shortest pictures, where a
// library call would cost more than the comparison), the rest by strncmp.
inline bool PictureProgram::isCompiled(const char* picture) const {
    const int n = length_ + 1;
    int i = 0;
    for (; i < n && i < 4; ++i) {
        if (picture[i] != picture_[i]) return false;
        if (picture_[i] == '\0') return true;
    }
    return i == n || std::strncmp(picture + i, picture_ + i, static_cast<std::size_t>(n - i)) == 0;
}

}  // namespace valdemo
