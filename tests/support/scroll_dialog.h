// A dialog for the framework's mouse and resize tests: an input line that shows 10 of its up to
// 40 characters, so that it scrolls, and one button. Run it through testapp::App (F3) with
// `record` as the data record: the line then holds the alphabet, all of it selected.
//
//   screen (80 x 25): the dialog, 40 x 12, centred on the desktop of rows 1 to 23 at (20, 6);
//   the line's text columns are 23 to 32 on row 8, the button's face 35 to 43 on row 14.
#pragma once

#include <cstring>

#include <valdemo/framework/button.h>
#include <valdemo/framework/dialog.h>
#include <valdemo/framework/inputline.h>

namespace valdemo {

struct ScrollDialog {
    static constexpr int dx = 20, dy = 6;
    static constexpr int textX = dx + 3, lineY = dy + 2;  // first text column, line row
    static constexpr int faceX = dx + 15, faceY = dy + 8;
    static constexpr const char* alphabet = "abcdefghijklmnopqrstuvwxyz";

    char record[41] = {};
    TInputLine* line = nullptr;
    TButton* button = nullptr;
    TDialog* dialog = nullptr;

    ScrollDialog() { std::strcpy(record, alphabet); }

    TDialog* make() {
        dialog = new TDialog(TRect(0, 0, 40, 12), "Drag");
        dialog->options |= ofCentered;
        line = new TInputLine(TRect(2, 2, 14, 3), 41);
        dialog->insert(line);
        button = new TButton(TRect(15, 8, 25, 10), "~P~ush", cmOK, bfNormal);
        dialog->insert(button);
        dialog->selectNext(False);
        return dialog;
    }
};

}  // namespace valdemo
