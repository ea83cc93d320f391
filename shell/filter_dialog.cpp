/*
 * Runs a modal dialog of four input lines, each accepting only characters from its own set. A
 * local table drives the loop that builds the rows. No record goes to executeDialog, so nothing is
 * preset or read back.
 */
#include <valdemo/validation/filter_validator.h>
#include "shell/dialog_rows.h"
#include "shell/myapp.h"

namespace valdemo {

using namespace dialog_rows;

void TMyApp::runFilterDialog() {
    struct Row {
        TRect line;
        const char* allowed;
        TRect label;
        const char* text;
    };
    static constexpr Row rows[] = {
        {{53, 2, 65, 3}, "1234567890", {35, 2, 52, 3}, "Digits 0-9 only:"},
        {{53, 3, 65, 4}, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", {32, 3, 52, 4}, "Uppercase A-Z only:"},
        {{53, 4, 65, 5}, "abcdefghijklmnopqrstuvwxyz", {32, 4, 52, 5}, "Lowercase a-z only:"},
        {{53, 5, 65, 6},
         "1234567890+-.",
         {3, 5, 52, 6},
         "Digits 0-9, +, -, and/or . in no specific order:"},
    };

    TDialog* dialog = newDialog(TRect(5, 6, 74, 16), "Filter Validators");
    if (dialog == nullptr) return;
    for (const Row& r : rows) {
        // The set limits which characters occur, not their order, so the last row also takes text
        // such as +1-. that is no number.
        TValidator* v = new (std::nothrow) TFilterValidator(r.allowed);
        insertRow(dialog, newLine(r.line, 11, v), r.label, r.text);
    }
    finish(dialog, TRect(31, 7, 41, 9));
    executeDialog(dialog, nullptr);
}

}  // namespace valdemo
