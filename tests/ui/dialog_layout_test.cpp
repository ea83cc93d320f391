// Every control of the six dialogs as the real program builds them, in insertion order: kind,
// bounds, texts, line lengths and options, each validator with its settings, the label links and
// the OK button; and each dialog's title, size, centring and record size.
#include <cstdio>
#include <string>
#include <vector>

#include <valdemo/custom/formatted_numeric.h>
#include <valdemo/custom/numeric_validator.h>
#include <valdemo/custom/picture_variants.h>
#include <valdemo/framework/button.h>
#include <valdemo/objects/collection.h>
#include <valdemo/framework/label.h>
#include <valdemo/framework/statictext.h>
#include <valdemo/framework/window.h>
#include "shell/dialog_data.h"
#include "shell/myapp.h"
#include "support/top_dialog.h"
#include "support/ui_harness.h"
#include <valdemo/validation/filter_validator.h>
#include <valdemo/validation/lookup_validator.h>
#include <valdemo/validation/picture_validator.h>

using namespace valdemo;

using namespace shell_ui;

namespace {

std::string str(const char* s) {
    return s != nullptr ? "'" + std::string(s) + "'" : "null";
}

std::string rect(const TRect& r) {
    char b[64];
    std::snprintf(b, sizeof b, "(%d,%d,%d,%d)", r.a.x, r.a.y, r.b.x, r.b.y);
    return b;
}

std::string list(TStringCollection* c) {
    if (c == nullptr) return "no list";
    std::string s;
    for (ccIndex i = 0; i < c->getCount(); ++i) {
        if (i > 0) s += "|";
        s += static_cast<const char*>(c->at(i));
    }
    return s;
}

std::string validator(TValidator* v) {
    if (v == nullptr) return "none";
    std::string s;
    char b[128];
    if (auto* p = dynamic_cast<TPXCustMsgValidator*>(v)) {
        s = "custmsg " + str(p->pattern) + " " + str(p->errorText);
    } else if (auto* p = dynamic_cast<TEmptyPXValidator*>(v)) {
        s = "emptypx " + str(p->pattern);
    } else if (auto* p = dynamic_cast<TNumericValidator*>(v)) {
        std::snprintf(b, sizeof b, "numeric %ld..%ld t%d ", static_cast<long>(p->min),
                      static_cast<long>(p->max), static_cast<int>(p->numType));
        s = b + str(p->pattern);
    } else if (auto* p = dynamic_cast<TDoubleValidator*>(v)) {
        std::snprintf(b, sizeof b, "double %.2f..%.2f d%d ", p->min, p->max, p->decimals);
        s = b + str(p->pattern);
    } else if (auto* p = dynamic_cast<TPXPictureValidator*>(v)) {
        s = "picture " + str(p->pattern);
    } else if (auto* p = dynamic_cast<TRangeValidator*>(v)) {
        std::snprintf(b, sizeof b, "range %ld..%ld ", static_cast<long>(p->min),
                      static_cast<long>(p->max));
        s = b + str(p->validChars);
    } else if (auto* p = dynamic_cast<TFilterValidator*>(v)) {
        s = "filter " + str(p->validChars);
    } else if (auto* p = dynamic_cast<TICStringLookupValidator*>(v)) {
        s = "iclookup " + list(p->stringList);
    } else if (auto* p = dynamic_cast<TStringLookupValidator*>(v)) {
        s = "lookup " + list(p->stringList);
    } else {
        s = "other";
    }
    std::snprintf(b, sizeof b, " o%u", static_cast<unsigned>(v->options));
    return s + b + (v->status == vsOk ? "" : " NOT-OK");
}

// One line per control of the top dialog (its frame left out).
std::vector<std::string> controls() {
    std::vector<std::string> out;
    TDialog* d = topDialog();
    if (d == nullptr) return out;
    std::vector<TView*> lines;
    for (TView* v : d->views())
        if (dynamic_cast<TInputLine*>(v) != nullptr) lines.push_back(v);
    auto lineNumber = [&](const TView* v) {
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i] == v) return std::to_string(i + 1);
        return std::string("?");
    };
    for (TView* v : d->views()) {
        const std::string at = rect(v->getBounds());
        if (dynamic_cast<TFrame*>(v) != nullptr) continue;
        if (auto* f = dynamic_cast<TFormattedNumeric*>(v)) {
            out.push_back("fmt " + at + " L" + std::to_string(f->maxLen + 1) + " d" +
                          std::to_string(f->decimals) + " " + validator(f->validator));
        } else if (auto* l = dynamic_cast<TInputLine*>(v)) {
            out.push_back("line " + at + " L" + std::to_string(l->maxLen + 1) +
                          ((l->options & ofValidate) != 0 ? " validate " : " ") +
                          validator(l->validator));
        } else if (auto* l = dynamic_cast<TLabel*>(v)) {
            out.push_back("label " + at + " " + str(l->text) + " -> " + lineNumber(l->link));
        } else if (auto* b = dynamic_cast<TButton*>(v)) {
            out.push_back("button " + at + " " + str(b->title) + " cm" +
                          std::to_string(b->command) + " f" + std::to_string(b->flags));
        } else if (auto* t = dynamic_cast<TStaticText*>(v)) {
            out.push_back("static " + at + " " + str(t->text));
        } else {
            out.push_back("other " + at);
        }
    }
    return out;
}

