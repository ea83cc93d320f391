#include "shell/typing_replay.h"

#include <algorithm>
#include <cstring>

#include <valdemo/validation/next_keys.h>

namespace valdemo {

TypingReplay replayTyping(TValidator& validator, std::string_view keys, int maxLen) {
    maxLen = std::clamp(maxLen, 1, kEditBufferSize - 1);
    TypingReplay r;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const auto c = static_cast<unsigned char>(keys[i]);
        // The line's own step at the end of its text; a key that does not go in (refused, typed
        // into a full line, or a control character) leaves the text as it was.
        TEditState line(r.text, maxLen, kEditBufferSize);
        const bool taken =
            c >= kFirstTypedChar && typeCharacter(&validator, line, c) == TypedResult::inserted;
        if (taken) {
            std::memcpy(r.text, line.text, sizeof r.text);
        } else if (r.refused == 0) {
            r.refused = i + 1;
        }
    }
    return r;
}

}  // namespace valdemo
