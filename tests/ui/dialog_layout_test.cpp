// The six dialogs as the real program opens them on an 80 x 25 screen. Their layout is checked on
// the screen: its text against a picture of the whole screen, and the colours of the dialog's
// cells against a picture of those, in which the input lines, the focused line and its label, the
// button and the shadows stand out from the dialog's surface. What the screen does not show is
// checked on the views: each control in insertion order with its kind, texts, line length and
// options, each validator with its settings, the label links and the OK button; the centring and
// the record size; and the extents the screen leaves open: an input line is one row, a label one
// row, a blank and its text wide, ending a blank column before its line, a static text as wide
// as its text.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <valdemo/custom/formatted_numeric.h>
#include <valdemo/custom/numeric_validator.h>
#include <valdemo/custom/picture_variants.h>
#include <valdemo/framework/button.h>
#include <valdemo/framework/label.h>
#include <valdemo/framework/palette.h>
#include <valdemo/framework/statictext.h>
#include <valdemo/framework/window.h>
#include <valdemo/objects/collection.h>
#include <valdemo/validation/filter_validator.h>
#include <valdemo/validation/lookup_validator.h>
#include <valdemo/validation/picture_validator.h>
#include "shell/dialog_data.h"
#include "shell/myapp.h"
#include "support/top_dialog.h"
#include "support/ui_harness.h"

using namespace valdemo;

using namespace shell_ui;

