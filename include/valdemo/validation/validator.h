// The validator contract: the check an input line consults while its text is edited and again
// when the whole text is judged, with the default behaviour every validator starts from (accept
// everything, show nothing, leave the data transfer to the line). The framework's input line
// calls it; nothing here needs the framework. Every validator is also streamable: the base
// stream form (the options word) is defined here, its registration record with the stock
// classes'.
#pragma once

#include <string>

#include <valdemo/export.h>
#include <valdemo/objects/object.h>
#include <valdemo/objects/stream.h>
#include <valdemo/objects/types.h>
#include <valdemo/validation/error_reporter.h>

namespace valdemo {

struct TEditState;
struct TNextKeys;

// The edit buffer: a validator sees and writes the text of its line in a buffer of this many
// bytes, so a text holds at most kEditBufferSize - 1 characters, and so does an input line.
constexpr int kEditBufferSize = 256;

// status
constexpr ushort vsOk = 0;
constexpr ushort vsSyntax = 1;  // the validator's own definition is malformed

// options
constexpr ushort voFill = 0x0001;      // may complete the text while the user types
constexpr ushort voTransfer = 0x0002;  // takes over the data transfer of its input line

// transfer modes
constexpr ushort vtDataSize = 0;
constexpr ushort vtSetData = 1;
constexpr ushort vtGetData = 2;

class VALDEMO_API TValidator : public TObject, public TStreamable {
  public:
    TValidator();
    ~TValidator() override = default;

    // Reports a failed whole-text check: hands errorMessage() to the installed reporter
    // (error_reporter.h) with an OK button; nothing when the message is empty.
    virtual void error();
    // The message error() reports, at most kMaxErrorLength characters; the base has none ("").
    virtual std::string errorMessage() const;
    // `s` is a writable kEditBufferSize-byte buffer holding a copy of the partial text; the
    // validator may rewrite it in place. suppressFill forbids adding characters.
    virtual Boolean isValidInput(char* s, Boolean suppressFill);
    // Judges the complete text without changing it.
    virtual Boolean isValid(const char* s);
    // Data exchange with the dialog record; 0 leaves the transfer to the input line.
    virtual ushort transfer(char* s, void* buffer, ushort mode);

    // What a line guarded by this validator takes as its next typed key at `at`, and the phrase
    // for it (next_keys.h): tryEveryKey and describeKeySet unless the validator answers the same
    // faster or knows a better phrase. A class that changes what isValidInput makes of a
    // character also answers nextKeys, unless tryEveryKey suits it.
    virtual TNextKeys nextKeys(const TEditState& at);
    virtual std::string describeNextKeys(const TEditState& at, const TNextKeys& keys, int maxWidth);
    // Where the first character of s that no longer fits stands: the length of the longest
    // beginning of s that could still grow into a valid text (the length of s when all of it
    // can). The default: the length before the first beginning that isValidInput refuses with
    // auto-fill suppressed, each beginning judged on a fresh copy, as the checker judges a text.
    // s holds at most kEditBufferSize - 1 characters; a null s has none.
    virtual int fittingLength(const char* s);

    // Stream form: options (16 bits); reading resets status to vsOk.
    void write(opstream& os) override;
    void* read(ipstream& is) override;
    const char* streamableName() const override { return "TValidator"; }
    static TStreamable* build();

    // isValid, and error() when it fails.
    Boolean validate(const char* s);

    ushort status;
    ushort options;

  protected:
    explicit TValidator(StreamableInit);
};

}  // namespace valdemo
