/*
 * Variants of the picture and lookup validators: one also accepts text the picture rates as empty,
 * one reports a message of its own, and one matches list entries without regard to case and
 * rewrites the typed text to the entry's spelling. For streaming, build makes a bare object and
 * read then fills it in. The message variant extends read and write with its text, which it owns.
 */
#include <valdemo/custom/picture_variants.h>

#include <cstring>
#include <new>

#include <valdemo/objects/strutil.h>
#include <valdemo/validation/validator.h>

namespace valdemo {

namespace {

constexpr std::size_t kTextSize = kEditBufferSize;  // a line's text and its terminator

// ASCII letters only, whatever the locale: 'a' (97) becomes 'A' (65), while accented bytes must
// match exactly.
inline char upCase(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

}  // namespace

// ---- TEmptyPXValidator ------------------------------------------------------------------------

TEmptyPXValidator::TEmptyPXValidator(const char* aPic, Boolean autoFill)
    : TPXPictureValidator(aPic, autoFill) {}

TEmptyPXValidator::TEmptyPXValidator(StreamableInit s) : TPXPictureValidator(s) {}

Boolean TEmptyPXValidator::isValid(const char* s) {
    // Without a pattern every text passes, even a null one.
    if (pattern == nullptr) return True;
    char copy[kTextSize] = "";
    if (s != nullptr) {
        // A text that fills the whole buffer leaves no room for its terminator and is refused, not
        // cut.
        const std::size_t n = strnlen(s, kTextSize);
        if (n == kTextSize) return False;
        std::memcpy(copy, s, n + 1);
    }
    // The picture runs on the copy, so the caller's text stays unchanged.
    const PictureResult r = picture(copy, False);
    return r == Complete || r == Empty;
}

TStreamable* TEmptyPXValidator::build() {
    return new (std::nothrow) TEmptyPXValidator(streamableInit);
}

// ---- TPXCustMsgValidator ----------------------------------------------------------------------

TPXCustMsgValidator::TPXCustMsgValidator(const char* aPic, Boolean autoFill, const char* aMessage)
    : TPXPictureValidator(aPic, autoFill), errorText(newStr(aMessage)) {}

// The null matters: read and the destructor both delete errorText.
TPXCustMsgValidator::TPXCustMsgValidator(StreamableInit s)
    : TPXPictureValidator(s), errorText(nullptr) {}

TPXCustMsgValidator::~TPXCustMsgValidator() {
    delete[] errorText;
}

void TPXCustMsgValidator::error() {
    if (errorText == nullptr) return;
    reportError(errorMessage().c_str(), ErrorButton::cancel);
}

std::string TPXCustMsgValidator::errorMessage() const {
    if (errorText == nullptr) return std::string();
    return std::string(errorText, strnlen(errorText, kMaxErrorLength));
}

void TPXCustMsgValidator::write(opstream& os) {
    TPXPictureValidator::write(os);
    // The base part goes first; read must take the fields in the same order.
    os.writeString(errorText);
}

void* TPXCustMsgValidator::read(ipstream& is) {
    TPXPictureValidator::read(is);
    delete[] errorText;
    errorText = is.readString();
    return this;
}

TStreamable* TPXCustMsgValidator::build() {
    return new (std::nothrow) TPXCustMsgValidator(streamableInit);
}

// ---- TICStringLookupValidator -----------------------------------------------------------------

TICStringLookupValidator::TICStringLookupValidator(TStringCollection* aStrings)
    : TStringLookupValidator(aStrings) {}

TICStringLookupValidator::TICStringLookupValidator(StreamableInit s) : TStringLookupValidator(s) {}

namespace {

struct Prefix {
    const char* text;
    std::size_t length;
};

bool beginsExactly(void* item, void* arg) {
    const auto* p = static_cast<const Prefix*>(arg);
    const auto* entry = static_cast<const char*>(item);
    // The length test comes first, so memcmp stays inside the entry. A zero length matches any
    // non-null entry.
    return entry != nullptr && strnlen(entry, p->length) == p->length &&
           std::memcmp(entry, p->text, p->length) == 0;
}

bool beginsIgnoringCase(void* item, void* arg) {
    const auto* p = static_cast<const Prefix*>(arg);
    const auto* entry = static_cast<const char*>(item);
    if (entry == nullptr || strnlen(entry, p->length) != p->length) return false;
    for (std::size_t i = 0; i < p->length; ++i)
        if (upCase(entry[i]) != upCase(p->text[i])) return false;
    return true;
}

}  // namespace

Boolean TICStringLookupValidator::isValidInput(char* s, Boolean) {
    if (s == nullptr || stringList == nullptr) return False;
    const std::size_t n = strnlen(s, kTextSize);
    if (n == kTextSize) return False;
    Prefix p{s, n};
    // An exact match wins over an earlier entry differing in case: with "ABC" and "abd" listed,
    // "ab" stays "ab" instead of becoming "AB".
    if (stringList->firstThat(&beginsExactly, &p) != nullptr) return True;
    const auto* entry = static_cast<const char*>(stringList->firstThat(&beginsIgnoringCase, &p));
    if (entry == nullptr) return False;
    // Just the n typed characters are replaced, so the length and terminator stay and nothing is
    // filled in.
    std::memcpy(s, entry, n);
    return True;
}

bool TICStringLookupValidator::entryBegins(const char* entry, const char* s, std::size_t n) const {
    Prefix p{s, n};
    // The cast only fits the callback's signature; the entry is not written to.
    return beginsIgnoringCase(const_cast<char*>(entry), &p);
}

TStreamable* TICStringLookupValidator::build() {
    return new (std::nothrow) TICStringLookupValidator(streamableInit);
}

}  // namespace valdemo