namespace {

// ---- pictures of the screen ----

// A picture's rows: the text between the opening newline of a raw string and its end.
std::vector<std::string> rowsOf(const char* picture) {
    // Splits at each newline without yielding an extra empty row for a final one: "\nab\ncd\n"
    // gives "ab" and "cd", and so does "\nab\ncd". A blank row in the middle of a picture is kept
    // as an empty string, so the row numbers still match the screen.
    std::vector<std::string> rows;
    std::string s = picture;
    // One newline at most is dropped, the one after the opening R"( of a picture. A second one
    // would count as an empty first row and move all the rows below it down by one.
    if (!s.empty() && s.front() == '\n') s.erase(0, 1);
    std::size_t from = 0;
    // `from` is the start of the row being read and `nl` the newline that ends it; the next row
    // starts just behind that newline. The loop ends when no newline is left from `from` on.
    for (std::size_t nl; (nl = s.find('\n', from)) != std::string::npos; from = nl + 1)
        rows.push_back(s.substr(from, nl - from));
    // Keeps a last row that has no newline of its own. The pictures below end with a newline
    // before the closing )", so for them `from` has reached the end of the text and nothing is
    // added.
    if (from < s.size()) rows.push_back(s.substr(from));
    return rows;
}

std::string trimmedRight(std::string s) {
    // For an empty row or one of blanks alone, find_last_not_of gives npos; npos + 1 wraps to 0,
    // so erase(0) clears the whole string. Only the space character is trimmed, and the parameter
    // is a copy, so the caller's row stays as it was.
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// Rows joined by newlines, each without its trailing blanks (a row's width is the screen's or
// the picture's anyway), so that a picture keeps no invisible trailing spaces.
std::string joined(const std::vector<std::string>& rows) {
    // The last row gets a newline too, so the number of rows counts in a comparison: a missing or
    // additional blank row changes the result even though its text is empty. Both the expected and
    // the actual picture must pass through here, or they would differ in trailing blanks.
    std::string s;
    for (const std::string& r : rows) s += trimmedRight(r) + "\n";
    return s;
}

// Covers the full height of the screen, from the title row through the desktop to the status line,
// so a dialog that opens in another place fails as well as one with a wrong text. Colours are not
// part of it; colourPicture() compares those.
std::string screenPicture(const TMemoryScreen& scr) {
    std::vector<std::string> rows;
    for (int y = 0; y < scr.frameSize().y; ++y) rows.push_back(scr.row(y));
    return joined(rows);
}

// The colours of the dialog's cells, one letter per colour, named after a role that has it:
// ' ' the dialog's surface (also its labels, static texts, close box and the button's shadow),
// '=' the frame, '#' an input line (also the title), '@' the focused line (also its label), '%'
// the selected text in it, 'b' the button, 'k' its hot letter, 's' a shadow, '.' the desktop.
struct Shade {
    // The letter as written in the colour pictures. It has to be a single byte, because
    // colourPicture() takes the length of a picture's row as its number of columns.
    char letter;
    // Turned into a screen attribute at each lookup by colorOf(), so a change of the palette needs
    // no change here unless it makes two of the roles equal in colour or separates roles that now
    // share a letter.
    ColorRole role;
};
// The order matters, because shadeOf() takes the first role with the cell's colour. If two roles
// have the same attribute, the earlier letter stands for both and the later one never appears in a
// result, so a role added with a colour already present here could not be told apart in a picture.
constexpr Shade kShades[] = {
    {' ', ColorRole::dialogInterior},    {'=', ColorRole::frameActive},
    {'#', ColorRole::inputLine},         {'@', ColorRole::inputLineFocused},
    {'%', ColorRole::inputLineSelected}, {'b', ColorRole::buttonNormal},
    {'k', ColorRole::buttonHot},         {'s', ColorRole::shadow},
    {'.', ColorRole::desktop},
};

// The attribute is compared with the role's colour in the normal scheme and the sixteen-colour
// mode, so the screen has to be drawn with the same scheme and mode to match at all.
char shadeOf(uchar attr) {
    for (const Shade& s : kShades)
        if (colorOf(s.role, ColorScheme::normal, ColourMode::sixteen) == attr) return s.letter;
    // A colour that belongs to none of the roles. None of the pictures contains a '?', so such a
    // cell inside the compared area makes the comparison fail and shows its place in the printed
    // result.
    return '?';
}

// The shades of the cells from `corner` on, over as many rows as `expected` has and as many
// columns as its longest row.
std::string colourPicture(const TMemoryScreen& scr, TPoint corner,
                          const std::vector<std::string>& expected) {
    // The longest row sets the width because the others may have lost trailing blanks in the
    // source. The letters are ASCII, so size() is a number of columns; a multi-byte character in a
    // colour picture would widen the area read from the screen. For the filter dialog the width is
    // 71: 69 columns of dialog and 2 of shadow.
    std::size_t width = 0;
    for (const std::string& r : expected) width = std::max(width, r.size());
    std::vector<std::string> rows;
    // Reads just the rectangle that the expected picture covers. A cell to the right of its
    // longest row or below its last row is not compared, so a shadow left out of a picture goes
    // unnoticed here.
    for (int y = 0; y < static_cast<int>(expected.size()); ++y) {
        std::string row;
        for (int x = 0; x < static_cast<int>(width); ++x)
            row += shadeOf(scr.attrAt(corner.x + x, corner.y + y));
        rows.push_back(row);
    }
    return joined(rows);
}

std::string str(const char* s) {
    // The quotes tell an empty text ('') from a missing one (null) and make blanks at either end
    // of a text visible in a failure message. Quotes within the text are not escaped.
    return s != nullptr ? "'" + std::string(s) + "'" : "null";
}

std::string list(TStringCollection* c) {
    // A lookup validator without a collection reads "no list", while one whose collection is empty
    // gives an empty string, so the two cases stay distinct.
    if (c == nullptr) return "no list";
    std::string s;
    // Entries come out in the order of the collection's indexes, with '|' between them but not
    // before the first or after the last: three entries give "Vexel C|Vexel C++|Quendal C++" only
    // if they are stored in that order.
    for (ccIndex i = 0; i < c->getCount(); ++i) {
        if (i > 0) s += "|";
        s += static_cast<const char*>(c->at(i));
    }
    return s;
}

std::string validator(TValidator* v) {
    // An input line without a validator is a valid case and must be answered here, since the end
    // of the function reads the validator's options and status.
    if (v == nullptr) return "none";
    std::string s;
    // Shared by the branches that format numbers and by the options at the end. snprintf never
    // writes past its 128 bytes; a longer text would be cut off, which then shows as a mismatch.
    char b[128];
    // dynamic_cast also succeeds for a base class of the object, so in this chain a derived
    // validator has to be asked for before its base. If a base moved up, the derived one would be
    // described under the wrong name and without its own settings, such as the error text here. A
    // new validator class belongs above the classes it derives from.
    if (auto* p = dynamic_cast<TPXCustMsgValidator*>(v)) {
        s = "custmsg " + str(p->pattern) + " " + str(p->errorText);
    } else if (auto* p = dynamic_cast<TEmptyPXValidator*>(v)) {
        s = "emptypx " + str(p->pattern);
    } else if (auto* p = dynamic_cast<TNumericValidator*>(v)) {
        // The casts make the limits fit %ld whatever integer type the fields have. With limits -50
        // and 50, numType 0 and the pattern '[+,-]*#' this branch gives "numeric -50..50 t0
        // '[+,-]*#'", and the end of the function adds " o3" for options 3.
        std::snprintf(b, sizeof b, "numeric %ld..%ld t%d ", static_cast<long>(p->min),
                      static_cast<long>(p->max), static_cast<int>(p->numType));
        s = b + str(p->pattern);
    } else if (auto* p = dynamic_cast<TDoubleValidator*>(v)) {
        // The limits are written with two decimals, so -19999.99 appears in full, while a
        // difference below half a hundredth can vanish in the rounding.
        std::snprintf(b, sizeof b, "double %.2f..%.2f d%d ", p->min, p->max, p->decimals);
        s = b + str(p->pattern);
    } else if (auto* p = dynamic_cast<TPXPictureValidator*>(v)) {
        s = "picture " + str(p->pattern);
    } else if (auto* p = dynamic_cast<TRangeValidator*>(v)) {
        // Shows the permitted characters as well as the limits: 10..90 comes with '+0123456789',
        // whereas -50..0 also has the '-' in its set. A wrong set is thus found even if the limits
        // are right.
        std::snprintf(b, sizeof b, "range %ld..%ld ", static_cast<long>(p->min),
                      static_cast<long>(p->max));
        s = b + str(p->validChars);
    } else if (auto* p = dynamic_cast<TFilterValidator*>(v)) {
        s = "filter " + str(p->validChars);
    } else if (auto* p = dynamic_cast<TICStringLookupValidator*>(v)) {
        // The word before the list is what tells the two lookup validators apart, as both print
        // their entries in the same way.
        s = "iclookup " + list(p->stringList);
    } else if (auto* p = dynamic_cast<TStringLookupValidator*>(v)) {
        s = "lookup " + list(p->stringList);
    } else {
        // No expected line contains this word, so a validator of a class unknown to the chain
        // fails the comparison instead of passing for a similar one.
        s = "other";
    }
    // The buffer can be written again because `s` already holds its own copy of what was in it.
    std::snprintf(b, sizeof b, " o%u", static_cast<unsigned>(v->options));
    // NOT-OK is in none of the expected lines, so a validator whose status is anything but vsOk
    // makes its control differ, even with all other settings right.
    return s + b + (v->status == vsOk ? "" : " NOT-OK");
}

// One line per control of the top dialog (its frame left out), in insertion order.
std::vector<std::string> controls() {
    std::vector<std::string> out;
    TDialog* d = topDialog();
    // Without a dialog the result is empty, which the caller sees as a wrong number of controls.
    if (d == nullptr) return out;
    // The input lines are collected in a pass of their own, so that a label can be given the
    // number of its line wherever the two stand in the insertion order.
    std::vector<TView*> lines;
    for (TView* v : d->views())
        if (dynamic_cast<TInputLine*>(v) != nullptr) lines.push_back(v);
    auto lineNumber = [&](const TView* v) {
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i] == v) return std::to_string(i + 1);
        return std::string("?");
    };
    for (TView* v : d->views()) {
        // The frame is a view of the dialog like the others, but the tables do not list it;
        // without this line each dialog would have one control more than expected.
        if (dynamic_cast<TFrame*>(v) != nullptr) continue;
        // Asked before the plain input line, because a formatted line is an input line as well and
        // would otherwise be listed as "line", without its decimals.
        if (auto* f = dynamic_cast<TFormattedNumeric*>(v)) {
            // L is maxLen + 1, so a line that takes 10 characters reads L11. The same holds for
            // the plain lines below.
            out.push_back("fmt L" + std::to_string(f->maxLen + 1) + " d" +
                          std::to_string(f->decimals) + " " + validator(f->validator));
        } else if (auto* l = dynamic_cast<TInputLine*>(v)) {
            // Of the view's options only ofValidate is reported, and only when set: "line L21
            // validate lookup ..." against "line L11 filter ...". The validator's own options are
            // the number after 'o' at the end.
            out.push_back("line L" + std::to_string(l->maxLen + 1) +
                          ((l->options & ofValidate) != 0 ? " validate " : " ") +
                          validator(l->validator));
        } else if (auto* l = dynamic_cast<TLabel*>(v)) {
            // Labels come before static texts in the chain, so a label that is also a static text
            // is still listed with its link.
            out.push_back("label " + str(l->text) + " -> " + lineNumber(l->link));
        } else if (auto* b = dynamic_cast<TButton*>(v)) {
            // The title is printed raw, with the '~' around its hot letter. The flags are printed
            // as a whole number, so f0 means that none is set, bfDefault included.
            out.push_back("button " + str(b->title) + " cm" + std::to_string(b->command) + " f" +
                          std::to_string(b->flags));
        } else if (auto* t = dynamic_cast<TStaticText*>(v)) {
            out.push_back("static " + str(t->text));
        } else {
            // A control of an unexpected kind keeps its place in the list, so the controls after
            // it are still compared with their own expected lines.
            out.push_back("other");
        }
    }
    return out;
}

