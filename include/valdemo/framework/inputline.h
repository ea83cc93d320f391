// TInputLine: a one-row text field of at most maxLen 8-bit characters, optionally guarded by a
// validator that it owns. While the line is focused, each key is applied to its text and offered
// to the validator; a refusal restores the line as it was before the key. The mouse places the
// cursor, selects the whole text with a double click and the text between the press and the
// pointer with a drag, scrolling while the pointer is beyond either end; a key typed then replaces
// the selection. Mouse events never reach the validator.
//
// Palette: 1 passive text, 2 focused text, 3 selected text, 4 scroll arrows.
#pragma once

#include <valdemo/export.h>
#include <valdemo/framework/view.h>
#include <valdemo/objects/stream.h>
#include <valdemo/validation/next_keys.h>

namespace valdemo {

class TValidator;

class VALDEMO_API TInputLine : public TView, public TStreamable {
  public:
    // aMaxLen is the buffer length L: the line holds at most L - 1 characters (and never more
    // than kEditBufferSize - 1). The validator, which may be null, is owned by the line from now
    // on.
    TInputLine(const TRect& bounds, int aMaxLen, TValidator* aValid = nullptr);
    // Destroys the validator (shutDown, then delete).
    ~TInputLine() override;

    void draw() override;
    void handleEvent(TEvent& event) override;
    void setState(ushort aState, Boolean enable) override;
    TPalette getPalette() const override;

    // Data transfer through the validator's transfer(); 0 from it means the line copies its
    // text: maxLen + 1 bytes.
    ushort dataSize() override;
    void getData(void* rec) override;
    // Sets the text, then selects all of it.
    void setData(void* rec) override;
    // cmValid: the validator's status is vsOk. cmCancel: true. Any other command: the
    // validator's validate(); on failure the line selects itself and answers false.
    Boolean valid(ushort command) override;

    // Replaces (and destroys) the validator; v may be null.
    void setValidator(TValidator* v);
    void selectAll(Boolean enable);
    // What a typed character depends on: the text, the cursor, the selection, overwrite mode and
    // maxLen. A printable key is applied to it with typeCharacter (next_keys.h), and the same
    // state tells the validator's nextKeys what the line takes next.
    TEditState editState() const;
    // What the line takes as its next typed key, in at most maxWidth characters ("digits 0-9"):
    // the validator's answer at the cursor (expectedAt in next_keys.h). Shown in the status line
    // after a refused key.
    virtual std::string expectedPhrase(int maxWidth) const;

    // Stream form: the view part, maxLen, curPos, firstPos, selStart, selEnd (16-bit words),
    // the text as a stream string, then the validator as an owned object reference.
    void write(opstream& os) override;
    void* read(ipstream& is) override;
    const char* streamableName() const override { return "TInputLine"; }
    static TStreamable* build();

    // The text, maxLen + 1 bytes, always zero-terminated.
    char* data;
    int maxLen;
    int curPos = 0;
    int firstPos = 0;
    int selStart = 0;
    int selEnd = 0;
    TValidator* validator = nullptr;

  protected:
    explicit TInputLine(StreamableInit);

    // The edit check: offers a copy of the text in a kEditBufferSize-byte buffer to the validator's
    // isValidInput; a refusal restores the state saved at the start of the key.
    Boolean checkValid(Boolean noAutoFill);
    void saveState();
    void restoreState();
    void deleteSelect();
    // Keeps the cursor inside the visible part.
    void adjustFirstPos();
    int textLength() const;
    // Tells the view tree that a typed character was refused here (cmKeyRefused), so that the
    // status line can say what the line takes.
    void announceRefusal();

  private:
    // The steps of handleEvent: a press (placing the cursor, or a double click selecting all)
    // and the drag that follows it; a key, which is a move (moveKey: the arrows, Home and End,
    // with Shift extending the selection) or an edit (editKey: Ins, Del, Backspace, Ctrl+Y, a
    // typed character). keyStep is false for a key that is not the line's.
    void mouseStep(const TEvent& press);
    void dragSelection(const TEvent& press);
    bool keyStep(const KeyDownEvent& key);
    bool moveKey(const KeyDownEvent& key, bool& extend);
    bool editKey(const KeyDownEvent& key);

    // Buffers for a line of aMaxLen - 1 characters (clamped to 0..kEditBufferSize - 1); on
    // allocation failure maxLen 0 and the one-byte fallbacks.
    void allocate(int aMaxLen);
    void release();

    char* oldData = nullptr;
    int oldCurPos = 0;
    int oldFirstPos = 0;
    int oldSelStart = 0;
    int oldSelEnd = 0;
    int anchor = 0;             // fixed end of a selection being extended with Shift
    char fallback[2] = {0, 0};  // used when the text buffer cannot be allocated (maxLen 0)
};

}  // namespace valdemo
