#include <cstring>

#include "shell/dialog_data.h"
#include "shell/dialog_rows.h"
#include "shell/myapp.h"
#include "validation/picture_validator.h"

using namespace dialog_rows;

void TMyApp::runPictureDialog() {
    struct Row {
        const char* picture;
        bool autoFill;
        int labelX;
        const char* text;
    };
    // Row i: input line (46, 2 + i, 78, 3 + i), label (labelX, 2 + i, 45, 3 + i).
    static constexpr Row rows[] = {
        {"*!", false, 8, "Any character, letters to uppercase:"},
        {"*&", false, 5, "Letter only, all uppercase (no spaces):"},
        {"*?", false, 3, "Upper/lowercase letters only (no spaces):"},
        {"&*?", false, 9, "As above, first letter capitalized:"},
        {"!*@", false, 6, "Capitalize first letter of first word:"},
        {"!*[ * !,@]", false, 6, "Capitalize first letter of every word:"},
        {"!*[{ ,-,.,(,;,}*{ ,-,.,(,;,}!,@]", false, 4, "Capitalize after a space , - ( or . too:"},
        {"[+,-]*#[.##]", true, 9, "Number, +/- optional, .## optional:"},
        {"[+,-]*#[.#[#]]", true, 13, "As above, but either .# or .##:"},
        {"*#[-*#][;,]*{*#[-*#][;,]}", false, 9, "Numeric ranges (i.e. page numbers):"},
        {"{&:,{\\,#,&,;#,;?,;@,;&,;!,;;,;*,;{,;},$,%,(,),-,^,_,~}}"
         "*[{\\,#,&,;#,;?,;@,;&,;!,;;,;*,;{,;},$,%,(,),-,.,^,_,~}]",
         false, 9, "DOS filename without form checking:"},
    };
    static_assert(sizeof rows / sizeof rows[0] ==
                  sizeof PictureDialogData::line / sizeof PictureDialogData::line[0]);

    TDialog* dialog = newDialog(TRect(0, 2, 80, 20), "Picture Validators");
    if (dialog == nullptr) return;
    int y = 2;
    for (const Row& r : rows) {
        TValidator* v = new (std::nothrow) TPXPictureValidator(r.picture, r.autoFill);
        insertRow(dialog, newLine(TRect(46, y, 78, y + 1), 31, v), TRect(r.labelX, y, 45, y + 1),
                  r.text);
        ++y;
    }
    finish(dialog, TRect(37, 15, 47, 17));

    PictureDialogData data;
    std::memset(&data, 0, sizeof data);
    runWithRecord(this, dialog, data);
}
