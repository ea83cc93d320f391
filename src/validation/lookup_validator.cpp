/*
 * Accepts a text when a lookup finds it: isValid passes the question to lookup, which says yes to
 * everything in the base and searches the owned list in the string version. The list also serves
 * the help for typing: describeNextKeys names entries that begin with the text before the typing
 * point, and fittingLength measures how much of a text some entry begins with. Both match prefixes
 * through entryBegins.
 */
#include <valdemo/validation/lookup_validator.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string_view>

#include <valdemo/validation/next_keys.h>

namespace valdemo {

// ---- TLookupValidator ----

Boolean TLookupValidator::isValid(const char* s) {
    return lookup(s);
}

Boolean TLookupValidator::lookup(const char*) {
    return True;
}

TStreamable* TLookupValidator::build() {
    return new (std::nothrow) TLookupValidator(streamableInit);
}

// ---- TStringLookupValidator ----

TStringLookupValidator::TStringLookupValidator(TStringCollection* aStrings)
    : stringList(aStrings) {}

TStringLookupValidator::TStringLookupValidator(StreamableInit s)
    : TLookupValidator(s), stringList(nullptr) {}

TStringLookupValidator::~TStringLookupValidator() {
    setStringList(nullptr);
}

// Takes over aStrings and destroys the list held before. The test for the same pointer comes first
// because destroying that list would leave stringList dangling.
void TStringLookupValidator::setStringList(TStringCollection* aStrings) {
    if (aStrings == stringList) return;
    TObject::destroy(stringList);
    stringList = aStrings;
}

std::string TStringLookupValidator::errorMessage() const {
    return "Input is not in list of valid strings";
}

namespace {

bool sameString(void* item, void* arg) {
    return item != nullptr &&
           std::strcmp(static_cast<const char*>(item), static_cast<const char*>(arg)) == 0;
}

}  // namespace

Boolean TStringLookupValidator::lookup(const char* s) {
    if (stringList == nullptr || s == nullptr) return False;
    return stringList->firstThat(sameString, const_cast<char*>(s)) != nullptr;
}

// strncmp stops at a common end, so the length is tested too: with entry "ab", s "ab" and n 3 the
// comparison gives 0, but strnlen gives 2. A match therefore proves that entry[n] can be read.
bool TStringLookupValidator::entryBegins(const char* entry, const char* s, std::size_t n) const {
    return std::strncmp(entry, s, n) == 0 && strnlen(entry, n) == n;
}

std::string TStringLookupValidator::describeNextKeys(const TEditState& at, const TNextKeys& keys,
                                                     int maxWidth) {
    if (keys.keys.empty()) return describeKeySet(keys, maxWidth);
    const int count = stringList != nullptr ? stringList->getCount() : 0;
    if (count == 0) {
        // A list of no entries: nothing passes, whatever is typed.
        std::string s = "nothing: the list is empty";
        if (static_cast<int>(s.size()) > maxWidth) s = "no entries";
        return s.substr(0, static_cast<std::size_t>(std::max(maxWidth, 0)));
    }
    // A typed character replaces the selection, so entries are compared with the text before its
    // start, or before the cursor when nothing is selected.
    const int point = at.selStart != at.selEnd ? std::min(at.selStart, at.selEnd) : at.cursor;
    const std::size_t n = static_cast<std::size_t>(std::clamp(point, 0, at.length()));
    constexpr std::size_t kShown = 4;
    std::string_view shown[kShown];
    std::size_t completing = 0;
    bool entry = false;
    for (int i = 0; i < count; ++i) {
        const auto* item = static_cast<const char*>(stringList->at(i));
        if (item == nullptr || !entryBegins(item, at.text, n)) continue;
        if (item[n] == '\0') {
            entry = true;
        } else {
            if (completing < kShown) shown[completing] = item;
            ++completing;
        }
    }
    if (completing > 0)
        return describeChoices(std::span(shown, std::min(completing, kShown)), completing,
                               maxWidth);
    // When the text before the point is a whole entry and no longer one continues it, this empty
    // set marked complete takes the place of keys.
    TNextKeys ended;
    ended.complete = entry;
    ended.maxLen = keys.maxLen;
    // Not an entry, nor the beginning of one: the set says what may be typed.
    return describeKeySet(entry ? ended : keys, maxWidth);
}

// Starting each entry at the best length so far skips only shorter results, since entryBegins
// compares from the first character. For "cart" the entry "cat" gives 2 and "car" then gives 3.
int TStringLookupValidator::fittingLength(const char* s) {
    const std::size_t n = s != nullptr ? strnlen(s, kEditBufferSize - 1) : 0;
    const int count = stringList != nullptr ? stringList->getCount() : 0;
    std::size_t best = 0;
    for (int i = 0; i < count && best < n; ++i) {
        const auto* item = static_cast<const char*>(stringList->at(i));
        if (item == nullptr) continue;
        std::size_t k = best;
        // The longest beginning of s this entry begins with, if longer than the best so far.
        while (k < n && entryBegins(item, s, k + 1)) ++k;
        best = k;
    }
    return static_cast<int>(best);
}

void TStringLookupValidator::write(opstream& os) {
    TLookupValidator::write(os);
    os.writeObject(stringList);
}

void* TStringLookupValidator::read(ipstream& is) {
    TLookupValidator::read(is);
    setStringList(is.readOwned<TStringCollection>());
    return this;
}

TStreamable* TStringLookupValidator::build() {
    return new (std::nothrow) TStringLookupValidator(streamableInit);
}

}  // namespace valdemo
