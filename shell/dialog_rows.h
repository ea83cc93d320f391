// Building blocks shared by the dialog operations of TMyApp.
#pragma once

#include <new>

#include <valdemo/framework/button.h>
#include <valdemo/framework/dialog.h>
#include <valdemo/framework/inputline.h>
#include <valdemo/framework/label.h>
#include <valdemo/framework/program.h>
#include <valdemo/objects/collection.h>
#include <valdemo/objects/strutil.h>
#include <valdemo/validation/picture_validator.h>
#include <valdemo/validation/validator.h>
#include "shell/picture_rows.h"

namespace valdemo {

namespace dialog_rows {

// A centred dialog, or null when it cannot be created.
inline TDialog* newDialog(const TRect& bounds, const char* title) {
    TDialog* d = new (std::nothrow) TDialog(bounds, title);
    if (d != nullptr) d->options |= ofCentered;
    return d;
}

// The input line of a row, holding v; or null when the line cannot be created, in which case v
// is destroyed here, since nobody else would own it.
inline TInputLine* newLine(const TRect& bounds, int length, TValidator* v) {
    TInputLine* line = new (std::nothrow) TInputLine(bounds, length, v);
    if (line == nullptr) TObject::destroy(v);
    return line;
}

// Inserts the line, then its label linked to it (a missing line leaves the label unlinked).
inline void insertRow(TDialog* d, TInputLine* line, const TRect& labelBounds, const char* text) {
    d->insert(line);
    d->insert(new (std::nothrow) TLabel(labelBounds, text, line));
}

// One picture-validated line per row, from row 2 down: the line from column lineX to the row's
// end, its label ending one blank column before it.
template <std::size_t N>
inline void insertPictureRows(TDialog* d, const PictureRow (&rows)[N], int lineX) {
    int y = 2;
    for (const PictureRow& r : rows) {
        TValidator* v = new (std::nothrow) TPXPictureValidator(r.picture, r.autoFill);
        insertRow(d, newLine(TRect(lineX, y, r.lineEndX, y + 1), r.length, v),
                  TRect(r.labelX, y, lineX - 1, y + 1), r.label);
        ++y;
    }
}

// The OK button inserted last, then the focus moved on to the first input line.
inline void finish(TDialog* d, const TRect& okBounds) {
    d->insert(new (std::nothrow) TButton(okBounds, "O~K~", cmOK, bfNormal));
    d->selectNext(False);
}

// Runs the dialog with its data record when the dialog's controls take exactly that many bytes;
// otherwise (an allocation failed and a control or a number-transferring validator is missing,
// so the slices would no longer match the record or would run past its end) destroys the dialog
// unshown.
template <class Record>
inline void runWithRecord(TProgram* app, TDialog* d, Record& record) {
    if (d->dataSize() != sizeof(Record)) {
        TObject::destroy(d);
        return;
    }
    app->executeDialog(d, &record);
}

// A sorted string collection (limit 5, delta 5) holding heap copies of a null-terminated table;
// null when the collection cannot be created. A copy the collection refuses is freed.
inline TStringCollection* newStringList(const char* const* table) {
    TStringCollection* list = new (std::nothrow) TStringCollection(5, 5);
    if (list == nullptr) return nullptr;
    for (const char* const* s = table; *s != nullptr; ++s) {
        char* copy = newStr(*s);
        if (copy == nullptr) continue;
        if (list->insert(copy) < 0) delete[] copy;
    }
    return list;
}

}  // namespace dialog_rows

}  // namespace valdemo
