// A text replayed as typing: each character typed at the end of an input line in turn, through
// the typing step the dialogs' input lines apply (typeCharacter, next_keys.h), with their edit
// checks and auto-fill. What `check --fill` judges, so that the command line agrees with typing
// the same keys into a field.
#pragma once

#include <cstddef>
#include <string_view>

#include <valdemo/validation/validator.h>

namespace valdemo {

struct TypingReplay {
    // What the line holds after the last key (0-terminated, at most maxLen characters).
    char text[kEditBufferSize] = {};
    // The 1-based position in the keys of the first key the line refused (a character the
    // validator refuses, a control character, or one typed into a full line); 0 when every key
    // was taken. As in the line, a refused key changes nothing and typing goes on.
    std::size_t refused = 0;
};

// Types keys into an empty line of maxLen characters (clamped to 1..kEditBufferSize - 1) guarded
// by validator: for each key, the edit check without auto-fill on the text as it stands, the key
// appended, then the edit check with auto-fill; a refusal of either leaves the text as it was.
VALDEMO_API TypingReplay replayTyping(TValidator& validator, std::string_view keys, int maxLen);

}  // namespace valdemo
