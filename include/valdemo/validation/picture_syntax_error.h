// Why a picture fails the syntax check, and where: for messages that point at the fault. It is
// the syntax check's own walk, so it finds an error exactly when the check refuses the picture.
#pragma once

#include <valdemo/export.h>

namespace valdemo {

struct VALDEMO_API PictureSyntaxError {
    int position = 0;              // 0-based byte offset of the fault in the picture
    const char* reason = nullptr;  // a static English phrase, no trailing full stop
};

// The first error met reading the picture from left to right: false (error untouched) when the
// picture passes the syntax check. Faults found only at the end (an unclosed bracket) are placed
// at the innermost bracket left open; a picture over 255 characters at offset 255.
VALDEMO_API bool describePictureError(const char* picture, PictureSyntaxError& error);

}  // namespace valdemo
