// Variants of the stock validators that each change one decision:
//   TEmptyPXValidator         a picture under which an empty field also passes the final check;
//   TPXCustMsgValidator       a picture whose failure message is a text of the builder's choice;
//   TICStringLookupValidator  a string list typed in any letter case, rewritten as typed into the
//                             case of the entry it matches.
#pragma once

#include <valdemo/export.h>
#include <valdemo/objects/collection.h>
#include <valdemo/validation/lookup_validator.h>
#include <valdemo/validation/picture_validator.h>

namespace valdemo {

class VALDEMO_API TEmptyPXValidator : public TPXPictureValidator {
  public:
    TEmptyPXValidator(const char* aPic, Boolean autoFill);

    // The picture match of a private copy without auto-fill: true for Complete and for Empty.
    // A null pattern accepts everything; a text longer than 255 characters is refused.
    Boolean isValid(const char* s) override;

    const char* streamableName() const override { return "TEmptyPXValidator"; }
    static TStreamable* build();

  protected:
    explicit TEmptyPXValidator(StreamableInit);
};

class VALDEMO_API TPXCustMsgValidator : public TPXPictureValidator {
  public:
    // The message is copied (null gives none).
    TPXCustMsgValidator(const char* aPic, Boolean autoFill, const char* aMessage);
    ~TPXCustMsgValidator() override;
    TPXCustMsgValidator(const TPXCustMsgValidator&) = delete;
    TPXCustMsgValidator& operator=(const TPXCustMsgValidator&) = delete;

    // errorText, shown literally (a '%' is just a character) and cut to 255 characters, in a box
    // titled "Error" whose only button is "Cancel" (mfError | mfCancelButton). Without a
    // message nothing is shown.
    void error() override;
    // The message given at construction, cut to 255 characters ("" without one).
    std::string errorMessage() const override;

    // Stream form: the picture validator's (options, pattern), then errorText as a stream string
    // (255 for none; a longer message is stored cut to 254 characters).
    void write(opstream& os) override;
    void* read(ipstream& is) override;
    const char* streamableName() const override { return "TPXCustMsgValidator"; }
    static TStreamable* build();

    char* errorText;  // owned, new[]; may be null

  protected:
    explicit TPXCustMsgValidator(StreamableInit);
};

class VALDEMO_API TICStringLookupValidator : public TStringLookupValidator {
  public:
    // Takes the list over (may be null).
    explicit TICStringLookupValidator(TStringCollection* aStrings);

    // Accepts s when it begins an entry of the list: the first entry (in list order) that begins
    // with s exactly leaves s alone; otherwise the first entry that begins with s when ASCII
    // letters are compared without regard to case gives s its letter case. No such entry, no list,
    // or a buffer without a terminator in its 256 bytes: refused. suppressFill is not used.
    Boolean isValidInput(char* s, Boolean suppressFill) override;

    const char* streamableName() const override { return "TICStringLookupValidator"; }
    static TStreamable* build();

  protected:
    explicit TICStringLookupValidator(StreamableInit);

    // Whether entry begins with the n characters at s when ASCII letters are compared without
    // regard to case: the entries that typing can complete the text into.
    bool entryBegins(const char* entry, const char* s, std::size_t n) const override;
};

}  // namespace valdemo
