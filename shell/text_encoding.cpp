#include "shell/text_encoding.h"

#include <langinfo.h>
#include <strings.h>

#include <cstdio>

#include <valdemo/terminal/cp437.h>

namespace valdemo {

namespace {

// The length of the UTF-8 sequence starting at s[i] and its value; 0 when it is malformed
// (a stray continuation byte, an overlong form, a surrogate, a value past U+10FFFF, or cut off).
std::size_t decodeUtf8(std::string_view s, std::size_t i, char32_t& value) {
    const Utf8Lead lead = utf8Lead(static_cast<uchar>(s[i]));
    if (lead.need == 0) return 0;
    const auto need = static_cast<std::size_t>(lead.need);
    value = lead.value;
    uchar lower = lead.lower;
    uchar upper = lead.upper;
    for (std::size_t k = 1; k <= need; ++k) {
        if (i + k >= s.size()) return 0;
        const auto c = static_cast<unsigned char>(s[i + k]);
        if (c < lower || c > upper) return 0;
        lower = 0x80;
        upper = 0xBF;
        value = (value << 6) | (c & 0x3F);
    }
    return need + 1;
}

}  // namespace

bool utf8ToCodePage(std::string_view utf8, std::string& out, EncodingFault& fault) {
    out.clear();
    std::size_t column = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        ++column;
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        char32_t value = 0;
        const std::size_t n = decodeUtf8(utf8, i, value);
        if (n == 0) {
            fault = {column, std::string(1, static_cast<char>(b)), true};
            return false;
        }
        const int byte = unicodeToCp437(value);
        if (byte < 0) {
            fault = {column, std::string(utf8.substr(i, n)), false};
            return false;
        }
        out += static_cast<char>(byte);
        i += n;
    }
    return true;
}

std::string codePageToUtf8(std::string_view cp437) {
    std::string out;
    out.reserve(cp437.size());
    for (char c : cp437) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            out += c;
        } else {
            appendUtf8(out, cp437ToUnicode(b));
        }
    }
    return out;
}

std::string describeEncodingFault(const EncodingFault& fault) {
    if (fault.malformed) {
        char text[48];
        std::snprintf(text, sizeof text, "byte 0x%02x is not UTF-8",
                      fault.bytes.empty() ? 0u : static_cast<unsigned char>(fault.bytes[0]));
        return text;
    }
    return "'" + fault.bytes + "' is not in the code page";
}

bool utf8Locale() {
    // glibc names it "UTF-8"; other spellings ("utf8") are accepted too.
    const char* codeset = nl_langinfo(CODESET);
    return codeset != nullptr &&
           (strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "UTF8") == 0);
}

}  // namespace valdemo
