// TStaticText: fixed text, wrapped at the view's width; a line (up to '\n') that begins with
// "\x03" is centred. Not selectable.
#pragma once

#include <functional>

#include <valdemo/export.h>
#include <valdemo/framework/view.h>

namespace valdemo {

class VALDEMO_API TStaticText : public TView {
  public:
    TStaticText(const TRect& bounds, const char* aText);
    ~TStaticText() override;

    void draw() override;
    TPalette getPalette() const override;
    // The text shown; the view's own copy by default.
    virtual const char* getText() const;

    // Breaks text into rows of at most width columns, at blanks where possible; calls row with
    // the start and length of each row and whether it is centred. Returns the number of rows.
    static int wrap(const char* text, int width,
                    const std::function<void(const char* start, int length, bool centred)>& row);

    char* text;  // own copy; null when it could not be made
};

}  // namespace valdemo
