#include "shell/typing_replay.h"

#include <algorithm>
#include <cstring>

namespace valdemo {

namespace {

// The input line's edit check: the validator sees a copy of the text in an edit buffer and may
// rewrite it; an accepted text is cut to maxLen. False leaves text unchanged.
bool editCheck(TValidator& v, char* text, int maxLen, bool suppressFill) {
    char buf[kEditBufferSize] = {};
    std::memcpy(buf, text, std::strlen(text));
    if (!v.isValidInput(buf, suppressFill ? True : False)) return false;
    buf[kEditBufferSize - 1] = '\0';
    const std::size_t n = std::min(std::strlen(buf), static_cast<std::size_t>(maxLen));
    std::memcpy(text, buf, n);
    text[n] = '\0';
    return true;
}

}  // namespace

TypingReplay replayTyping(TValidator& validator, std::string_view keys, int maxLen) {
    maxLen = std::clamp(maxLen, 1, kEditBufferSize - 1);
    TypingReplay r;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const auto c = static_cast<unsigned char>(keys[i]);
        char before[kEditBufferSize];
        std::memcpy(before, r.text, sizeof before);
        bool taken = c >= 0x20 && editCheck(validator, r.text, maxLen, true);
        if (taken) {
            const std::size_t len = std::strlen(r.text);
            taken = len < static_cast<std::size_t>(maxLen);
            if (taken) {
                r.text[len] = static_cast<char>(c);
                r.text[len + 1] = '\0';
                taken = editCheck(validator, r.text, maxLen, false);
            }
        }
        if (!taken) {
            std::memcpy(r.text, before, sizeof before);
            if (r.refused == 0) r.refused = i + 1;
        }
    }
    return r;
}

}  // namespace valdemo
