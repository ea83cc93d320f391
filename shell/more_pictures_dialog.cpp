/*
 * Builds and runs the seventeen-line picture dialog from the shared row table, with a record of
 * empty strings.
 */
#include <cstring>

#include "shell/dialog_data.h"
#include "shell/dialog_rows.h"
#include "shell/myapp.h"

namespace valdemo {

using namespace dialog_rows;

void TMyApp::runMorePicturesDialog() {
    // Only the total of 203 is compared, so swapping two rows of unequal length still compiles;
    // keep the record's fields in row order.
    static_assert(
        [] {
            unsigned n = 0;
            for (const PictureRow& r : kMorePicturesDialogRows) n += r.length;
            return n;
        }() == sizeof(MorePicturesDialogData),
        "one record field of length L per line");

    TDialog* dialog = newDialog(TRect(0, 0, 80, 23), "More Picture Validators");
    if (dialog == nullptr) return;
    insertPictureRows(dialog, kMorePicturesDialogRows, 48);
    finish(dialog, TRect(35, 20, 45, 22));

    MorePicturesDialogData data;
    std::memset(&data, 0, sizeof data);
    runWithRecord(this, dialog, data);
}

}  // namespace valdemo