// The width of a text as drawn: the '~' around a hot letter takes no column.
int drawnWidth(const char* text) {
    // The result cannot be negative, as there are at most as many '~' as characters. "O~K~" has 4
    // characters, 2 of them marks, and so takes 2 columns. Bytes are counted, which equals columns
    // only for single-byte characters, and `text` must not be null.
    return static_cast<int>(std::strlen(text) - std::count(text, text + std::strlen(text), '~'));
}

// What the screen leaves open: the rows of an input line under the line drawn below it, and the
// blank cells of labels and static texts, which have the dialog's colour. Every input line is one
// row; every label is one row, a blank and its text wide, on its line's row and ending a blank
// column before it; every static text is one row as wide as its text.
void expectOneRowControlsFit() {
    // Needs an open dialog, as the pointer is used unchecked; the caller asserts that before it
    // gets here.
    for (TView* v : topDialog()->views()) {
        // `b` lies just outside the view, so b - a is its size. Positions are relative to the
        // dialog, as are the origins of the linked lines, so the two can be compared directly.
        const TRect r = v->getBounds();
        if (dynamic_cast<TInputLine*>(v) != nullptr) {
            EXPECT_EQ(r.b.y - r.a.y, 1) << "the input line at row " << r.a.y;
        } else if (auto* l = dynamic_cast<TLabel*>(v)) {
            // Names the label in each failure up to the end of this branch, since the checks
            // themselves only print numbers.
            SCOPED_TRACE(l->text);
            EXPECT_EQ(r.b.y - r.a.y, 1);
            // For 'CPUs:' this is 1 + 5 = 6 columns, the six '@' in front of the focused line in
            // the lookup dialog's colour picture.
            EXPECT_EQ(r.b.x - r.a.x, 1 + drawnWidth(l->text));
            // Guards the two uses of the link below. A failure leaves this function at once, so
            // the remaining views are not checked, but the caller's step and the session go on.
            ASSERT_NE(l->link, nullptr);
            EXPECT_EQ(r.a.y, l->link->origin.y);
            // The label's end is exclusive, so this leaves exactly one free column. In the lookup
            // dialog 'CPUs:' covers columns 7 to 12 and ends at 13, and its line starts at 14.
            EXPECT_EQ(r.b.x, l->link->origin.x - 1);
        } else if (auto* t = dynamic_cast<TStaticText*>(v)) {
            SCOPED_TRACE(t->text);
            EXPECT_EQ(r.b.y - r.a.y, 1);
            EXPECT_EQ(r.b.x - r.a.x, drawnWidth(t->text));
        }
    }
}

