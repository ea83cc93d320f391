// Picture validators for numbers. Each builds its own picture from its bounds (and decimals), so
// typing is filtered by the picture match; the whole text must also hold a number within the
// bounds, and the value travels to and from the dialog's data record as a number (voTransfer).
//
// Numbers are written and read in the forms "%d", "%u", "%ld", "%lf" and "%.*lf" of the C
// locale, whatever locale the program runs in: the decimal point is always '.', never a comma,
// and no digit grouping is read or written.
//
// Reading ("%ld" and "%lf" as scanf reads them): leading blanks (space, \t \n \v \f \r) are
// skipped, one optional '+' or '-' follows, then the number; whatever follows the number is not
// looked at. Differences from scanf, chosen so that the text never stands for a value it does not
// hold:
//   - an integer beyond the 32-bit range is no number (scanf would saturate or wrap);
//   - a floating-point text whose value lies beyond the range of double (overflow to infinity or
//     underflow to zero) is no number; "inf", "infinity" and "nan" are read, hexadecimal forms
//     are not (the pictures admit neither).
//
// Writing for vtSetData: the text is never longer than the longest text of a value within
// [min, max] (the capacity the line must be built with; for reversed bounds the longer of the
// two bounds' texts), and never longer than 255 characters. A value whose text would be longer,
// necessarily one outside the bounds, is written as the empty text, so the line's buffer cannot
// overflow and no cut-off number is shown; closing the dialog then reports the range.
#pragma once

#include <cstdint>

#include <valdemo/export.h>
#include <valdemo/validation/picture_validator.h>

namespace valdemo {

enum NumericType : ushort {
    ntShort = 0,   // 16-bit signed, "%d"
    ntUShort = 1,  // 16-bit unsigned, "%u"
    ntInt = 2,     // 16-bit signed, "%d" (the data record's int is 16 bits wide)
    ntUInt = 3,    // 16-bit unsigned, "%u"
    ntLong = 4,    // 32-bit signed, "%ld"
};

class VALDEMO_API TNumericValidator : public TPXPictureValidator {
  public:
    // Picture "[+,-]*#" when a bound is negative, else "*#"; sets voTransfer, and voFill with
    // autoFill. status is vsOk (vsSyntax only when the picture could not be allocated).
    TNumericValidator(std::int32_t aMin, std::int32_t aMax, NumericType aType, Boolean autoFill);

    // "Value not in the range %ld to %ld" with min and max.
    std::string errorMessage() const override;
    // While a key can go in, "a number from min to max" (or "min to max"); otherwise, or when
    // neither fits maxWidth, the picture's set.
    std::string describeNextKeys(const TEditState& at, const TNextKeys& keys,
                                 int maxWidth) override;
    // A number must be readable from the start of s and lie in [min, max]; then the picture
    // must match the whole text (TPXPictureValidator::isValid).
    Boolean isValid(const char* s) override;
    // 0 (touching nothing) without voTransfer or for a numType outside ntShort..ntLong;
    // otherwise the slice size, 2 or 4, in every mode. vtGetData stores the number read from s in
    // the type's width: 0 when no number can be read, and for the 16-bit types a number outside
    // the type's range is clamped to it (-32768..32767, 0..65535). vtSetData (and any other mode
    // but vtDataSize) writes the value at buffer into s (see the header comment for its length).
    // A null s or buffer is left alone. buffer needs no particular alignment.
    ushort transfer(char* s, void* buffer, ushort mode) override;

    // Stream form: the picture validator's (options, pattern), then min, max (4 bytes each) and
    // numType (2 bytes), little-endian. The pattern read is kept, not rebuilt.
    void write(opstream& os) override;
    void* read(ipstream& is) override;
    const char* streamableName() const override { return "TNumericValidator"; }
    static TStreamable* build();

    // Reads a signed 32-bit integer as described in the header comment; false when there is
    // none (value then untouched). A null s holds no number.
    static bool readLong(const char* s, std::int32_t& value);

    std::int32_t min;
    std::int32_t max;
    NumericType numType;

  protected:
    explicit TNumericValidator(StreamableInit);

  private:
    ushort dataWidth() const;
};

class VALDEMO_API TDoubleValidator : public TPXPictureValidator {
  public:
    // Decimals are clamped to 0..kMaxDecimals, which keeps the built picture (3 * decimals + 10
    // characters at most) inside its 256-character working buffer.
    static constexpr short kMaxDecimals = 81;

    // Picture: "[+,-]" when a bound is below 0 (-0.0 is not), then "*#", then, with decimals
    // above 0, "[.[#]" followed by "[#]" decimals - 1 times and "]". Sets voTransfer, and voFill
    // with autoFill. status is vsOk (vsSyntax only when the picture could not be allocated).
    TDoubleValidator(double aMin, double aMax, short aDecimals, Boolean autoFill);

    // "Value not in the range %.*lf to %.*lf" with decimals, min, decimals, max; the text is
    // cut to 255 characters.
    std::string errorMessage() const override;
    // As TNumericValidator's, the bounds written with decimals places.
    std::string describeNextKeys(const TEditState& at, const TNextKeys& keys,
                                 int maxWidth) override;
    // A number must be readable from the start of s with neither min > value nor value > max
    // (a NaN fails); then the picture must match the whole text.
    Boolean isValid(const char* s) override;
    // 0 (touching nothing) without voTransfer; otherwise 8 in every mode. vtGetData stores the
    // double read from s (0.0 when there is none); vtSetData writes the double at buffer as
    // "%.*lf" with decimals (a negative zero as "0.00"), see the header comment for its length.
    // A null s or buffer is left alone. buffer needs no particular alignment.
    ushort transfer(char* s, void* buffer, ushort mode) override;

    // Stream form: the picture validator's (options, pattern), then min, max (8 bytes each, IEEE
    // 754) and decimals (2 bytes), little-endian. The pattern read is kept, not rebuilt; decimals
    // read are clamped like the constructor's.
    void write(opstream& os) override;
    void* read(ipstream& is) override;
    const char* streamableName() const override { return "TDoubleValidator"; }
    static TStreamable* build();

    // Reads a double as described in the header comment; false when there is none (value then
    // untouched). A null s holds no number.
    static bool readDouble(const char* s, double& value);
    // Writes value as "%.*lf" would in the C locale into out (size bytes, always terminated when
    // size > 0); answers the length, or -1 (out then "") when the text does not fit.
    static int formatDouble(double value, int decimals, char* out, int size);

    double min;
    double max;
    short decimals;

  protected:
    explicit TDoubleValidator(StreamableInit);
};

}  // namespace valdemo
