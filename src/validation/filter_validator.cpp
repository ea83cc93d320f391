#include <valdemo/validation/filter_validator.h>

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include <valdemo/objects/strutil.h>
#include <valdemo/validation/next_keys.h>

namespace valdemo {

// ---- TFilterValidator ----

TFilterValidator::TFilterValidator(const char* aValidChars) : validChars(newStr(aValidChars)) {}

TFilterValidator::TFilterValidator(StreamableInit s) : TValidator(s), validChars(nullptr) {}

TFilterValidator::~TFilterValidator() {
    delete[] validChars;
}

Boolean TFilterValidator::inSet(const char* s) const {
    if (s == nullptr || *s == '\0') return True;
    if (validChars == nullptr) return False;
    // One pass over the set into a bitmap, one over the text: no per-character search.
    unsigned char member[32] = {};
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(validChars); *p; ++p)
        member[*p >> 3] |= static_cast<unsigned char>(1u << (*p & 7));
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(s); *p; ++p)
        if ((member[*p >> 3] & (1u << (*p & 7))) == 0) return False;
    return True;
}

std::string TFilterValidator::errorMessage() const {
    return "Invalid character in input";
}

Boolean TFilterValidator::isValidInput(char* s, Boolean) {
    return inSet(s);
}

Boolean TFilterValidator::isValid(const char* s) {
    return inSet(s);
}

void TFilterValidator::write(opstream& os) {
    TValidator::write(os);
    os.writeString(validChars);
}

void* TFilterValidator::read(ipstream& is) {
    TValidator::read(is);
    delete[] validChars;
    validChars = is.readString();
    return this;
}

TStreamable* TFilterValidator::build() {
    return new (std::nothrow) TFilterValidator(streamableInit);
}

// ---- TRangeValidator ----

TRangeValidator::TRangeValidator(std::int32_t aMin, std::int32_t aMax)
    : TFilterValidator(nullptr), min(aMin), max(aMax) {
    validChars = newStr(aMin < 0 ? "+-0123456789" : "+0123456789");
}

TRangeValidator::TRangeValidator(StreamableInit s) : TFilterValidator(s), min(0), max(0) {}

bool TRangeValidator::readNumber(const char* s, std::int32_t& value) {
    if (s == nullptr) return false;
    bool negative = false;
    if (*s == '+' || *s == '-') negative = *s++ == '-';
    if (*s < '0' || *s > '9') return false;
    // A magnitude beyond 2^31 (that of INT32_MIN) is no number: clamping it would hand the
    // bounds check, and the record, a value nobody typed.
    constexpr std::int64_t kLimit = std::int64_t{1} << 31;
    std::int64_t magnitude = 0;
    for (; *s >= '0' && *s <= '9'; ++s) {
        magnitude = magnitude * 10 + (*s - '0');
        if (magnitude > kLimit) return false;
    }
    if (!negative && magnitude > INT32_MAX) return false;
    value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
    return true;
}

std::string TRangeValidator::errorMessage() const {
    char text[64];
    std::snprintf(text, sizeof text, "Value not in the range %ld to %ld", static_cast<long>(min),
                  static_cast<long>(max));
    return text;
}

Boolean TRangeValidator::isValid(const char* s) {
    if (!inSet(s)) return False;
    std::int32_t value = 0;
    if (!readNumber(s, value)) return False;
    return value >= min && value <= max;
}

namespace {

// Whether some number whose digits begin with `digits` (more may follow), with the sign given,
// lies within [min, max] and within 32 bits. At least one digit more when there is none yet.
bool extends(std::int64_t digits, bool haveDigit, bool negative, std::int32_t min,
             std::int32_t max) {
    constexpr std::int64_t kLimit = std::int64_t{1} << 31;  // the magnitude of INT32_MIN
    std::int64_t scale = 1;  // 10 to the power of the digits that follow
    for (int more = 0; more <= 10; ++more, scale *= 10) {
        if (more == 0 && !haveDigit) continue;
        if (digits > kLimit / scale) break;  // beyond 32 bits, and more digits only go further
        const std::int64_t lo = digits * scale;
        const std::int64_t hi = std::min(lo + scale - 1, negative ? kLimit : kLimit - 1);
        if (lo > hi) continue;
        const std::int64_t from = negative ? -hi : lo;
        const std::int64_t to = negative ? -lo : hi;
        if (from <= max && to >= min) return true;
    }
    return false;
}

// Whether the n characters at s, all in the set, can still grow into a valid text.
bool couldBecomeValid(const char* s, int n, bool minusInSet, std::int32_t min, std::int32_t max) {
    int i = 0;
    bool negative = false;
    if (n > 0 && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        i = 1;
    }
    std::int64_t digits = 0;
    int j = i;
    for (; j < n && s[j] >= '0' && s[j] <= '9'; ++j) {
        digits = digits * 10 + (s[j] - '0');
        if (digits > (std::int64_t{1} << 31)) return false;  // no number, whatever follows
    }
    if (j < n) {
        // The number is settled by the character after it; none before a character that is
        // not a digit means none at all.
        if (j == i) return false;
        const std::int64_t value = negative ? -digits : digits;
        return value >= INT32_MIN && value <= INT32_MAX && value >= min && value <= max;
    }
    if (n == 0) {
        return extends(0, false, false, min, max) ||
               (minusInSet && extends(0, false, true, min, max));
    }
    return extends(digits, j > i, negative, min, max);
}

}  // namespace

std::string TRangeValidator::describeNextKeys(const TEditState&, const TNextKeys& keys,
                                              int maxWidth) {
    if (!keys.keys.empty()) {
        std::string s = describeNumberRange(std::to_string(min), std::to_string(max), maxWidth);
        if (!s.empty()) return s;
    }
    return describeKeySet(keys, maxWidth);
}

int TRangeValidator::fittingLength(const char* s) {
    const int n = s != nullptr ? static_cast<int>(strnlen(s, kEditBufferSize - 1)) : 0;
    const bool minus = validChars != nullptr && std::strchr(validChars, '-') != nullptr;
    int k = 0;
    for (; k <= n; ++k) {
        if (k > 0) {
            const char c = s[k - 1];
            if (validChars == nullptr || std::strchr(validChars, c) == nullptr) break;
        }
        if (!couldBecomeValid(s, k, minus, min, max)) break;
    }
    return k > 0 ? k - 1 : 0;
}

ushort TRangeValidator::transfer(char* s, void* buffer, ushort mode) {
    if ((options & voTransfer) == 0) return 0;
    if (s != nullptr && buffer != nullptr) {
        if (mode == vtSetData) {
            std::int32_t value;
            std::memcpy(&value, buffer, sizeof value);
            std::snprintf(s, 12, "%ld", static_cast<long>(value));
        } else if (mode == vtGetData) {
            // A text without a number, one beyond 32 bits included, stores 0 (as TNumericValidator
            // does): the record's "nothing", never a bound the text merely passed.
            std::int32_t value = 0;
            readNumber(s, value);
            std::memcpy(buffer, &value, sizeof value);
        }
    }
    return sizeof(std::int32_t);
}

void TRangeValidator::write(opstream& os) {
    TFilterValidator::write(os);
    os << min << max;
}

void* TRangeValidator::read(ipstream& is) {
    TFilterValidator::read(is);
    is >> min >> max;
    return this;
}

TStreamable* TRangeValidator::build() {
    return new (std::nothrow) TRangeValidator(streamableInit);
}

}  // namespace valdemo