// ---- the dialogs ----

const char* const kFilterScreen = R"(
  Validator Examples
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░╔═[■]════════════════════ Filter Validators ════════════════════════╗░░░░░░
░░░░░║                                                                   ║░░░░░░
░░░░░║                                   Digits 0-9 only:                ║░░░░░░
░░░░░║                                Uppercase A-Z only:                ║░░░░░░
░░░░░║                                Lowercase a-z only:                ║░░░░░░
░░░░░║   Digits 0-9, +, -, and/or . in no specific order:                ║░░░░░░
░░░░░║                                                                   ║░░░░░░
░░░░░║                                 OK    ▄                           ║░░░░░░
░░░░░║                               ▀▀▀▀▀▀▀▀▀                           ║░░░░░░
░░░░░╚═══════════════════════════════════════════════════════════════════╝░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
 Alt-X Exit
)";

// The shadow lies two columns to the right and one row down: the first row ends in two desktop
// cells, and the last row starts with two. The blank in "=== =" is the mark in the close box.
// There is no '%', because the focused line opens empty and has no text to select. The row under
// the button is blank, as the button's shadow has the surface's colour and shows only in the text
// picture.
const char* const kFilterColours = R"(
=== =====================###################=========================..
=                                                                   =ss
=                                  @@@@@@@@@@@@@@@@@ @@@@@@@@@@@@   =ss
=                                                    ############   =ss
=                                                    ############   =ss
=                                                    ############   =ss
=                                                                   =ss
=                              bbbbkbbbb                            =ss
=                                                                   =ss
=====================================================================ss
..sssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssss
)";

// The lines open filled, so this picture depends on the dialog's starting values as well as on its
// layout; changing one of them means changing its row here. Each value shown lies within the range
// that its label names.
const char* const kRangeScreen = R"(
  Validator Examples
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░╔═[■]═════════ Range Validators ══════════════╗░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░║                                             ║░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░║             -32768 to 32767:  -32000        ║░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░║                    10 to 90:  21            ║░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░║                    -50 to 0:  0             ║░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░║                0 to 1000000:  16384         ║░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░║  -2147483648 to +2147483647:  -2000000      ║░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░║                                             ║░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░║                       OK    ▄               ║░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░║                     ▀▀▀▀▀▀▀▀▀               ║░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░╚═════════════════════════════════════════════╝░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
 Alt-X Exit
)";

// The focused line reads "@%%%%%%@@@@@@": one blank cell, the six characters of -32000 selected,
// and the empty rest. A starting value of another length would change the number of '%' here,
// while the unfocused lines below show no trace of their contents.
const char* const kRangeColours = R"(
=== ==========##################===============..
=                                             =ss
=            @@@@@@@@@@@@@@@@@ @%%%%%%@@@@@@  =ss
=                              #############  =ss
=                              #############  =ss
=                              #############  =ss
=                              #############  =ss
=                                             =ss
=                    bbbbkbbbb                =ss
=                                             =ss
===============================================ss
..sssssssssssssssssssssssssssssssssssssssssssssss
)";

// Both lines open with an entry of their own lists: Intel386 is in kCpus, and Quendal C++ is among
// the compilers in the table below.
const char* const kLookupScreen = R"(
  Validator Examples
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░╔═[■]═══ String Lookup Validators ═══════╗░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░║                                        ║░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░║       CPUs:  Intel386                  ║░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░║  Compilers:  Quendal C++               ║░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░║                                        ║░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░║                  OK    ▄               ║░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░║                ▀▀▀▀▀▀▀▀▀               ║░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░╚════════════════════════════════════════╝░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
 Alt-X Exit
)";

// The eight '%' are the eight characters of Intel386, selected in the focused line. The second
// line also has a text, but without the focus it stays in the plain input colour.
const char* const kLookupColours = R"(
=== ====##########################========..
=                                        =ss
=      @@@@@@ @%%%%%%%%@@@@@@@@@@@@@     =ss
=             ######################     =ss
=                                        =ss
=               bbbbkbbbb                =ss
=                                        =ss
==========================================ss
..ssssssssssssssssssssssssssssssssssssssssss
)";

