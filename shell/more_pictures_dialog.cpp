#include <cstring>

#include "shell/dialog_data.h"
#include "shell/dialog_rows.h"
#include "shell/myapp.h"
#include "validation/picture_validator.h"

using namespace dialog_rows;

void TMyApp::runMorePicturesDialog() {
    struct Row {
        int labelX;
        const char* text;
        int lineEndX;
        int length;
        const char* picture;
    };
    // Row i: label (labelX, 2 + i, 47, 3 + i), input line (48, 2 + i, lineEndX, 3 + i).
    static constexpr Row rows[] = {
        {6, "US zip code with optional last 4 digits:", 60, 11, "#####[-####]"},
        {12, "US, Canadian, or British zip code:", 60, 11, "{&#&#&#,#####[-####]}"},
        {22, "SSN with auto dash fill:", 61, 12, "###-##-####"},
        {13, "SSN with dash fill by space or -:", 61, 12, "###{-}##{-}####"},
        {7, "Phone number with or without area code:", 63, 14, "[(###)]###-####"},
        {9, "Phone number with optional extension:", 70, 21, "[(###)]###-####[x#*#]"},
        {2, "Phone Number w/optional 1-800- or area code:", 64, 15, "[{1-800-,(###)}]###-####"},
        {20, "Time HH:MM (optional :SS):", 58, 9,
         "{0#,1#,2{0,1,2,3}}:{0,1,2,3,4,5}#[:{0,1,2,3,4,5}#]"},
        {26, "Time HH:MM AM or PM:", 58, 9,
         "{1{:,{0,1,2}:},{2,3,4,5,6,7,8,9}:}{0,1,2,3,4,5}# {AM,PM}"},
        {20, "Date with auto slash fill:", 58, 9, "{1[0,1,2],0#,#}/#[#]/##"},
        {14, "Date forcing first of the month:", 58, 9, "{1[0,1,2],0#,#}/01/##"},
        {21, "Abbr. months of the year:", 53, 4,
         "Feb,Sep,Oct,Nov,Dec,J{an,u{n,l}},Ma{r,y},A{pr,ug}"},
        {5, "List selection example: (hit 1, 2, or 3):", 58, 9, "{1st item,2nd item,3rd item}"},
        {28, "Miss/Ms./Mr./Mrs.:", 54, 5, "M{iss,s.,r{.,s.}}"},
        {13, "Extensive title entry (see code):", 60, 11,
         "{D{r.,octor},Father,M{iss,r{s.,.[ ;& Mrs.]},s{.,gr.}},Pastor,Reverend}"},
        {14, "Separator example (lead with |):", 70, 21, "|@|*[@|]"},
        {11, "Separator with no leading | needed:", 70, 21, "@|*{@|}"},
    };

    static_assert(
        [] {
            unsigned n = 0;
            for (const Row& r : rows) n += r.length;
            return n;
        }() == sizeof(MorePicturesDialogData),
        "one record field of length L per line");

    TDialog* dialog = newDialog(TRect(0, 0, 80, 23), "More Picture Validators");
    if (dialog == nullptr) return;
    int y = 2;
    for (const Row& r : rows) {
        TValidator* v = new (std::nothrow) TPXPictureValidator(r.picture, True);
        insertRow(dialog, newLine(TRect(48, y, r.lineEndX, y + 1), r.length, v),
                  TRect(r.labelX, y, 47, y + 1), r.text);
        ++y;
    }
    finish(dialog, TRect(35, 20, 45, 22));

    MorePicturesDialogData data;
    std::memset(&data, 0, sizeof data);
    runWithRecord(this, dialog, data);
}
