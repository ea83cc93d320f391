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

int compareFolded(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = fold(static_cast<unsigned char>(a[i]));
        const unsigned char y = fold(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// An entry against a key it may begin with: 0 when it does, else the sign of entry against key.
// Monotone over a list sorted by the same comparison, so the entries that begin with key are the
// ones between two partition points.
int comparePrefix(std::string_view entry, std::string_view key, bool folded) {
    if (entry.size() >= key.size()) entry = entry.substr(0, key.size());
    return folded ? compareFolded(entry, key) : compareBytes(entry, key);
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
    tree_ = std::move(other.tree_);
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
        std::unique_ptr<std::size_t[]> p = regrow(order_, count_, n);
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
    order_[count_++] = arenaUsed_;
    arenaUsed_ += entry.size() + 1;
    return true;
}

bool StringIndex::seal() {
    if (sealed_) return true;
    std::size_t* const first = order_.get();
    std::sort(first, first + count_, [this](std::size_t a, std::size_t b) {
        return compareBytes(entryAt(a), entryAt(b)) < 0;
    });
    count_ = static_cast<std::size_t>(
        std::unique(first, first + count_,
                    [this](std::size_t a, std::size_t b) { return entryAt(a) == entryAt(b); }) -
        first);
    if (mode_ == Mode::ignoreCase && !buildFoldedTree()) return false;
    sealed_ = true;
    return true;
}

bool StringIndex::buildFoldedTree() {
    const std::size_t n = count_;
    if (n == 0) return true;
    tree_.reset(new (std::nothrow) std::size_t[2 * n]);
    if (tree_ == nullptr) return false;
    std::size_t* const leaves = tree_.get() + n;
    for (std::size_t rank = 0; rank < n; ++rank) leaves[rank] = rank;
    std::sort(leaves, leaves + n, [this](std::size_t a, std::size_t b) {
        return compareFolded(ranked(a), ranked(b)) < 0;
    });
    for (std::size_t k = n - 1; k >= 1; --k) tree_[k] = std::min(tree_[2 * k], tree_[2 * k + 1]);
    return true;
}

bool StringIndex::contains(std::string_view text) const {
    if (!sealed_ || text.size() > kMaxEntry) return false;
    const std::size_t* const first = order_.get();
    const std::size_t* const at = std::partition_point(
        first, first + count_,
        [&](std::size_t offset) { return compareBytes(entryAt(offset), text) < 0; });
    return at != first + count_ && entryAt(*at) == text;
}

bool StringIndex::begins(std::string_view text) const {
    if (!sealed_ || text.size() > kMaxEntry) return false;
    const std::size_t* const first = order_.get();
    const std::size_t* const at = std::partition_point(
        first, first + count_,
        [&](std::size_t offset) { return comparePrefix(entryAt(offset), text, false) < 0; });
    return at != first + count_ && comparePrefix(entryAt(*at), text, false) == 0;
}

std::size_t StringIndex::firstFolded(std::string_view key) const {
    const std::size_t n = count_;
    const std::size_t* const leaves = tree_.get() + n;
    // The leaves whose entries begin with key, folded: [lo, hi).
    const std::size_t lo = static_cast<std::size_t>(
        std::partition_point(
            leaves, leaves + n,
            [&](std::size_t rank) { return comparePrefix(ranked(rank), key, true) < 0; }) -
        leaves);
    const std::size_t hi = static_cast<std::size_t>(
        std::partition_point(
            leaves + lo, leaves + n,
            [&](std::size_t rank) { return comparePrefix(ranked(rank), key, true) == 0; }) -
        leaves);
    // The least rank among them, climbing the tree from both ends.
    std::size_t best = n;
    for (std::size_t l = lo + n, r = hi + n; l < r; l /= 2, r /= 2) {
        if (l & 1) best = std::min(best, tree_[l++]);
        if (r & 1) best = std::min(best, tree_[--r]);
    }
    return best;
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
