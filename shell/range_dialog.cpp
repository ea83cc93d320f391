/*
 * Runs five input lines, each limited to its own interval. Two exchange zero-terminated text with
 * the record and three a 32-bit number, as the transfer flag says, so the rows and RangeDialogData
 * must change together.
 */
#include <cstdint>
#include <cstring>

#include <valdemo/validation/filter_validator.h>
#include "shell/dialog_data.h"
#include "shell/dialog_rows.h"
#include "shell/myapp.h"

namespace valdemo {

using namespace dialog_rows;

void TMyApp::runRangeDialog() {
    struct Row {
        std::int32_t min;
        std::int32_t max;
        bool transfer;  // exchanged with the record as a 32-bit number
        TRect line;
        int length;
        TRect label;
        const char* text;
    };
    // The last row needs length 12: -2147483648 has 11 characters, and the terminating zero takes
    // one more byte.
    static constexpr Row rows[] = {
        {-32768, 32767, false, {31, 2, 44, 3}, 11, {13, 2, 30, 3}, "-32768 to 32767:"},
        {10, 90, true, {31, 3, 44, 4}, 11, {20, 3, 30, 4}, "10 to 90:"},
        {-50, 0, false, {31, 4, 44, 5}, 11, {20, 4, 30, 5}, "-50 to 0:"},
        {0, 1000000, true, {31, 5, 44, 6}, 11, {16, 5, 30, 6}, "0 to 1000000:"},
        {INT32_MIN,
         INT32_MAX,
         true,
         {31, 6, 44, 7},
         12,
         {2, 6, 30, 7},
         "-2147483648 to +2147483647:"},
    };

    TDialog* dialog = newDialog(TRect(16, 6, 63, 17), "Range Validators");
    if (dialog == nullptr) return;
    for (const Row& r : rows) {
        TRangeValidator* v = new (std::nothrow) TRangeValidator(r.min, r.max);
        // With voTransfer a line counts 4 bytes instead of its length, giving 11 + 4 + 11 + 4 + 4
        // = 34. If the validator for 10 to 90 is missing, the sum is 41 and runWithRecord destroys
        // the dialog.
        if (v != nullptr && r.transfer) v->options |= voTransfer;
        insertRow(dialog, newLine(r.line, r.length, v), r.label, r.text);
    }
    finish(dialog, TRect(21, 8, 31, 10));

    RangeDialogData data;
    std::memset(&data, 0, sizeof data);
    std::strcpy(data.line1, "-32000");
    data.line2 = 21;
    std::strcpy(data.line3, "0");
    data.line4 = 16384;
    data.line5 = -2000000;
    runWithRecord(this, dialog, data);
}

}  // namespace valdemo
