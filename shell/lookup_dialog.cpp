/*
 * Offers two input lines that can be left only with a string from a fixed list, and presets both.
 * Each table becomes a sorted collection, which goes into a validator, then a line, then a dialog
 * row. The rows go in as cpu, then compiler, matching the field order of LookupDialogData.
 */
#include <cstring>

#include <valdemo/validation/lookup_validator.h>
#include "shell/dialog_data.h"
#include "shell/dialog_rows.h"
#include "shell/myapp.h"

namespace valdemo {

using namespace dialog_rows;

namespace {

// The closing null ends the walk in newStringList; the names may stand in any order because the
// collection sorts its copies.
const char* const cpuList[] = {"8086",     "8088",     "80186",   "Intel286",
                               "Intel386", "Intel486", "Pentium", nullptr};
const char* const compilerList[] = {"Vexel C", "Vexel C++", "Quendal C++", nullptr};

// A lookup validator over its own list; the list is destroyed if the validator cannot be made.
TValidator* newLookup(TStringCollection* list) {
    TValidator* v = new (std::nothrow) TStringLookupValidator(list);
    if (v == nullptr) TObject::destroy(list);
    return v;
}

// The line leaves the focus only with a listed text.
TInputLine* validating(TInputLine* line) {
    // A null line passes through: the dialog then takes 21 bytes instead of 42, and runWithRecord
    // destroys it unshown.
    if (line != nullptr) line->options |= ofValidate;
    return line;
}

}  // namespace

void TMyApp::runLookupDialog() {
    TDialog* dialog = newDialog(TRect(19, 7, 61, 15), "String Lookup Validators");
    if (dialog == nullptr) return;
    TStringCollection* cpus = newStringList(cpuList);
    TStringCollection* compilers = newStringList(compilerList);

    insertRow(dialog, validating(newLine(TRect(14, 2, 36, 3), 21, newLookup(cpus))),
              TRect(7, 2, 13, 3), "CPUs:");
    insertRow(dialog, validating(newLine(TRect(14, 3, 36, 4), 21, newLookup(compilers))),
              TRect(2, 3, 13, 4), "Compilers:");
    finish(dialog, TRect(16, 5, 26, 7));

    LookupDialogData data;
    std::memset(&data, 0, sizeof data);
    std::strcpy(data.cpu, "Intel386");
    std::strcpy(data.compiler, "Quendal C++");
    runWithRecord(this, dialog, data);
}

}  // namespace valdemo
