// `valdemo check`: the validators on texts from the command line or standard input, for scripts.
//
//   valdemo check [--quiet] [--explain] [--fill] [--] PICTURE [TEXT...]
//   valdemo check [--quiet] [--explain] --range MIN MAX [--] [TEXT...]
//   valdemo check [--quiet] [--explain] [--ignore-case] --list FILE [--] [TEXT...]
//
// Each TEXT, or without any each line of the input (a trailing CR dropped, the last line with or
// without its newline), gives one output line: the result, a tab, the text as the validator left
// it, and where there is one a tab and a note, then a newline. Texts are matched as the dialogs
// match them, in the code page (converted from and back to UTF-8 in a UTF-8 locale; a character
// the code page lacks gives the failing word and a note "N: '<c>' is not in the code page"). A
// picture prints Complete, Partial, Empty or Mismatch and the text as picture() rewrote it; with
// --fill the text is typed key by key as into a dialog's line (typing_replay.h), and a refused
// key gives Mismatch and the note "N: refused". A range or a list prints Valid or Invalid (the
// whole-text check). A text over 255 characters prints TooLong and the text unchanged, in full;
// one holding a NUL byte, which no field can hold, prints Mismatch or Invalid and the text
// unchanged. The options follow command_line.h.
//
// With --explain a text that is not Complete or Valid gets, in the third column, the column where
// it stops fitting and what fits there (next_keys.h): "3: expected digits 0-9" for the first
// character from which no text can become good (fittingLength; for a list the first character
// that no entry continues the text with), the column after the end for a text that is only short
// (Partial, Empty, or a beginning of good texts), and after a refused key with --fill
// "N: refused, expected ...", what the line takes where the key was refused. Columns count
// characters. The notes of texts that cannot be judged stay as they are.
//
// The list file holds one string a line (empty lines are skipped, duplicates kept once); with
// --ignore-case the text is first rewritten into the case of the entry it begins, as typing it
// into the field would, and that is the text printed.
//
// Status: 0 when every text is Complete or Valid (also when there is none), 1 otherwise, 2 for a
// usage error, a picture that fails the syntax check (the message gives the column and the
// reason), an unusable list file, and a failure to read or write. The first failed write ends the
// run: nothing more is read, and the message is "valdemo: check: write error: <reason>".
#pragma once

#include <cstdio>
#include <string>

#include "shell/command_line.h"

namespace valdemo {

// For a picture that fails the syntax check, writes "<prefix>picture error at column N: REASON"
// (N counting bytes from 1) and a newline to err and answers true; false, writing nothing, for a
// usable picture.
bool reportPictureError(const char* picture, const char* prefix, std::FILE* err);

// The code page form of a UTF-8 picture in out. For a character the code page lacks (or a byte
// that is not UTF-8) writes "<prefix>picture error at column N: <why>" (N counting characters
// from 1) and a newline to err and answers false.
bool convertPicture(const char* picture, std::string& out, const char* prefix, std::FILE* err);

// args: the arguments after "check". Texts not given as arguments are read from in; results go
// to out, messages to err. Answers the exit status. Needs no terminal.
// With utf8 the picture, the texts and the list file are UTF-8, converted to the code page on the
// way in and back on the way out; otherwise bytes pass as they are.
int runCheckCommand(int argc, char** args, std::FILE* in, std::FILE* out, std::FILE* err,
                    bool utf8 = false);

}  // namespace valdemo