struct Layout {
    ushort command;
    const char* title;
    TPoint size;
    std::size_t recordSize;  // 0: the dialog runs without a record
    std::vector<std::string> controls;
};

void PrintTo(const Layout& l, std::ostream* os) {
    *os << l.title;
}

const std::string kOk = " 'O~K~' cm10 f0";
const std::string kCpus = "80186|8086|8088|Intel286|Intel386|Intel486|Pentium";
const std::string kCities =
    "Boise|Dallas|Houston|Las Vegas|Olympia|Portland|Seattle|Spokane|Tacoma";
const std::string kMessage =
    "'You can't press OK until you enter the data correctly.  Here's an example: 123-1234'";

const Layout kLayouts[] = {
    {cmFilterDialog,
     "Filter Validators",
     {69, 10},
     0,
     {
         "line (53,2,65,3) L11 filter '1234567890' o0",
         "label (35,2,52,3) 'Digits 0-9 only:' -> 1",
         "line (53,3,65,4) L11 filter 'ABCDEFGHIJKLMNOPQRSTUVWXYZ' o0",
         "label (32,3,52,4) 'Uppercase A-Z only:' -> 2",
         "line (53,4,65,5) L11 filter 'abcdefghijklmnopqrstuvwxyz' o0",
         "label (32,4,52,5) 'Lowercase a-z only:' -> 3",
         "line (53,5,65,6) L11 filter '1234567890+-.' o0",
         "label (3,5,52,6) 'Digits 0-9, +, -, and/or . in no specific order:' -> 4",
         "button (31,7,41,9)" + kOk,
     }},
    {cmRangeDialog,
     "Range Validators",
     {47, 11},
     34,
     {
         "line (31,2,44,3) L11 range -32768..32767 '+-0123456789' o0",
         "label (13,2,30,3) '-32768 to 32767:' -> 1",
         "line (31,3,44,4) L11 range 10..90 '+0123456789' o2",
         "label (20,3,30,4) '10 to 90:' -> 2",
         "line (31,4,44,5) L11 range -50..0 '+-0123456789' o0",
         "label (20,4,30,5) '-50 to 0:' -> 3",
         "line (31,5,44,6) L11 range 0..1000000 '+0123456789' o2",
         "label (16,5,30,6) '0 to 1000000:' -> 4",
         "line (31,6,44,7) L12 range -2147483648..2147483647 '+-0123456789' o2",
         "label (2,6,30,7) '-2147483648 to +2147483647:' -> 5",
         "button (21,8,31,10)" + kOk,
     }},
    {cmLookupDialog,
     "String Lookup Validators",
     {42, 8},
     42,
     {
         "line (14,2,36,3) L21 validate lookup " + kCpus + " o0",
         "label (7,2,13,3) 'CPUs:' -> 1",
         "line (14,3,36,4) L21 validate lookup Quendal C++|Vexel C|Vexel C++ o0",
         "label (2,3,13,4) 'Compilers:' -> 2",
         "button (16,5,26,7)" + kOk,
     }},
    {cmPictureDialog,
     "Picture Validators",
     {80, 18},
     341,
     {
         "line (46,2,78,3) L31 picture '*!' o0",
         "label (8,2,45,3) 'Any character, letters to uppercase:' -> 1",
         "line (46,3,78,4) L31 picture '*&' o0",
         "label (5,3,45,4) 'Letter only, all uppercase (no spaces):' -> 2",
         "line (46,4,78,5) L31 picture '*?' o0",
         "label (3,4,45,5) 'Upper/lowercase letters only (no spaces):' -> 3",
         "line (46,5,78,6) L31 picture '&*?' o0",
         "label (9,5,45,6) 'As above, first letter capitalized:' -> 4",
         "line (46,6,78,7) L31 picture '!*@' o0",
         "label (6,6,45,7) 'Capitalize first letter of first word:' -> 5",
         "line (46,7,78,8) L31 picture '!*[ * !,@]' o0",
         "label (6,7,45,8) 'Capitalize first letter of every word:' -> 6",
         "line (46,8,78,9) L31 picture '!*[{ ,-,.,(,;,}*{ ,-,.,(,;,}!,@]' o0",
         "label (4,8,45,9) 'Capitalize after a space , - ( or . too:' -> 7",
         "line (46,9,78,10) L31 picture '[+,-]*#[.##]' o1",
         "label (9,9,45,10) 'Number, +/- optional, .## optional:' -> 8",
         "line (46,10,78,11) L31 picture '[+,-]*#[.#[#]]' o1",
         "label (13,10,45,11) 'As above, but either .# or .##:' -> 9",
         "line (46,11,78,12) L31 picture '*#[-*#][;,]*{*#[-*#][;,]}' o0",
         "label (9,11,45,12) 'Numeric ranges (i.e. page numbers):' -> 10",
         "line (46,12,78,13) L31 picture "
         "'{&:,{\\,#,&,;#,;?,;@,;&,;!,;;,;*,;{,;},$,%,(,),-,^,_,~}}"
         "*[{\\,#,&,;#,;?,;@,;&,;!,;;,;*,;{,;},$,%,(,),-,.,^,_,~}]' o0",
         "label (9,12,45,13) 'DOS filename without form checking:' -> 11",
         "button (37,15,47,17)" + kOk,
     }},
    {cmMorePicturesDialog,
     "More Picture Validators",
     {80, 23},
     203,
     {
         "line (48,2,60,3) L11 picture '#####[-####]' o1",
         "label (6,2,47,3) 'US zip code with optional last 4 digits:' -> 1",
         "line (48,3,60,4) L11 picture '{&#&#&#,#####[-####]}' o1",
         "label (12,3,47,4) 'US, Canadian, or British zip code:' -> 2",
         "line (48,4,61,5) L12 picture '###-##-####' o1",
         "label (22,4,47,5) 'SSN with auto dash fill:' -> 3",
         "line (48,5,61,6) L12 picture '###{-}##{-}####' o1",
         "label (13,5,47,6) 'SSN with dash fill by space or -:' -> 4",
         "line (48,6,63,7) L14 picture '[(###)]###-####' o1",
         "label (7,6,47,7) 'Phone number with or without area code:' -> 5",
         "line (48,7,70,8) L21 picture '[(###)]###-####[x#*#]' o1",
         "label (9,7,47,8) 'Phone number with optional extension:' -> 6",
         "line (48,8,64,9) L15 picture '[{1-800-,(###)}]###-####' o1",
         "label (2,8,47,9) 'Phone Number w/optional 1-800- or area code:' -> 7",
         "line (48,9,58,10) L9 picture '{0#,1#,2{0,1,2,3}}:{0,1,2,3,4,5}#[:{0,1,2,3,4,5}#]' o1",
         "label (20,9,47,10) 'Time HH:MM (optional :SS):' -> 8",
         "line (48,10,58,11) L9 picture '{1{:,{0,1,2}:},{2,3,4,5,6,7,8,9}:}{0,1,2,3,4,5}# {AM,PM}' "
         "o1",
         "label (26,10,47,11) 'Time HH:MM AM or PM:' -> 9",
         "line (48,11,58,12) L9 picture '{1[0,1,2],0#,#}/#[#]/##' o1",
         "label (20,11,47,12) 'Date with auto slash fill:' -> 10",
         "line (48,12,58,13) L9 picture '{1[0,1,2],0#,#}/01/##' o1",
         "label (14,12,47,13) 'Date forcing first of the month:' -> 11",
         "line (48,13,53,14) L4 picture 'Feb,Sep,Oct,Nov,Dec,J{an,u{n,l}},Ma{r,y},A{pr,ug}' o1",
         "label (21,13,47,14) 'Abbr. months of the year:' -> 12",
         "line (48,14,58,15) L9 picture '{1st item,2nd item,3rd item}' o1",
         "label (5,14,47,15) 'List selection example: (hit 1, 2, or 3):' -> 13",
         "line (48,15,54,16) L5 picture 'M{iss,s.,r{.,s.}}' o1",
         "label (28,15,47,16) 'Miss/Ms./Mr./Mrs.:' -> 14",
         "line (48,16,60,17) L11 picture "
         "'{D{r.,octor},Father,M{iss,r{s.,.[ ;& Mrs.]},s{.,gr.}},Pastor,Reverend}' o1",
         "label (13,16,47,17) 'Extensive title entry (see code):' -> 15",
         "line (48,17,70,18) L21 picture '|@|*[@|]' o1",
         "label (14,17,47,18) 'Separator example (lead with |):' -> 16",
         "line (48,18,70,19) L21 picture '@|*{@|}' o1",
         "label (11,18,47,19) 'Separator with no leading | needed:' -> 17",
         "button (35,20,45,22)" + kOk,
     }},
    {cmDerivedDialog,
     "Derived Validators",
     {62, 16},
     sizeof(DerivedDialogData),
     {
         "static (33,2,44,3) 'Unformatted'",
         "static (48,2,57,3) 'Formatted'",
         "line (33,3,45,4) L11 numeric -50..50 t0 '[+,-]*#' o3",
         "label (17,3,32,4) 'Numeric short:' -> 1",
         "fmt (47,3,59,4) L11 d0 numeric -50..50 t0 '[+,-]*#' o3",
         "line (33,4,45,5) L11 numeric 0..50 t1 '*#' o3",
         "label (8,4,32,5) 'Numeric unsigned short:' -> 3",
         "fmt (47,4,59,5) L11 d0 numeric 0..50 t1 '*#' o3",
         "line (33,5,45,6) L11 numeric -50..50 t2 '[+,-]*#' o3",
         "label (19,5,32,6) 'Numeric int:' -> 5",
         "fmt (47,5,59,6) L11 d0 numeric -50..50 t2 '[+,-]*#' o3",
         "line (33,6,45,7) L11 numeric 0..50 t3 '*#' o3",
         "label (10,6,32,7) 'Numeric unsigned int:' -> 7",
         "fmt (47,6,59,7) L11 d0 numeric 0..50 t3 '*#' o3",
         "line (33,7,45,8) L11 numeric -500000..500000 t4 '[+,-]*#' o3",
         "label (18,7,32,8) 'Numeric long:' -> 9",
         "fmt (47,7,59,8) L11 d0 numeric -500000..500000 t4 '[+,-]*#' o3",
         "line (33,8,45,9) L11 double -19999.99..19999.99 d2 '[+,-]*#[.[#][#]]' o3",
         "label (16,8,32,9) 'Numeric double:' -> 11",
         "fmt (47,8,59,9) L11 d2 double -19999.99..19999.99 d2 '[+,-]*#[.[#][#]]' o3",
         "line (33,9,45,10) L11 emptypx '###-####' o1",
         "label (2,9,32,10) 'Picture allowing empty field:' -> 13",
         "line (33,10,45,11) L11 iclookup " + kCities + " o0",
         "label (2,10,32,11) 'Case insensitive string list:' -> 14",
         "line (33,11,45,12) L11 custmsg '###-####' " + kMessage + " o1",
         "label (2,11,32,12) 'User definable error message:' -> 15",
         "button (26,13,36,15)" + kOk,
     }},
};

class DialogLayout : public testing::TestWithParam<Layout> {};

TEST_P(DialogLayout, ControlsInInsertionOrder) {
    const Layout& l = GetParam();
    ui::Session s;
    s.command(l.command).then([&](const TMemoryScreen& scr) {
        TDialog* d = topDialog();
        ASSERT_NE(d, nullptr) << scr.screenText();
        EXPECT_EQ(title(), l.title);
        EXPECT_EQ(d->size, l.size);
        EXPECT_EQ(d->options & ofCentered, ofCentered);
        if (l.recordSize != 0) {
            EXPECT_EQ(d->dataSize(), l.recordSize);
        }
        const std::vector<std::string> got = controls();
        EXPECT_EQ(got.size(), l.controls.size());
        for (std::size_t i = 0; i < got.size() && i < l.controls.size(); ++i)
            EXPECT_EQ(got[i], l.controls[i]) << "control " << i + 1;
    });
    s.key(kbEsc);
    s.run<TMyApp>();
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogLayout, testing::ValuesIn(kLayouts), [](const auto& info) {
    std::string n = info.param.title;
    std::erase(n, ' ');
    return n;
});

}  // namespace
