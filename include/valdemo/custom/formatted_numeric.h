// TFormattedNumeric: an input line for numbers that shows its number formatted (right-aligned,
// integer digits grouped in threes with ',', the fraction padded with zeros to `decimals`
// places) while the text it holds stays plain: an optional sign, digits, at most one point.
//
// While the line is selected, keys edit only the end of the text: digits and the point are
// appended, Backspace removes the last character, '+' and '-' toggle a leading sign, Ctrl+Y
// clears; Enter, Esc, Tab, Shift+Tab, Alt+letter keys and the function keys (any shift state,
// Ctrl+F5 among them) go on to the dialog and every other key (and every mouse event) is
// swallowed. A key after which the display text would be longer than maxLen, or the
// fraction longer than `decimals`, loses its last character again. An empty text (it shows "0")
// becomes "0" at the next event, when the line loses the focus, and before it is checked or its
// data is read, so that however the focus leaves it the line is checked and transferred as the 0
// it shows; a lone sign is left as it is. Validation and data transfer are the validator's, as
// for any input line: the validator sees the plain text.
//
// Bounds: the display text is built in a 64-byte buffer; a longer one keeps its last 63
// characters (the end is what a right-aligned view shows), while its length is still reported
// in full for the length check. A key whose result still would not fit the text buffer (maxLen
// characters) changes nothing. Views narrower than the display text show its right end; a view
// narrower than two columns shows nothing of it. decimals are kept within 0..kMaxDecimals.
#pragma once

#include <valdemo/export.h>
#include <valdemo/framework/inputline.h>

namespace valdemo {

class VALDEMO_API TFormattedNumeric : public TInputLine {
  public:
    static constexpr int kDisplaySize = 64;  // 63 characters and a terminator
    static constexpr short kMaxDecimals = 255;

    // aMaxLen is the buffer length L as for TInputLine (maxLen L - 1). The view should be at
    // least maxLen + 2 columns wide and maxLen at least decimals + 2 (1 with 0 decimals) for the
    // whole number to show.
    TFormattedNumeric(const TRect& bounds, int aMaxLen, TValidator* aValid, short aDecimals);

    // The display text in the input line's colour (focused or not, as a plain input line),
    // its last character in column width - 2; the cursor at width - 2 - decimals + fraction
    // length, at most width - 2. No arrows and no selection are shown.
    void draw() override;
    void handleEvent(TEvent& event) override;
    // When focused, a text ending in a point followed only by zeros loses the point and zeros
    // ('12.00' -> '12', '0.00' -> '0'; '12.50' and '100' stay). When the focus or the selection
    // goes, an empty text becomes "0".
    void setState(ushort aState, Boolean enable) override;
    // The keys of the line's own table that change its text (formatted_numeric_keys.h): the
    // line never hands a typed key to its validator.
    std::string expectedPhrase(int maxWidth) const override;
    // The input line's check and data transfer, of "0" when the text is empty.
    Boolean valid(ushort command) override;
    void getData(void* rec) override;

    // Stream form: the input line's, then decimals (16 bits, little-endian).
    void write(opstream& os) override;
    void* read(ipstream& is) override;
    const char* streamableName() const override { return "TFormattedNumeric"; }
    static TStreamable* build();

    // The display text of the line's text into out (kDisplaySize bytes): fracLen gets the length
    // of the typed fraction, point included (0 without a point); grouping inserts the commas.
    // Answers the length of the display text without its sign.
    int formatNumber(char* out, int& fracLen, Boolean group) const;

    short decimals;

  protected:
    explicit TFormattedNumeric(StreamableInit);

  private:
    // An empty text becomes "0" (the value it shows).
    void zeroIfEmpty();
    // A key while the line is selected: its edit on a copy of the text (editCopy: false for the
    // keys that go on to the dialog), then the length check and the text taken from the copy.
    // False when the key is not the line's.
    bool keyStep(ushort key);
    bool editCopy(char* t, std::size_t& n, ushort key) const;
};

}  // namespace valdemo
