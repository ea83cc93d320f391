// What a formatted numeric line takes as its next typed key. The line edits only the end of its
// text through its own key table (digits, the point, the signs), so the answer depends on its
// text, maxLen and decimals alone, not on the cursor or a validator; a key the table has no
// effect for (a letter, a second point, a digit that would make the number too long) is not
// taken. TInputLine's validator-based answer does not apply to such a line: it never hands a
// typed key to its validator.
#pragma once

#include <string>

#include <valdemo/custom/formatted_numeric.h>
#include <valdemo/export.h>
#include <valdemo/validation/next_keys.h>

namespace valdemo {

// Each character from 0x20 to 0xFF sent, as the key a keyboard gives for it, to a copy of the
// line (a scratch line of the same width, maxLen and decimals holding the same text, selected):
// taken when it changes the text the line shows. full: no digit goes in although the text has no
// point, so the display text has no room left. The stored character of a key is the key itself.
VALDEMO_API TNextKeys formattedNumericKeys(const TFormattedNumeric& line);

// The phrase for them: "the line is full (N characters)" when full, otherwise the set's ("a digit
// or one of + - ."). At most maxWidth characters.
VALDEMO_API std::string describeFormattedNumericKeys(const TNextKeys& keys, int maxWidth);

}  // namespace valdemo
