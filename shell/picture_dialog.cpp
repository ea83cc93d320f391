/*
 * Runs the picture dialog, whose eleven lines come from the shared row table and start out empty.
 */
#include <cstring>

#include "shell/dialog_data.h"
#include "shell/dialog_rows.h"
#include "shell/myapp.h"

namespace valdemo {

using namespace dialog_rows;

void TMyApp::runPictureDialog() {
    static_assert(sizeof kPictureDialogRows / sizeof kPictureDialogRows[0] ==
                  sizeof PictureDialogData::line / sizeof PictureDialogData::line[0]);
    // Each length is checked, not just the sum: a row of 32 followed by one of 30 would still
    // total 341, but the second would start one byte off its string in the record.
    static_assert(
        [] {
            for (const PictureRow& r : kPictureDialogRows) {
                if (r.length != sizeof PictureDialogData::line[0]) return false;
            }
            return true;
        }(),
        "one record field of length L per line");

    TDialog* dialog = newDialog(TRect(0, 2, 80, 20), "Picture Validators");
    if (dialog == nullptr) return;
    insertPictureRows(dialog, kPictureDialogRows, 46);
    finish(dialog, TRect(37, 15, 47, 17));

    PictureDialogData data;
    std::memset(&data, 0, sizeof data);
    runWithRecord(this, dialog, data);
}

}  // namespace valdemo