// The dialog takes all 80 columns, so no desktop is seen beside it, and it leaves two desktop rows
// free above and three below.
const char* const kPictureScreen = R"(
  Validator Examples
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
╔═[■]═════════════════════════ Picture Validators ═════════════════════════════╗
║                                                                              ║
║        Any character, letters to uppercase:                                  ║
║     Letter only, all uppercase (no spaces):                                  ║
║   Upper/lowercase letters only (no spaces):                                  ║
║         As above, first letter capitalized:                                  ║
║      Capitalize first letter of first word:                                  ║
║      Capitalize first letter of every word:                                  ║
║    Capitalize after a space , - ( or . too:                                  ║
║         Number, +/- optional, .## optional:                                  ║
║             As above, but either .# or .##:                                  ║
║         Numeric ranges (i.e. page numbers):                                  ║
║         DOS filename without form checking:                                  ║
║                                                                              ║
║                                                                              ║
║                                       OK    ▄                                ║
║                                     ▀▀▀▀▀▀▀▀▀                                ║
╚══════════════════════════════════════════════════════════════════════════════╝
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
 Alt-X Exit
)";

// There is no shadow at the right edge, as it would fall beyond column 79, the last of the screen.
// The one below the dialog is there, starting two columns in.
const char* const kPictureColours = R"(
=== ==========================####################==============================
=                                                                              =
=       @@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@ @@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@ =
=                                             ################################ =
=                                             ################################ =
=                                             ################################ =
=                                             ################################ =
=                                             ################################ =
=                                             ################################ =
=                                             ################################ =
=                                             ################################ =
=                                             ################################ =
=                                             ################################ =
=                                                                              =
=                                                                              =
=                                    bbbbkbbbb                                 =
=                                                                              =
================================================================================
..ssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssss
)";

// The 23 rows of the dialog fill the screen from the row below the title to the row above the
// status line. One more row would not fit, so a control can be added only by rearranging the
// others.
const char* const kMorePicturesScreen = R"(
  Validator Examples
╔═[■]══════════════════════ More Picture Validators ═══════════════════════════╗
║                                                                              ║
║      US zip code with optional last 4 digits:                                ║
║            US, Canadian, or British zip code:                                ║
║                      SSN with auto dash fill:                                ║
║             SSN with dash fill by space or -:                                ║
║       Phone number with or without area code:                                ║
║         Phone number with optional extension:                                ║
║  Phone Number w/optional 1-800- or area code:                                ║
║                    Time HH:MM (optional :SS):                                ║
║                          Time HH:MM AM or PM:                                ║
║                    Date with auto slash fill:                                ║
║              Date forcing first of the month:                                ║
║                     Abbr. months of the year:                                ║
║     List selection example: (hit 1, 2, or 3):                                ║
║                            Miss/Ms./Mr./Mrs.:                                ║
║             Extensive title entry (see code):                                ║
║              Separator example (lead with |):                                ║
║           Separator with no leading | needed:                                ║
║                                                                              ║
║                                     OK    ▄                                  ║
║                                   ▀▀▀▀▀▀▀▀▀                                  ║
╚══════════════════════════════════════════════════════════════════════════════╝
 Alt-X Exit
)";

// Holds the dialog alone, as no shadow is drawn to its right and the next row down is the status
// line. The lines differ in width, each one cell wider than its L number in the table: L11 takes
// 12 cells, L4 takes 5 and L21 takes 22, so a line drawn one cell too wide shows up in its row.
const char* const kMorePicturesColours = R"(
=== =======================#########################============================
=                                                                              =
=     @@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@ @@@@@@@@@@@@                   =
=                                               ############                   =
=                                               #############                  =
=                                               #############                  =
=                                               ###############                =
=                                               ######################         =
=                                               ################               =
=                                               ##########                     =
=                                               ##########                     =
=                                               ##########                     =
=                                               ##########                     =
=                                               #####                          =
=                                               ##########                     =
=                                               ######                         =
=                                               ############                   =
=                                               ######################         =
=                                               ######################         =
=                                                                              =
=                                  bbbbkbbbb                                   =
=                                                                              =
================================================================================
)";

// The same starting value appears twice in the numeric rows, at the left of the plain line and at
// the right of the formatted one; the double lines show it with two decimals. The last three rows
// have a plain line only.
const char* const kDerivedScreen = R"(
  Validator Examples
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░╔═[■]════════════════ Derived Validators ════════════════════╗░░░░░░░░░
░░░░░░░░░║                                                            ║░░░░░░░░░
░░░░░░░░░║                                Unformatted    Formatted    ║░░░░░░░░░
░░░░░░░░░║                 Numeric short:  0                      0   ║░░░░░░░░░
░░░░░░░░░║        Numeric unsigned short:  0                      0   ║░░░░░░░░░
░░░░░░░░░║                   Numeric int:  0                      0   ║░░░░░░░░░
░░░░░░░░░║          Numeric unsigned int:  0                      0   ║░░░░░░░░░
░░░░░░░░░║                  Numeric long:  0                      0   ║░░░░░░░░░
░░░░░░░░░║                Numeric double:  0.00                0.00   ║░░░░░░░░░
░░░░░░░░░║  Picture allowing empty field:                             ║░░░░░░░░░
░░░░░░░░░║  Case insensitive string list:                             ║░░░░░░░░░
░░░░░░░░░║  User definable error message:                             ║░░░░░░░░░
░░░░░░░░░║                                                            ║░░░░░░░░░
░░░░░░░░░║                            OK    ▄                         ║░░░░░░░░░
░░░░░░░░░║                          ▀▀▀▀▀▀▀▀▀                         ║░░░░░░░░░
░░░░░░░░░╚════════════════════════════════════════════════════════════╝░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
 Alt-X Exit
)";

