// TFrame and TWindow: a window is a group with a frame around it; the frame shows the title
// centred in its top line (double lines while the window is focused, single lines otherwise)
// and a close box that cancels the window.
#pragma once

#include "framework/group.h"

// Window flags.
constexpr uchar wfMove = 0x01;
constexpr uchar wfGrow = 0x02;
constexpr uchar wfClose = 0x04;
constexpr uchar wfZoom = 0x08;

constexpr short wnNoNumber = 0;

class TFrame : public TView {
  public:
    explicit TFrame(const TRect& bounds);
    void draw() override;
    void handleEvent(TEvent& event) override;
    TPalette getPalette() const override;

    // Column of the close box in the top line, "[■]" at columns 2 to 4.
    static constexpr int closeBoxX = 2;
};

class TWindow : public TGroup {
  public:
    TWindow(const TRect& bounds, const char* title, short number);
    ~TWindow() override;

    // The window's title (its own copy); null when it has none.
    virtual const char* getTitle(short maxSize);
    void setTitle(const char* title);

    void close();
    void handleEvent(TEvent& event) override;
    void setState(ushort aState, Boolean enable) override;
    ColorScheme colorScheme() const override { return scheme; }
    TPalette getPalette() const override;

    // cmClose while modal becomes cmCancel; without modality the window is destroyed if
    // valid(cmClose).
    char* title = nullptr;
    uchar flags = wfClose;
    short number;
    TFrame* frame = nullptr;
    ColorScheme scheme = ColorScheme::normal;

  protected:
    static TFrame* initFrame(TRect r);
};
