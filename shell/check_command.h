// `valdemo check`: the validators on texts from the command line or standard input, for scripts.
//
//   valdemo check [--fill] [--quiet] [--] PICTURE [TEXT...]
//   valdemo check [--quiet] --range MIN MAX [--] [TEXT...]
//   valdemo check [--quiet] [--ignore-case] --list FILE [--] [TEXT...]
//
// Each TEXT, or without any each line of the input (a trailing CR dropped, the last line with or
// without its newline), gives one output line: the result, a tab, the text as the validator left
// it, a newline. Texts are bytes, matched as the dialogs match them. A picture prints Complete,
// Partial, Empty or Mismatch and the text as picture() rewrote it (with --fill, auto-filled); a
// range or a list prints Valid or Invalid (the whole-text check). A text over 255 bytes prints
// TooLong and the text unchanged, in full; one holding a NUL byte, which no field can hold,
// prints Mismatch or Invalid and the text unchanged. Options end at "--" or at the first operand:
// an argument that does not start with "-", is "-" alone or starts with "-" and a digit (so
// "--range -5 5 -3" needs no "--"); any other picture or first text starting with "-" needs it.
//
// The list file holds one string a line (empty lines are skipped, duplicates kept once); with
// --ignore-case the text is first rewritten into the case of the entry it begins, as typing it
// into the field would, and that is the text printed.
//
// Status: 0 when every text is Complete or Valid (also when there is none), 1 otherwise, 2 for a
// usage error, a picture that fails the syntax check (the message gives the column and the
// reason), an unusable list file, and a failure to read or write.
#pragma once

#include <cstdio>

namespace valdemo {

// The three forms above, each line indented to follow a "Usage: " line.
extern const char kCheckSynopsis[];

// For a picture that fails the syntax check, writes "valdemo: picture error at column N: REASON"
// (N counting bytes from 1) and a newline to err and answers true; false, writing nothing, for a
// usable picture.
bool reportPictureError(const char* picture, std::FILE* err);

// args: the arguments after "check". Texts not given as arguments are read from in; results go
// to out, messages to err. Answers the exit status. Needs no terminal.
int runCheckCommand(int argc, char** args, std::FILE* in, std::FILE* out, std::FILE* err);

}  // namespace valdemo