// The row of the two column headings is blank here, since static texts have the surface's colour;
// their wording is checked in the text picture and their width in expectOneRowControlsFit(). The
// single '%' is the selected 0 of the first line.
const char* const kDerivedColours = R"(
=== =================####################=====================..
=                                                            =ss
=                                                            =ss
=                @@@@@@@@@@@@@@@ @%@@@@@@@@@@  ############  =ss
=                                ############  ############  =ss
=                                ############  ############  =ss
=                                ############  ############  =ss
=                                ############  ############  =ss
=                                ############  ############  =ss
=                                ############                =ss
=                                ############                =ss
=                                ############                =ss
=                                                            =ss
=                         bbbbkbbbb                          =ss
=                                                            =ss
==============================================================ss
..ssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssss
)";

// One dialog's expectations for both parameterised tests: ScreenAsDrawn uses the two pictures,
// ControlsInInsertionOrder the record size and the controls, and both use the command and the
// title.
struct Layout {
    // The command that makes the program open the dialog; a session sends it as its first step.
    ushort command;
    // Serves twice: it is compared with the title of the open dialog, and without its blanks it
    // becomes the name of the test instance, which limits the characters it may have.
    const char* title;
    // In three of the dialogs the size is the sum of the lines' L numbers: 2 * 21 = 42 for the
    // lookups, 11 * 31 = 341 for the pictures, and 203 for the seventeen lines of the second
    // picture dialog. A changed line length there has to be carried into this number too.
    std::size_t recordSize;  // 0: the dialog runs without a record
    // Written exactly as controls() builds them, blanks and quotes included, because they are
    // compared as whole strings.
    std::vector<std::string> controls;
    const char* screen;   // the whole screen as the dialog opens
    const char* colours;  // the dialog's cells with its shadow, from its top-left corner
};

// GoogleTest finds this overload through the namespace of Layout, so it has to stay in the same
// one, with this signature. It makes a failure name the dialog; otherwise the parameter would be
// printed as raw bytes.
void PrintTo(const Layout& l, std::ostream* os) {
    *os << l.title;
}

// Starts with a blank because it is appended to "button". This string and the three below must be
// defined before kLayouts: they are built at run time in the order of their definitions, and the
// table copies their text while it is being built.
const std::string kOk = " 'O~K~' cm10 f0";
// Joined with '|' as list() does it, in the collection's order. That order goes by characters and
// not by numeric value: 80186 comes before 8086, since '1' is less than '8' in the third place.
const std::string kCpus = "80186|8086|8088|Intel286|Intel386|Intel486|Pentium";
const std::string kCities =
    "Boise|Dallas|Houston|Las Vegas|Olympia|Portland|Seattle|Spokane|Tacoma";
// Contains the outer quotes that str() adds. The apostrophes inside stay single, and the two
// blanks after the full stop are part of the text and have to match.
const std::string kMessage =
    "'You can't press OK until you enter the data correctly.  Here's an example: 123-1234'";

