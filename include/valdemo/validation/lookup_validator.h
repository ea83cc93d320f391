// Lookup validators: the whole text is valid when it is one of a set of known values.
// TLookupValidator is the general form (its lookup accepts everything); TStringLookupValidator
// looks the text up, exactly, in a list of strings it owns. Neither restricts typing.
#pragma once

#include <cstddef>
#include <string>

#include <valdemo/export.h>
#include <valdemo/objects/collection.h>
#include <valdemo/validation/validator.h>

namespace valdemo {

class VALDEMO_API TLookupValidator : public TValidator {
  public:
    TLookupValidator() = default;

    // lookup(s), through the virtual slot.
    Boolean isValid(const char* s) override;
    const char* streamableName() const override { return "TLookupValidator"; }
    static TStreamable* build();

    // Membership test; here every text is a member.
    virtual Boolean lookup(const char* s);

  protected:
    explicit TLookupValidator(StreamableInit s) : TValidator(s) {}
};

class VALDEMO_API TStringLookupValidator : public TLookupValidator {
  public:
    // Takes the list over (may be null); no copy is made.
    explicit TStringLookupValidator(TStringCollection* aStrings);
    // Destroys the list.
    ~TStringLookupValidator() override;
    TStringLookupValidator(const TStringLookupValidator&) = delete;
    TStringLookupValidator& operator=(const TStringLookupValidator&) = delete;

    // "Input is not in list of valid strings".
    std::string errorMessage() const override;
    // True when an item of the list equals s byte for byte (first match in list order). Without
    // a list, or for a null s, nothing is found.
    Boolean lookup(const char* s) override;

    // While a key can go in, the entries that complete the text before the typing point (the
    // cursor, or the start of the selection a key replaces): those that begin with it and are
    // longer, the first few in list order and their count ("one of: Intel386, Intel486"), or
    // "nothing more: the text is complete" when it is an entry that none extends. A full line,
    // or a text no entry begins with, gets the set's phrase; an empty list "nothing: the list is
    // empty".
    std::string describeNextKeys(const TEditState& at, const TNextKeys& keys,
                                 int maxWidth) override;
    // The length of the longest beginning of s that begins an entry (entryBegins).
    int fittingLength(const char* s) override;

    // Stream form: options, then the list as an owned object reference (0 for none).
    void write(opstream& os) override;
    void* read(ipstream& is) override;
    const char* streamableName() const override { return "TStringLookupValidator"; }
    static TStreamable* build();

    // Destroys the list held (shutDown, then delete) and adopts aStrings, which may be null.
    // Handing over the list already held changes nothing.
    void setStringList(TStringCollection* aStrings);

    TStringCollection* stringList;

  protected:
    explicit TStringLookupValidator(StreamableInit s);

    // Whether entry begins with the n characters at s: byte for byte.
    virtual bool entryBegins(const char* entry, const char* s, std::size_t n) const;
};

}  // namespace valdemo
