// Character-set validators: TFilterValidator admits a text made only of allowed characters;
// TRangeValidator also reads the text as a signed 32-bit decimal number between two inclusive
// bounds and, with voTransfer, exchanges that number with the dialog's data record.
#pragma once

#include <cstdint>

#include <valdemo/export.h>
#include <valdemo/validation/validator.h>

namespace valdemo {

class VALDEMO_API TFilterValidator : public TValidator {
  public:
    // validChars: the allowed characters (compared by exact byte; the terminator is not one).
    // The validator keeps its own copy; a null argument or a failed allocation leaves no set.
    explicit TFilterValidator(const char* aValidChars);
    ~TFilterValidator() override;
    TFilterValidator(const TFilterValidator&) = delete;
    TFilterValidator& operator=(const TFilterValidator&) = delete;

    // "Invalid character in input".
    std::string errorMessage() const override;
    // Both answer the set test: every character of s is in validChars. The empty (or null) text
    // passes. Without a set (validChars null, only reachable from a stream record holding the
    // null string) the set is empty: only the empty text passes. s is never changed.
    Boolean isValidInput(char* s, Boolean suppressFill) override;
    Boolean isValid(const char* s) override;

    // Stream form: options (16 bits), then validChars as a stream string (255 for none).
    void write(opstream& os) override;
    void* read(ipstream& is) override;
    const char* streamableName() const override { return "TFilterValidator"; }
    static TStreamable* build();

    char* validChars;  // owned, new[]; may be null

  protected:
    explicit TFilterValidator(StreamableInit);
    // The set test itself (for classes that add checks on top of it).
    Boolean inSet(const char* s) const;
};

class VALDEMO_API TRangeValidator : public TFilterValidator {
  public:
    // validChars becomes "+-0123456789" when aMin is negative, else "+0123456789". The bounds are
    // not compared with each other: with aMin > aMax no number is accepted.
    TRangeValidator(std::int32_t aMin, std::int32_t aMax);

    // "Value not in the range %ld to %ld" with min and max.
    std::string errorMessage() const override;
    // The set test, then a number must be readable (readNumber) and lie in [min, max].
    Boolean isValid(const char* s) override;
    // While a key can go in, "a number from min to max" (or "min to max"); otherwise, or when
    // neither fits maxWidth, the set's phrase.
    std::string describeNextKeys(const TEditState& at, const TNextKeys& keys,
                                 int maxWidth) override;
    // The longest beginning of s that can still become a valid text: every character in the
    // set, and some text that starts so holds a number within the bounds (digits may follow
    // where the digits end the beginning; after a character that ends the number the number is
    // settled, and what follows is ignored). So with bounds 10 and 90, "999" fits for 1
    // character ("9" can become 90) and "5+" for 1 ("5" ends up below 10).
    int fittingLength(const char* s) override;
    // Answers 0 in every mode unless options has voTransfer; then answers 4 in every mode, and
    // vtSetData writes the 32-bit value at buffer into s as "%ld" does (at most 11 characters and
    // a terminator: s must have room for 12 bytes), vtGetData stores the number read from s at
    // buffer (0 when no number can be read, a number beyond 32 bits included: never a clamped
    // value). A null buffer or s is left alone. buffer needs no particular alignment.
    ushort transfer(char* s, void* buffer, ushort mode) override;

    // Stream form: the filter's fields, then min and max (4 bytes each, little-endian). The set
    // is taken from the stream, not derived again from min.
    void write(opstream& os) override;
    void* read(ipstream& is) override;
    const char* streamableName() const override { return "TRangeValidator"; }
    static TStreamable* build();

    // Reads an optional "+" or "-" followed by decimal digits from the start of s; whatever
    // follows the digits is ignored. False (value untouched) when no digit follows the optional
    // sign, when the number lies beyond the 32-bit range (above 2147483647 or below -2147483648:
    // it is no number, so outside every range), or when s is null.
    static bool readNumber(const char* s, std::int32_t& value);

    std::int32_t min;
    std::int32_t max;

  protected:
    explicit TRangeValidator(StreamableInit);
};

}  // namespace valdemo