// Each row feeds both tests. An entry such as "line L11 range 10..90 '+0123456789' o2" stands for
// an input line with maxLen 10, without ofValidate, whose range validator has these limits,
// characters and options. The label after it, "-> 2", belongs to the second input line, not to the
// second control. The derived dialog's size follows its struct through sizeof; the other sizes are
// literals and have to be adjusted by hand when a record changes.
const Layout kLayouts[] = {
    {cmFilterDialog,
     "Filter Validators",
     0,
     {
         "line L11 filter '1234567890' o0",
         "label 'Digits 0-9 only:' -> 1",
         "line L11 filter 'ABCDEFGHIJKLMNOPQRSTUVWXYZ' o0",
         "label 'Uppercase A-Z only:' -> 2",
         "line L11 filter 'abcdefghijklmnopqrstuvwxyz' o0",
         "label 'Lowercase a-z only:' -> 3",
         "line L11 filter '1234567890+-.' o0",
         "label 'Digits 0-9, +, -, and/or . in no specific order:' -> 4",
         "button" + kOk,
     },
     kFilterScreen,
     kFilterColours},
    {cmRangeDialog,
     "Range Validators",
     34,
     {
         "line L11 range -32768..32767 '+-0123456789' o0",
         "label '-32768 to 32767:' -> 1",
         "line L11 range 10..90 '+0123456789' o2",
         "label '10 to 90:' -> 2",
         "line L11 range -50..0 '+-0123456789' o0",
         "label '-50 to 0:' -> 3",
         "line L11 range 0..1000000 '+0123456789' o2",
         "label '0 to 1000000:' -> 4",
         "line L12 range -2147483648..2147483647 '+-0123456789' o2",
         "label '-2147483648 to +2147483647:' -> 5",
         "button" + kOk,
     },
     kRangeScreen,
     kRangeColours},
    {cmLookupDialog,
     "String Lookup Validators",
     42,
     {
         "line L21 validate lookup " + kCpus + " o0",
         "label 'CPUs:' -> 1",
         "line L21 validate lookup Quendal C++|Vexel C|Vexel C++ o0",
         "label 'Compilers:' -> 2",
         "button" + kOk,
     },
     kLookupScreen,
     kLookupColours},
    {cmPictureDialog,
     "Picture Validators",
     341,
     {
         "line L31 picture '*!' o0",
         "label 'Any character, letters to uppercase:' -> 1",
         "line L31 picture '*&' o0",
         "label 'Letter only, all uppercase (no spaces):' -> 2",
         "line L31 picture '*?' o0",
         "label 'Upper/lowercase letters only (no spaces):' -> 3",
         "line L31 picture '&*?' o0",
         "label 'As above, first letter capitalized:' -> 4",
         "line L31 picture '!*@' o0",
         "label 'Capitalize first letter of first word:' -> 5",
         "line L31 picture '!*[ * !,@]' o0",
         "label 'Capitalize first letter of every word:' -> 6",
         "line L31 picture '!*[{ ,-,.,(,;,}*{ ,-,.,(,;,}!,@]' o0",
         "label 'Capitalize after a space , - ( or . too:' -> 7",
         "line L31 picture '[+,-]*#[.##]' o1",
         "label 'Number, +/- optional, .## optional:' -> 8",
         "line L31 picture '[+,-]*#[.#[#]]' o1",
         "label 'As above, but either .# or .##:' -> 9",
         "line L31 picture '*#[-*#][;,]*{*#[-*#][;,]}' o0",
         "label 'Numeric ranges (i.e. page numbers):' -> 10",
         "line L31 picture "
         "'{&:,{\\,#,&,;#,;?,;@,;&,;!,;;,;*,;{,;},$,%,(,),-,^,_,~}}"
         "*[{\\,#,&,;#,;?,;@,;&,;!,;;,;*,;{,;},$,%,(,),-,.,^,_,~}]' o0",
         "label 'DOS filename without form checking:' -> 11",
         "button" + kOk,
     },
     kPictureScreen,
     kPictureColours},
    {cmMorePicturesDialog,
     "More Picture Validators",
     203,
     {
         "line L11 picture '#####[-####]' o1",
         "label 'US zip code with optional last 4 digits:' -> 1",
         "line L11 picture '{&#&#&#,#####[-####]}' o1",
         "label 'US, Canadian, or British zip code:' -> 2",
         "line L12 picture '###-##-####' o1",
         "label 'SSN with auto dash fill:' -> 3",
         "line L12 picture '###{-}##{-}####' o1",
         "label 'SSN with dash fill by space or -:' -> 4",
         "line L14 picture '[(###)]###-####' o1",
         "label 'Phone number with or without area code:' -> 5",
         "line L21 picture '[(###)]###-####[x#*#]' o1",
         "label 'Phone number with optional extension:' -> 6",
         "line L15 picture '[{1-800-,(###)}]###-####' o1",
         "label 'Phone Number w/optional 1-800- or area code:' -> 7",
         "line L9 picture '{0#,1#,2{0,1,2,3}}:{0,1,2,3,4,5}#[:{0,1,2,3,4,5}#]' o1",
         "label 'Time HH:MM (optional :SS):' -> 8",
         "line L9 picture '{1{:,{0,1,2}:},{2,3,4,5,6,7,8,9}:}{0,1,2,3,4,5}# {AM,PM}' "
         "o1",
         "label 'Time HH:MM AM or PM:' -> 9",
         "line L9 picture '{1[0,1,2],0#,#}/#[#]/##' o1",
         "label 'Date with auto slash fill:' -> 10",
         "line L9 picture '{1[0,1,2],0#,#}/01/##' o1",
         "label 'Date forcing first of the month:' -> 11",
         "line L4 picture 'Feb,Sep,Oct,Nov,Dec,J{an,u{n,l}},Ma{r,y},A{pr,ug}' o1",
         "label 'Abbr. months of the year:' -> 12",
         "line L9 picture '{1st item,2nd item,3rd item}' o1",
         "label 'List selection example: (hit 1, 2, or 3):' -> 13",
         "line L5 picture 'M{iss,s.,r{.,s.}}' o1",
         "label 'Miss/Ms./Mr./Mrs.:' -> 14",
         "line L11 picture "
         "'{D{r.,octor},Father,M{iss,r{s.,.[ ;& Mrs.]},s{.,gr.}},Pastor,Reverend}' o1",
         "label 'Extensive title entry (see code):' -> 15",
         "line L21 picture '|@|*[@|]' o1",
         "label 'Separator example (lead with |):' -> 16",
         "line L21 picture '@|*{@|}' o1",
         "label 'Separator with no leading | needed:' -> 17",
         "button" + kOk,
     },
     kMorePicturesScreen,
     kMorePicturesColours},
    {cmDerivedDialog,
     "Derived Validators",
     sizeof(DerivedDialogData),
     {
         "static 'Unformatted'",
         "static 'Formatted'",
         "line L11 numeric -50..50 t0 '[+,-]*#' o3",
         "label 'Numeric short:' -> 1",
         "fmt L11 d0 numeric -50..50 t0 '[+,-]*#' o3",
         "line L11 numeric 0..50 t1 '*#' o3",
         "label 'Numeric unsigned short:' -> 3",
         "fmt L11 d0 numeric 0..50 t1 '*#' o3",
         "line L11 numeric -50..50 t2 '[+,-]*#' o3",
         "label 'Numeric int:' -> 5",
         "fmt L11 d0 numeric -50..50 t2 '[+,-]*#' o3",
         "line L11 numeric 0..50 t3 '*#' o3",
         "label 'Numeric unsigned int:' -> 7",
         "fmt L11 d0 numeric 0..50 t3 '*#' o3",
         "line L11 numeric -500000..500000 t4 '[+,-]*#' o3",
         "label 'Numeric long:' -> 9",
         "fmt L11 d0 numeric -500000..500000 t4 '[+,-]*#' o3",
         "line L11 double -19999.99..19999.99 d2 '[+,-]*#[.[#][#]]' o3",
         "label 'Numeric double:' -> 11",
         "fmt L11 d2 double -19999.99..19999.99 d2 '[+,-]*#[.[#][#]]' o3",
         "line L11 emptypx '###-####' o1",
         "label 'Picture allowing empty field:' -> 13",
         "line L11 iclookup " + kCities + " o0",
         "label 'Case insensitive string list:' -> 14",
         "line L11 custmsg '###-####' " + kMessage + " o1",
         "label 'User definable error message:' -> 15",
         "button" + kOk,
     },
     kDerivedScreen,
     kDerivedColours},
};

