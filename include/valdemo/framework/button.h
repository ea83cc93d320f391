// TButton: pressed by the mouse, by Alt plus its hot letter from anywhere in its dialog, and by
// Space or Enter while focused; a default button (bfDefault) also takes the cmDefault broadcast
// that Enter sends. Pressing puts an evCommand with the button's command into the event queue
// (or broadcasts it with bfBroadcast).
//
// The mouse presses it when the button is released over its face: while the button is held the
// face looks pushed in (moved one column right, onto its shadow) as long as the pointer is on
// it; sliding off and releasing elsewhere, or a key that arrives first, presses nothing.
//
// Palette: 1 normal, 2 default, 3 focused, 4 disabled, 5 hot letter, 6 shadow, 7 hot letter while
// focused. Without colours the shadow is a shade pattern beside the reversed face, and the
// focused button carries markers at both ends of its face.
#pragma once

#include <valdemo/export.h>
#include <valdemo/framework/view.h>

namespace valdemo {

constexpr uchar bfNormal = 0x00;
constexpr uchar bfDefault = 0x01;
constexpr uchar bfLeftJust = 0x02;
constexpr uchar bfBroadcast = 0x04;

class VALDEMO_API TButton : public TView {
  public:
    TButton(const TRect& bounds, const char* aTitle, ushort aCommand, uchar aFlags);
    ~TButton() override;

    void draw() override;
    void handleEvent(TEvent& event) override;
    TPalette getPalette() const override;
    virtual void press();
    // True while a mouse button pressed on the face is held with the pointer over it.
    bool isDown() const { return down_; }

    char* title;  // own copy; null when it could not be made
    ushort command;
    uchar flags;

  private:
    bool onFace(TPoint where) const;  // screen coordinates
    bool down_ = false;
};

}  // namespace valdemo
