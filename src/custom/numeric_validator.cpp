#include <valdemo/custom/numeric_validator.h>

#include <locale.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include <valdemo/objects/strutil.h>
#include <valdemo/validation/next_keys.h>
#include <valdemo/validation/validator.h>

namespace valdemo {

namespace {

// The picture's working buffer, and the longest text plus one.
constexpr int kWorkSize = kEditBufferSize;
constexpr int kMaxText = kEditBufferSize - 1;

inline bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Decimal text of an integer; answers its length. out needs 12 bytes.
int formatLong(long value, char* out) {
    const auto r = std::to_chars(out, out + 11, value);
    *r.ptr = '\0';
    return static_cast<int>(r.ptr - out);
}

// Appends s to the text in buf (size bytes), cutting it at size - 1 characters.
void append(char* buf, std::size_t size, const char* s) {
    const std::size_t have = std::strlen(buf);
    if (have + 1 >= size) return;
    const std::size_t n = std::min(std::strlen(s), size - 1 - have);
    std::memcpy(buf + have, s, n);
    buf[have + n] = '\0';
}

// "Value not in the range <low> to <high>", cut to 255 characters.
std::string rangeMessage(const char* low, const char* high) {
    char text[kWorkSize] = "Value not in the range ";
    append(text, sizeof text, low);
    append(text, sizeof text, " to ");
    append(text, sizeof text, high);
    return text;
}

// Writes text into the line's buffer s unless it is longer than limit, which writes "".
void writeText(char* s, const char* text, int length, int limit) {
    if (length < 0 || length > limit) {
        s[0] = '\0';
        return;
    }
    std::memcpy(s, text, static_cast<std::size_t>(length) + 1);
}

}  // namespace

// ---- TNumericValidator ------------------------------------------------------------------------

TNumericValidator::TNumericValidator(std::int32_t aMin, std::int32_t aMax, NumericType aType,
                                     Boolean autoFill)
    : TPXPictureValidator(nullptr, autoFill), min(aMin), max(aMax), numType(aType) {
    options |= voTransfer;
    pattern = newStr((min < 0 || max < 0) ? "[+,-]*#" : "*#");
    status = pattern != nullptr ? vsOk : vsSyntax;
}

TNumericValidator::TNumericValidator(StreamableInit s)
    : TPXPictureValidator(s), min(0), max(0), numType(ntShort) {}

bool TNumericValidator::readLong(const char* s, std::int32_t& value) {
    if (s == nullptr) return false;
    while (isBlank(*s)) ++s;
    bool negative = false;
    if (*s == '+' || *s == '-') negative = *s++ == '-';
    if (*s < '0' || *s > '9') return false;
    // Magnitude up to 2^31 (the magnitude of the lowest value); beyond it there is no number.
    constexpr std::int64_t kLimit = std::int64_t{1} << 31;
    std::int64_t v = 0;
    for (; *s >= '0' && *s <= '9'; ++s) {
        v = v * 10 + (*s - '0');
        if (v > kLimit) return false;
    }
    if (negative) v = -v;
    if (v > INT32_MAX) return false;
    value = static_cast<std::int32_t>(v);
    return true;
}

std::string TNumericValidator::describeNextKeys(const TEditState&, const TNextKeys& keys,
                                                int maxWidth) {
    if (!keys.keys.empty()) {
        std::string s = describeNumberRange(std::to_string(min), std::to_string(max), maxWidth);
        if (!s.empty()) return s;
    }
    return describeKeySet(keys, maxWidth);
}

std::string TNumericValidator::errorMessage() const {
    char a[12];
    char b[12];
    formatLong(min, a);
    formatLong(max, b);
    return rangeMessage(a, b);
}

Boolean TNumericValidator::isValid(const char* s) {
    std::int32_t value;
    if (!readLong(s, value)) return False;
    if (value < min || value > max) return False;
    return TPXPictureValidator::isValid(s);
}

ushort TNumericValidator::dataWidth() const {
    if ((options & voTransfer) == 0) return 0;
    switch (numType) {
        case ntShort:
        case ntUShort:
        case ntInt:
        case ntUInt:
            return 2;
        case ntLong:
            return 4;
    }
    return 0;
}

ushort TNumericValidator::transfer(char* s, void* buffer, ushort mode) {
    const ushort size = dataWidth();
    if (size == 0 || mode == vtDataSize || s == nullptr || buffer == nullptr) return size;
    const bool isSigned = numType == ntShort || numType == ntInt;
    if (mode == vtGetData) {
        std::int32_t value = 0;
        if (!readLong(s, value)) value = 0;
        if (size == 4) {
            std::memcpy(buffer, &value, 4);
        } else if (isSigned) {
            const auto v =
                static_cast<std::int16_t>(std::clamp<std::int32_t>(value, -32768, 32767));
            std::memcpy(buffer, &v, 2);
        } else {
            const auto v = static_cast<std::uint16_t>(std::clamp<std::int32_t>(value, 0, 65535));
            std::memcpy(buffer, &v, 2);
        }
        return size;
    }
    long value;
    if (size == 4) {
        std::int32_t v;
        std::memcpy(&v, buffer, 4);
        value = v;
    } else if (isSigned) {
        std::int16_t v;
        std::memcpy(&v, buffer, 2);
        value = v;
    } else {
        std::uint16_t v;
        std::memcpy(&v, buffer, 2);
        value = v;
    }
    char text[12];
    char bound[12];
    const int length = formatLong(value, text);
    const int limit = std::max(formatLong(min, bound), formatLong(max, bound));
    writeText(s, text, length, limit);
    return size;
}

void TNumericValidator::write(opstream& os) {
    TPXPictureValidator::write(os);
    os << min << max << static_cast<ushort>(numType);
}

void* TNumericValidator::read(ipstream& is) {
    TPXPictureValidator::read(is);
    is >> min >> max;
    numType = static_cast<NumericType>(is.readWord());
    return this;
}

TStreamable* TNumericValidator::build() {
    return new (std::nothrow) TNumericValidator(streamableInit);
}

// ---- TDoubleValidator -------------------------------------------------------------------------

TDoubleValidator::TDoubleValidator(double aMin, double aMax, short aDecimals, Boolean autoFill)
    : TPXPictureValidator(nullptr, autoFill),
      min(aMin),
      max(aMax),
      decimals(std::clamp<short>(aDecimals, 0, kMaxDecimals)) {
    options |= voTransfer;
    char pic[kWorkSize] = "";
    if (min < 0 || max < 0) append(pic, sizeof pic, "[+,-]");
    append(pic, sizeof pic, "*#");
    if (decimals > 0) {
        append(pic, sizeof pic, "[.[#]");
        for (int i = 1; i < decimals; ++i) append(pic, sizeof pic, "[#]");
        append(pic, sizeof pic, "]");
    }
    pattern = newStr(pic);
    status = pattern != nullptr ? vsOk : vsSyntax;
}

TDoubleValidator::TDoubleValidator(StreamableInit s)
    : TPXPictureValidator(s), min(0), max(0), decimals(0) {}

bool TDoubleValidator::readDouble(const char* s, double& value) {
    if (s == nullptr) return false;
    while (isBlank(*s)) ++s;
    bool negative = false;
    if (*s == '+' || *s == '-') negative = *s++ == '-';
    if (*s == '+' || *s == '-') return false;  // from_chars would take a second '-'
    double v = 0;
    const auto r = std::from_chars(s, s + std::strlen(s), v, std::chars_format::general);
    if (r.ec != std::errc()) return false;
    value = negative ? -v : v;
    return true;
}

int TDoubleValidator::formatDouble(double value, int decimals, char* out, int size) {
    if (size <= 0) return -1;
    // printf in the "C" locale gives the text to_chars gives (both convert exactly and round to
    // nearest, ties to even), whatever LC_NUMERIC says; to_chars for double would add about
    // 100 kB of tables to the program file, most of which ends up resident. glibc hands out the
    // "C" locale object without allocating it.
    const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    int n = -1;
    if (c != static_cast<locale_t>(0)) {
        const locale_t before = uselocale(c);
        n = std::snprintf(out, static_cast<std::size_t>(size), "%.*f",
                          std::clamp(decimals, 0, static_cast<int>(kMaxDecimals)), value);
        uselocale(before);
        freelocale(c);
    }
    if (n < 0 || n >= size) {
        out[0] = '\0';
        return -1;
    }
    return n;
}

std::string TDoubleValidator::describeNextKeys(const TEditState&, const TNextKeys& keys,
                                               int maxWidth) {
    if (!keys.keys.empty()) {
        // Bounds too long for a phrase (300 characters for 1e308) fit no form.
        char a[512];
        char b[512];
        formatDouble(min, decimals, a, sizeof a);
        formatDouble(max, decimals, b, sizeof b);
        std::string s = describeNumberRange(a, b, maxWidth);
        if (!s.empty()) return s;
    }
    return describeKeySet(keys, maxWidth);
}

std::string TDoubleValidator::errorMessage() const {
    // A bound of 1e308 takes more than 300 characters: each is formatted in full, the message
    // is cut to 255.
    char a[512];
    char b[512];
    formatDouble(min, decimals, a, sizeof a);
    formatDouble(max, decimals, b, sizeof b);
    return rangeMessage(a, b);
}

Boolean TDoubleValidator::isValid(const char* s) {
    double value;
    if (!readDouble(s, value)) return False;
    if (min > value) return False;
    if (value > max) return False;
    if (std::isnan(value)) return False;
    return TPXPictureValidator::isValid(s);
}

ushort TDoubleValidator::transfer(char* s, void* buffer, ushort mode) {
    if ((options & voTransfer) == 0) return 0;
    if (s == nullptr || buffer == nullptr) return sizeof(double);
    if (mode == vtGetData) {
        double value = 0;
        if (!readDouble(s, value)) value = 0;
        std::memcpy(buffer, &value, sizeof value);
    } else if (mode == vtSetData) {
        double value;
        std::memcpy(&value, buffer, sizeof value);
        value += 0.0;  // a negative zero becomes +0.0
        // The longest text of a value in [min, max] is that of a bound, since the text's length
        // grows with the magnitude; an unbounded side allows any length up to kMaxText.
        int limit = kMaxText;
        if (std::isfinite(min) && std::isfinite(max)) {
            char bound[kWorkSize];
            const int a = formatDouble(min + 0.0, decimals, bound, sizeof bound);
            const int b = formatDouble(max + 0.0, decimals, bound, sizeof bound);
            if (a >= 0 && b >= 0) limit = std::max(a, b);
        }
        char text[kWorkSize];
        writeText(s, text, formatDouble(value, decimals, text, sizeof text), limit);
    }
    return sizeof(double);
}

void TDoubleValidator::write(opstream& os) {
    TPXPictureValidator::write(os);
    os << min << max << decimals;
}

void* TDoubleValidator::read(ipstream& is) {
    TPXPictureValidator::read(is);
    is >> min >> max >> decimals;
    decimals = std::clamp<short>(decimals, 0, kMaxDecimals);
    return this;
}

TStreamable* TDoubleValidator::build() {
    return new (std::nothrow) TDoubleValidator(streamableInit);
}

}  // namespace valdemo
