// A list of strings for the checker's --list mode, of any length memory allows, that answers as
// the lookup validators do over the same list without going through it entry by entry:
//   contains(text)   TStringLookupValidator::isValid (TICStringLookupValidator's too): an entry
//                    equals text, byte for byte;
//   begins(text)     an entry begins with text, byte for byte (an entry equal to it counts);
//   retype(text, n)  TICStringLookupValidator::isValidInput: the text as typed into the field,
//                    which may take the letter case of an entry;
//   completions      the entries that complete a text, for what the list still takes.
// So the checker's answer for a text is contains(text) without --ignore-case, and retype, then
// contains, with it; the text it prints is the retyped one:
//   StringIndex index(ignoreCase ? StringIndex::Mode::ignoreCase : StringIndex::Mode::exact);
//   index.add(line) for each line (false once its length and NUL bytes are checked: no memory);
//   index.seal();
//   per text: if (ignoreCase) index.retype(text, n); passed = index.contains({text, n});
//
// Use: add() every entry, then seal() once; after that the index answers and takes no more
// entries. Before seal() every lookup answers false. Duplicates are kept once and change no
// answer. An entry is 0 to kMaxEntry bytes without a NUL byte (an empty entry is allowed; the
// checker's loader skips empty lines before it gets here).
//
// Cost: contains() is one hash probe (expected O(1), one entry compared for most texts); begins()
// and retype() are O(log n) comparisons for n entries, each of at most kMaxEntry bytes and most
// of them of two numbers holding the first eight bytes. Memory: every entry's bytes and a length
// byte in one arena, a sorted array of 16 bytes an entry (those eight bytes and the entry's
// offset), a hash table of 4 bytes a slot (two to four slots an entry) and, in the
// case-insensitive mode, 24 bytes more an entry (the folded order and a minimum tree over it); no
// allocation per entry. seal() sorts, O(n log n) comparisons.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "shell/check_io.h"

namespace valdemo {

class StringIndex {
  public:
    // exact answers contains and begins; ignoreCase also prepares retype's case-insensitive step,
    // which without it never rewrites.
    enum class Mode { exact, ignoreCase };

    static constexpr std::size_t kMaxEntry = check_io::kMaxText;

    explicit StringIndex(Mode mode = Mode::exact) : mode_(mode) {}
    StringIndex(const StringIndex&) = delete;
    StringIndex& operator=(const StringIndex&) = delete;
    // A moved-from index is empty and unsealed.
    StringIndex(StringIndex&& other) noexcept;
    StringIndex& operator=(StringIndex&& other) noexcept;

    // Copies entry in. false, keeping nothing, when it is longer than kMaxEntry, holds a NUL
    // byte, the index is sealed, or memory is short.
    bool add(std::string_view entry);
    // Sorts the entries and drops duplicates, readying the lookups; false when memory is short
    // (the index then stays unsealed, answering nothing). A second call answers true.
    bool seal();

    Mode mode() const { return mode_; }
    bool sealed() const { return sealed_; }
    // The distinct entries once sealed; before, every entry added.
    std::size_t size() const { return count_; }

    // An entry equals text byte for byte.
    bool contains(std::string_view text) const;
    // Some entry begins with text byte for byte: its first text.size() bytes are text. The
    // empty text begins every entry, so it answers whether the index holds any.
    bool begins(std::string_view text) const;
    // What TICStringLookupValidator::isValidInput does to the n bytes at text, for a list in the
    // order of strcmp (a TStringCollection): when an entry begins with them (begins), they stay
    // and the answer is true. Otherwise, in the ignoreCase mode, the first entry in that order
    // whose first n bytes equal them with ASCII letters folded ('a'-'z' as 'A'-'Z'; no other
    // byte folds) lends them its first n bytes, and the answer is true. Otherwise false, text
    // unchanged. Only the case of letters can change; text needs no terminator.
    bool retype(char* text, std::size_t n) const;
    // The entries that complete prefix: those longer than it that begin with it (in the
    // ignoreCase mode with ASCII letters folded). Answers their count and puts the first
    // out.size() of them in out, in byte order (in the order of the folded bytes in the
    // ignoreCase mode). O(log n) comparisons; none before seal().
    std::size_t completions(std::string_view prefix, std::span<std::string_view> out) const;

  private:
    // An entry's first eight bytes as a number (see head() in the source) and where it is: its
    // offset in the arena (order_) or its rank (folded_).
    struct Slot {
        std::uint64_t head;
        std::size_t index;
    };

    std::string_view entryAt(std::size_t offset) const;
    // The entry of the rank-th place in byte order.
    std::string_view ranked(std::size_t rank) const { return entryAt(order_[rank].index); }
    bool grow(std::size_t entryBytes);
    bool buildFoldedTree();
    bool buildHash();
    // The least rank of the entries whose first key.size() bytes fold as key does; count_ when
    // there is none.
    std::size_t firstFolded(std::string_view key) const;

    Mode mode_;
    bool sealed_ = false;
    std::unique_ptr<char[]> arena_;  // per entry: a length byte, then the bytes
    std::size_t arenaUsed_ = 0;
    std::size_t arenaSize_ = 0;
    // The entries as added, then (sealed) in byte order, one per distinct entry.
    std::unique_ptr<Slot[]> order_;
    std::size_t count_ = 0;
    std::size_t orderSize_ = 0;
    // ignoreCase: the entries' ranks in the order of their folded bytes, with folded heads, and
    // over them a minimum tree: inner node k (1 to count_ - 1) holds the least rank of nodes 2k
    // and 2k + 1, node count_ + i is folded_[i].
    // Exact lookups: an open-addressed table of the ranks plus one (0: free), a power of two at
    // least twice the entries, so that contains() reads one entry for most texts.
    std::unique_ptr<std::uint32_t[]> hashed_;
    std::size_t hashMask_ = 0;
    std::unique_ptr<Slot[]> folded_;
    std::unique_ptr<std::size_t[]> inner_;
};

}  // namespace valdemo
