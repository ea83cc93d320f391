// The picture's syntax check, and the state the plain match procedures (picture_match.h) keep
// while they run. The compiled form of a picture is in picture_program.h.
#pragma once

#include <cstring>

#include <valdemo/export.h>
#include <valdemo/validation/picture_notation.h>

namespace valdemo {

// The syntax check: the picture's length when it is usable, otherwise 0. Usable: not null or
// empty, at most 255 characters, not ending in ";" (even an escaped one), brackets nested
// properly ("[" closes with "]" and "{" with "}", never crossing), and every "*" (after its count
// digits) followed by a term, not by the end of the picture, ",", "]", "}" or another "*".
VALDEMO_API int pictureSyntax(const char* picture);

// Walks over a picture that has passed the syntax check, within a range ending at e (at most its
// length). The position after the term at i (a character, an escape pair or a whole group), at
// most e.
VALDEMO_API short pictureWalkTerm(const char* picture, int i, int e);
// Whether the input running out at j leaves only optional parts up to e: open repetitions with
// their terms and optional groups. A counted repetition is stepped over by its "*" only, so the
// walk stops at its count.
VALDEMO_API bool pictureOptionalFrom(const char* picture, int j, int e);

// The state of a running match of the plain procedures.
struct VALDEMO_API PictureScan {
    const char* pattern = nullptr;  // the picture, which has passed the syntax check
    char* input = nullptr;          // the text, rewritten in place
    int inputLen = 0;
    short patternPos = 0;  // picture cursor
    short inputPos = 0;    // input cursor
    long steps = 0;        // item steps taken; the match gives up beyond its budget
};

}  // namespace valdemo
