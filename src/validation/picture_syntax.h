// The picture's syntax check. Its error messages (describePictureError, picture_syntax_error.h)
// come from the same walk, so the two agree on every picture.
#pragma once

#include <valdemo/export.h>

namespace valdemo {

// The picture's length when it is usable, otherwise 0. Usable: not null or empty, at most 255
// characters, not ending in ";" (even an escaped one), brackets nested properly ("[" closes with
// "]" and "{" with "}", never crossing), and every "*" (after its count digits) followed by a
// term, not by the end of the picture, ",", "]", "}" or another "*".
VALDEMO_API int pictureSyntax(const char* picture);

}  // namespace valdemo
