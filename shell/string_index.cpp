#include "shell/string_index.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace valdemo {

static_assert(StringIndex::kMaxEntry <= 255, "an entry's length is kept in one byte");

namespace {

// The folding of TICStringLookupValidator: ASCII lower-case letters to upper case, nothing else.
inline unsigned char fold(unsigned char c) {
    return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32) : c;
}

// Byte order, as strcmp: unsigned bytes, a proper prefix first.
int compareBytes(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    const int c = n == 0 ? 0 : std::memcmp(a.data(), b.data(), n);
    if (c != 0) return c;
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// The same over the folded bytes.
int compareFolded(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = fold(static_cast<unsigned char>(a[i]));
        const unsigned char y = fold(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

int compare(std::string_view a, std::string_view b, bool folded) {
    return folded ? compareFolded(a, b) : compareBytes(a, b);
}

// The first eight bytes of s (folded or not), big-endian, zeros past its end. Zero sorts below
// every byte, so heads never order two strings against their order: where heads differ they
// decide, and only equal heads need the bytes.
std::uint64_t head(std::string_view s, bool folded) {
    std::uint64_t h = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        const unsigned char c = i < s.size() ? static_cast<unsigned char>(s[i]) : 0;
        h = h << 8 | (folded ? fold(c) : c);
    }
    return h;
}

// The head of the string cut to n bytes.
inline std::uint64_t cut(std::uint64_t h, std::size_t n) {
    return n >= 8 ? h : n == 0 ? 0 : h & ~(~std::uint64_t{0} >> (8 * n));
}

// An entry against a key it may begin with (a search over entries sorted by the same
// comparison): 0 when it does, else the sign of the entry against the key. Monotone over the
// sorted entries, so those that begin with the key lie between two partition points. keyHead is
// head(key, folded); entry() gives the entry's bytes, wanted only when the heads agree.
template <class Entry>
int comparePrefix(std::uint64_t entryHead, Entry entry, std::uint64_t keyHead, std::string_view key,
                  bool folded) {
    const std::uint64_t h = cut(entryHead, key.size());
    if (h != keyHead) return h < keyHead ? -1 : 1;
    return compare(entry().substr(0, key.size()), key, folded);
}

// A buffer of n elements, with the first used ones copied from old; null when memory is short.
template <class T>
std::unique_ptr<T[]> regrow(const std::unique_ptr<T[]>& old, std::size_t used, std::size_t n) {
    std::unique_ptr<T[]> p(new (std::nothrow) T[n]);
    if (p != nullptr && used > 0) std::memcpy(p.get(), old.get(), used * sizeof(T));
    return p;
}

}  // namespace

StringIndex::StringIndex(StringIndex&& other) noexcept {
    *this = std::move(other);
}

StringIndex& StringIndex::operator=(StringIndex&& other) noexcept {
    if (this == &other) return *this;
    mode_ = other.mode_;
    sealed_ = std::exchange(other.sealed_, false);
    arena_ = std::move(other.arena_);
    arenaUsed_ = std::exchange(other.arenaUsed_, 0);
    arenaSize_ = std::exchange(other.arenaSize_, 0);
    order_ = std::move(other.order_);
    count_ = std::exchange(other.count_, 0);
    orderSize_ = std::exchange(other.orderSize_, 0);
    folded_ = std::move(other.folded_);
    inner_ = std::move(other.inner_);
    hashed_ = std::move(other.hashed_);
    hashMask_ = std::exchange(other.hashMask_, 0);
    return *this;
}

std::string_view StringIndex::entryAt(std::size_t offset) const {
    const char* p = arena_.get() + offset;
    return {p + 1, static_cast<unsigned char>(*p)};
}

// Room for one more entry of entryBytes bytes; both buffers double when full.
bool StringIndex::grow(std::size_t entryBytes) {
    if (arenaSize_ - arenaUsed_ < entryBytes + 1) {
        const std::size_t n = std::max<std::size_t>(arenaSize_ * 2, 1 << 16);
        std::unique_ptr<char[]> p = regrow(arena_, arenaUsed_, n);
        if (p == nullptr) return false;
        arena_ = std::move(p);
        arenaSize_ = n;
    }
    if (count_ == orderSize_) {
        const std::size_t n = std::max<std::size_t>(orderSize_ * 2, 1 << 12);
        std::unique_ptr<Slot[]> p = regrow(order_, count_, n);
        if (p == nullptr) return false;
        order_ = std::move(p);
        orderSize_ = n;
    }
    return true;
}

bool StringIndex::add(std::string_view entry) {
    if (sealed_ || entry.size() > kMaxEntry) return false;
    if (!entry.empty() && std::memchr(entry.data(), '\0', entry.size()) != nullptr) return false;
    if (!grow(entry.size())) return false;
    char* p = arena_.get() + arenaUsed_;
    *p = static_cast<char>(entry.size());
    if (!entry.empty()) std::memcpy(p + 1, entry.data(), entry.size());
    order_[count_++] = Slot{head(entry, false), arenaUsed_};
    arenaUsed_ += entry.size() + 1;
    return true;
}

bool StringIndex::seal() {
    if (sealed_) return true;
    Slot* const first = order_.get();
    std::sort(first, first + count_, [this](const Slot& a, const Slot& b) {
        if (a.head != b.head) return a.head < b.head;
        return compareBytes(entryAt(a.index), entryAt(b.index)) < 0;
    });
    const auto same = [this](const Slot& a, const Slot& b) {
        return a.head == b.head && entryAt(a.index) == entryAt(b.index);
    };
    count_ = static_cast<std::size_t>(std::unique(first, first + count_, same) - first);
    if (!buildHash()) return false;
    if (mode_ == Mode::ignoreCase && !buildFoldedTree()) return false;
    sealed_ = true;
    return true;
}

namespace {

// FNV-1a over the bytes: quick, and spread enough for a table at most half full.
std::size_t hashOf(std::string_view s) {
    std::uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ULL;
    return static_cast<std::size_t>(h ^ (h >> 29));
}

}  // namespace

bool StringIndex::buildHash() {
    // More entries than 32-bit ranks name: the binary search answers alone.
    if (count_ >= 0x7FFFFFFFu) return true;
    std::size_t size = 16;
    while (size < 2 * count_) size *= 2;
    hashed_.reset(new (std::nothrow) std::uint32_t[size]());
    if (hashed_ == nullptr) return false;
    hashMask_ = size - 1;
    for (std::size_t rank = 0; rank < count_; ++rank) {
        std::size_t at = hashOf(ranked(rank)) & hashMask_;
        while (hashed_[at] != 0) at = (at + 1) & hashMask_;
        hashed_[at] = static_cast<std::uint32_t>(rank + 1);
    }
    return true;
}

bool StringIndex::buildFoldedTree() {
    const std::size_t n = count_;
    if (n == 0) return true;
    folded_.reset(new (std::nothrow) Slot[n]);
    inner_.reset(new (std::nothrow) std::size_t[n]);
    if (folded_ == nullptr || inner_ == nullptr) {
        folded_.reset();
        inner_.reset();
        return false;
    }
    for (std::size_t rank = 0; rank < n; ++rank)
        folded_[rank] = Slot{head(ranked(rank), true), rank};
    std::sort(folded_.get(), folded_.get() + n, [this](const Slot& a, const Slot& b) {
        if (a.head != b.head) return a.head < b.head;
        return compareFolded(ranked(a.index), ranked(b.index)) < 0;
    });
    const auto node = [&](std::size_t k) { return k >= n ? folded_[k - n].index : inner_[k]; };
    for (std::size_t k = n - 1; k >= 1; --k) inner_[k] = std::min(node(2 * k), node(2 * k + 1));
    return true;
}

bool StringIndex::contains(std::string_view text) const {
    if (!sealed_ || text.size() > kMaxEntry) return false;
    if (hashed_ != nullptr) {
        for (std::size_t at = hashOf(text) & hashMask_; hashed_[at] != 0; at = (at + 1) & hashMask_)
            if (ranked(hashed_[at] - 1) == text) return true;
        return false;
    }
    const std::uint64_t h = head(text, false);
    const Slot* const first = order_.get();
    const Slot* const end = first + count_;
    const Slot* const at = std::partition_point(first, end, [&](const Slot& s) {
        return s.head < h || (s.head == h && compareBytes(entryAt(s.index), text) < 0);
    });
    return at != end && at->head == h && entryAt(at->index) == text;
}

bool StringIndex::begins(std::string_view text) const {
    if (!sealed_ || text.size() > kMaxEntry) return false;
    const std::uint64_t h = head(text, false);
    const Slot* const first = order_.get();
    const Slot* const end = first + count_;
    const auto against = [&](const Slot& s) {
        return comparePrefix(
            s.head, [&] { return entryAt(s.index); }, h, text, false);
    };
    const Slot* const at =
        std::partition_point(first, end, [&](const Slot& s) { return against(s) < 0; });
    return at != end && against(*at) == 0;
}

std::size_t StringIndex::firstFolded(std::string_view key) const {
    const std::size_t n = count_;
    const std::uint64_t h = head(key, true);
    const Slot* const first = folded_.get();
    const auto against = [&](const Slot& s) {
        return comparePrefix(
            s.head, [&] { return ranked(s.index); }, h, key, true);
    };
    // The entries that begin with key, folded, start at from. Mostly they are few: the first
    // ones are looked at in turn, and only a longer run is searched for its end and its least
    // rank taken from the tree.
    const Slot* const end = first + n;
    const Slot* const from =
        std::partition_point(first, end, [&](const Slot& s) { return against(s) < 0; });
    constexpr std::ptrdiff_t kScan = 8;
    std::size_t best = n;
    const Slot* to = from;
    while (to != end && to - from < kScan && against(*to) == 0)
        best = std::min(best, (to++)->index);
    if (to - from < kScan || to == end || against(*to) != 0) return best;
    to = std::partition_point(to, end, [&](const Slot& s) { return against(s) == 0; });
    // The least rank among nodes from to to - 1, climbing the tree from both ends.
    const auto node = [&](std::size_t k) { return k >= n ? folded_[k - n].index : inner_[k]; };
    best = n;
    for (std::size_t l = static_cast<std::size_t>(from - first) + n,
                     r = static_cast<std::size_t>(to - first) + n;
         l < r; l /= 2, r /= 2) {
        if (l & 1) best = std::min(best, node(l++));
        if (r & 1) best = std::min(best, node(--r));
    }
    return best;
}

std::size_t StringIndex::completions(std::string_view prefix,
                                     std::span<std::string_view> out) const {
    if (!sealed_ || prefix.size() > kMaxEntry || count_ == 0) return 0;
    const bool folded = mode_ == Mode::ignoreCase;
    // In the folded order a slot names its entry by rank, in byte order by offset.
    const Slot* const first = folded ? folded_.get() : order_.get();
    const Slot* const end = first + count_;
    const auto entry = [&](const Slot& s) { return folded ? ranked(s.index) : entryAt(s.index); };
    const std::uint64_t h = head(prefix, folded);
    const auto against = [&](const Slot& s) {
        return comparePrefix(
            s.head, [&] { return entry(s); }, h, prefix, folded);
    };
    const Slot* from =
        std::partition_point(first, end, [&](const Slot& s) { return against(s) < 0; });
    const Slot* const to =
        std::partition_point(from, end, [&](const Slot& s) { return against(s) == 0; });
    // Entries as long as the prefix, equal to it, sort first among those that begin with it.
    while (from != to && entry(*from).size() == prefix.size()) ++from;
    const std::size_t count = static_cast<std::size_t>(to - from);
    for (std::size_t i = 0; i < out.size() && i < count; ++i) out[i] = entry(from[i]);
    return count;
}

bool StringIndex::retype(char* text, std::size_t n) const {
    if (!sealed_ || text == nullptr) return false;
    if (begins({text, n})) return true;
    if (mode_ != Mode::ignoreCase || n > kMaxEntry || count_ == 0) return false;
    // The validator takes the first in list order: the least rank.
    const std::size_t rank = firstFolded({text, n});
    if (rank == count_) return false;
    std::memcpy(text, ranked(rank).data(), n);
    return true;
}

}  // namespace valdemo