// Adds nothing to the base but the parameter type, so no state passes between tests through it.
// GetParam() gives the row of the table, and each TEST_P on this class runs once for each row.
class DialogLayout : public testing::TestWithParam<Layout> {};

// The calls on the session set up its steps in order, and they take place within run(), which
// starts the program. The function given to then() therefore sees the dialog that the command
// before it opened. It captures by reference, so the locals it uses have to live until run()
// returns.
TEST_P(DialogLayout, ScreenAsDrawn) {
    const Layout& l = GetParam();
    ui::Session s;
    s.command(l.command).then([&](const TMemoryScreen& scr) {
        // Comes first so that a wrong dialog is reported with the screen's text instead of two
        // long picture differences. The assertion leaves just this function; the steps queued
        // after it still follow.
        ASSERT_EQ(title(), l.title) << scr.screenText();
        // An expectation and not an assertion, so the colours are still compared when the text
        // differs.
        EXPECT_EQ(screenPicture(scr), joined(rowsOf(l.screen)));
        const std::vector<std::string> colours = rowsOf(l.colours);
        // U+2554 is the upper left corner of a double frame, which occurs once in each picture:
        // for the filter dialog at column 5, row 7. Taking the position from the screen keeps the
        // colour check independent of where the dialog lies, which the text picture has already
        // checked.
        const TPoint corner = scr.find("\u2554");
        EXPECT_EQ(colourPicture(scr, corner, colours), joined(colours));
    });
    // Queued behind the check, so the dialog is still open while its screen is read.
    s.key(kbEsc);
    s.run<TMyApp>();
}

// Looks at the views themselves and so covers what can be wrong without a visible trace, such as a
// validator's pattern, a label linked to the wrong line or the button's command.
TEST_P(DialogLayout, ControlsInInsertionOrder) {
    const Layout& l = GetParam();
    ui::Session s;
    s.command(l.command).then([&](const TMemoryScreen& scr) {
        TDialog* d = topDialog();
        // Has to precede the uses of `d` below and the call of expectOneRowControlsFit(), which
        // relies on an open dialog.
        ASSERT_NE(d, nullptr) << scr.screenText();
        EXPECT_EQ(title(), l.title);
        // Compares with the whole mask, so if ofCentered has several bits, all of them must be
        // set; a test for non-zero would accept a dialog centred in one direction.
        EXPECT_EQ(d->options & ofCentered, ofCentered);
        // The filter dialog is the one row with size 0, and for it dataSize() is left unchecked.
        if (l.recordSize != 0) {
            EXPECT_EQ(d->dataSize(), l.recordSize);
        }
        const std::vector<std::string> got = controls();
        // A wrong number does not end the check: the loop below still compares the controls that
        // both lists have, and its first mismatch shows where one is missing or was added.
        EXPECT_EQ(got.size(), l.controls.size());
        // Bounded by both lists, so neither is read past its end when their lengths differ. The
        // number in the message counts all controls from 1 and is not the line number used in the
        // labels' links.
        for (std::size_t i = 0; i < got.size() && i < l.controls.size(); ++i)
            EXPECT_EQ(got[i], l.controls[i]) << "control " << i + 1;
        expectOneRowControlsFit();
    });
    s.key(kbEsc);
    s.run<TMyApp>();
}

// The last argument names each instance after its dialog in place of a bare index, so a single
// dialog can be picked with a test filter.
INSTANTIATE_TEST_SUITE_P(Dialogs, DialogLayout, testing::ValuesIn(kLayouts), [](const auto& info) {
    std::string n = info.param.title;
    // GoogleTest accepts only letters, digits and underscores in these names, and they must be
    // unique. "String Lookup Validators" becomes "StringLookupValidators"; a title with other
    // punctuation would need more than its blanks removed.
    std::erase(n, ' ');
    return n;
});

}  // namespace
