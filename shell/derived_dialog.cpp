#include <cstdint>
#include <new>

#include <valdemo/custom/formatted_numeric.h>
#include <valdemo/custom/numeric_validator.h>
#include <valdemo/custom/picture_variants.h>
#include <valdemo/framework/statictext.h>
#include "shell/dialog_data.h"
#include "shell/dialog_rows.h"
#include "shell/myapp.h"

namespace valdemo {

using namespace dialog_rows;

namespace {

const char* const cityList[] = {"Spokane",  "Seattle",   "Tacoma", "Olympia", "Boise",
                                "Portland", "Las Vegas", "Dallas", "Houston", nullptr};

constexpr const char* kCustomMessage =
    "You can't press OK until you enter the data correctly.  Here's an example: 123-1234";

// A numeric row's validator: integer bounds and type, or (isDouble) the double bounds with
// two decimals. Each call makes a new one, so no two lines share a validator.
struct NumericRow {
    TRect label;
    const char* text;
    bool isDouble;
    std::int32_t min;
    std::int32_t max;
    NumericType type;
    short decimals;  // of the formatted line

    TValidator* newValidator() const {
        if (isDouble) return new (std::nothrow) TDoubleValidator(-19999.99, 19999.99, 2, True);
        return new (std::nothrow) TNumericValidator(min, max, type, True);
    }
};

// The formatted line holding v; or null, v then destroyed (nobody else would own it).
TInputLine* newFormatted(const TRect& bounds, TValidator* v, short decimals) {
    TInputLine* line = new (std::nothrow) TFormattedNumeric(bounds, 11, v, decimals);
    if (line == nullptr) TObject::destroy(v);
    return line;
}

// The case-insensitive city validator; the list is destroyed if the validator cannot be made.
TValidator* newCityLookup(TStringCollection* list) {
    TValidator* v = new (std::nothrow) TICStringLookupValidator(list);
    if (v == nullptr) TObject::destroy(list);
    return v;
}

}  // namespace

void TMyApp::runDerivedDialog() {
    static const NumericRow rows[] = {
        {TRect(17, 3, 32, 4), "Numeric short:", false, -50, 50, ntShort, 0},
        {TRect(8, 4, 32, 5), "Numeric unsigned short:", false, 0, 50, ntUShort, 0},
        {TRect(19, 5, 32, 6), "Numeric int:", false, -50, 50, ntInt, 0},
        {TRect(10, 6, 32, 7), "Numeric unsigned int:", false, 0, 50, ntUInt, 0},
        {TRect(18, 7, 32, 8), "Numeric long:", false, -500000, 500000, ntLong, 0},
        {TRect(16, 8, 32, 9), "Numeric double:", true, 0, 0, ntShort, 2},
    };

    TDialog* dialog = newDialog(TRect(8, 3, 70, 19), "Derived Validators");
    if (dialog == nullptr) return;
    dialog->insert(new (std::nothrow) TStaticText(TRect(33, 2, 44, 3), "Unformatted"));
    dialog->insert(new (std::nothrow) TStaticText(TRect(48, 2, 57, 3), "Formatted"));

    for (int i = 0; i < 6; ++i) {
        const NumericRow& r = rows[i];
        const int y = 3 + i;
        insertRow(dialog, newLine(TRect(33, y, 45, y + 1), 11, r.newValidator()), r.label, r.text);
        dialog->insert(newFormatted(TRect(47, y, 59, y + 1), r.newValidator(), r.decimals));
    }

    insertRow(
        dialog,
        newLine(TRect(33, 9, 45, 10), 11, new (std::nothrow) TEmptyPXValidator("###-####", True)),
        TRect(2, 9, 32, 10), "Picture allowing empty field:");
    TStringCollection* cities = newStringList(cityList);
    insertRow(dialog, newLine(TRect(33, 10, 45, 11), 11, newCityLookup(cities)),
              TRect(2, 10, 32, 11), "Case insensitive string list:");
    insertRow(dialog,
              newLine(TRect(33, 11, 45, 12), 11,
                      new (std::nothrow) TPXCustMsgValidator("###-####", True, kCustomMessage)),
              TRect(2, 11, 32, 12), "User definable error message:");
    finish(dialog, TRect(26, 13, 36, 15));

    DerivedDialogData data{};  // every number 0, every text empty
    runWithRecord(this, dialog, data);
}

}  // namespace valdemo
