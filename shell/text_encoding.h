// The command line's texts against the engine's code page. Arguments, standard input and list
// files come in the locale's encoding, the engine and its pictures work in code page 437, so in a
// UTF-8 locale `check` and `try` convert on the way in and back on the way out; elsewhere bytes
// pass as they are. ASCII is the same in both and passes unchanged, control characters included.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <valdemo/export.h>

namespace valdemo {

// Where a UTF-8 text holds something the code page cannot: the 1-based character column and the
// character's own bytes (one byte for a malformed sequence, which is no character at all).
struct EncodingFault {
    std::size_t column = 0;
    std::string bytes;
    bool malformed = false;
};

// The code page 437 form of a UTF-8 text. False at the first character the code page lacks or the
// first malformed byte, which fault describes; out then holds the characters before it.
VALDEMO_API bool utf8ToCodePage(std::string_view utf8, std::string& out, EncodingFault& fault);

// The UTF-8 form of a code page 437 text: ASCII bytes as they are, the others as the characters
// the screen shows for them.
VALDEMO_API std::string codePageToUtf8(std::string_view cp437);

// "'€' is not in the code page" or "byte 0xff is not UTF-8": the fault in words, for messages.
VALDEMO_API std::string describeEncodingFault(const EncodingFault& fault);

// Whether the process's LC_CTYPE (as set by setlocale) encodes in UTF-8.
VALDEMO_API bool utf8Locale();

}  // namespace valdemo
