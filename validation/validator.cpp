/*
 * Gives the base validator permissive defaults: typed input and finished strings pass, error does
 * nothing and transfer returns 0. The validate method ties two of these together, asking isValid
 * first and calling error on a refusal. For streaming, build makes an object with default state
 * and read then fills in its options. The static records at the end pair class names with build
 * functions for the stream.
 */
#include "validation/validator.h"

#include <new>

#include "validation/filter_validator.h"
#include "validation/lookup_validator.h"
#include "validation/picture_validator.h"

TValidator::TValidator() : status(vsOk), options(0) {}

TValidator::TValidator(StreamableInit) : status(vsOk), options(0) {}

void TValidator::error() {}

Boolean TValidator::isValidInput(char*, Boolean) {
    return True;
}

Boolean TValidator::isValid(const char*) {
    return True;
}

ushort TValidator::transfer(char*, void*, ushort) {
    return 0;
}

// Calls error at most once, only after isValid has refused s; the result is False whatever error
// does.
Boolean TValidator::validate(const char* s) {
    if (isValid(s)) return True;
    error();
    return False;
}

void TValidator::write(opstream& os) {
    os.writeWord(options);
}

// Must consume exactly the one word that write emits, or later reads lose their place. Status
// isn't stored, so it restarts at vsOk.
void* TValidator::read(ipstream& is) {
    options = is.readWord();
    status = vsOk;
    return this;
}

// The nothrow form returns null when memory runs out instead of throwing.
TStreamable* TValidator::build() {
    return new (std::nothrow) TValidator(streamableInit);
}

// Stream registration of the stock validators, all in this one translation unit: every program
// that uses validators links it, so the records are always kept.
static TStreamableClass registerTValidator("TValidator", TValidator::build,
                                           streamableDelta<TValidator>());
static TStreamableClass registerTFilterValidator("TFilterValidator", TFilterValidator::build,
                                                 streamableDelta<TFilterValidator>());
static TStreamableClass registerTRangeValidator("TRangeValidator", TRangeValidator::build,
                                                streamableDelta<TRangeValidator>());
static TStreamableClass registerTPXPictureValidator("TPXPictureValidator",
                                                    TPXPictureValidator::build,
                                                    streamableDelta<TPXPictureValidator>());
static TStreamableClass registerTLookupValidator("TLookupValidator", TLookupValidator::build,
                                                 streamableDelta<TLookupValidator>());
static TStreamableClass registerTStringLookupValidator("TStringLookupValidator",
                                                       TStringLookupValidator::build,
                                                       streamableDelta<TStringLookupValidator>());
