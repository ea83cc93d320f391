// The rows of the Picture and More pictures dialogs, top to bottom: each input line's picture and
// auto-fill flag, its length and extent, and its label. The dialog builders insert these rows;
// the tests and the benchmark read the program's pictures from here, so that a check follows any
// edit to a dialog.
#pragma once

namespace valdemo {

struct PictureRow {
    short labelX;  // the label's first column
    const char* label;
    short lineEndX;  // the input line's end column (exclusive)
    short length;    // the input line's length argument L (at most L - 1 characters)
    const char* picture;
    bool autoFill;
};

// Row i: input line (46, 2 + i, 78, 3 + i), label (labelX, 2 + i, 45, 3 + i).
inline constexpr PictureRow kPictureDialogRows[] = {
    {8, "Any character, letters to uppercase:", 78, 31, "*!", false},
    {5, "Letter only, all uppercase (no spaces):", 78, 31, "*&", false},
    {3, "Upper/lowercase letters only (no spaces):", 78, 31, "*?", false},
    {9, "As above, first letter capitalized:", 78, 31, "&*?", false},
    {6, "Capitalize first letter of first word:", 78, 31, "!*@", false},
    {6, "Capitalize first letter of every word:", 78, 31, "!*[ * !,@]", false},
    {4, "Capitalize after a space , - ( or . too:", 78, 31, "!*[{ ,-,.,(,;,}*{ ,-,.,(,;,}!,@]",
     false},
    {9, "Number, +/- optional, .## optional:", 78, 31, "[+,-]*#[.##]", true},
    {13, "As above, but either .# or .##:", 78, 31, "[+,-]*#[.#[#]]", true},
    {9, "Numeric ranges (i.e. page numbers):", 78, 31, "*#[-*#][;,]*{*#[-*#][;,]}", false},
    {9, "DOS filename without form checking:", 78, 31,
     "{&:,{\\,#,&,;#,;?,;@,;&,;!,;;,;*,;{,;},$,%,(,),-,^,_,~}}"
     "*[{\\,#,&,;#,;?,;@,;&,;!,;;,;*,;{,;},$,%,(,),-,.,^,_,~}]",
     false},
};

// Row i: label (labelX, 2 + i, 47, 3 + i), input line (48, 2 + i, lineEndX, 3 + i).
inline constexpr PictureRow kMorePicturesDialogRows[] = {
    {6, "US zip code with optional last 4 digits:", 60, 11, "#####[-####]", true},
    {12, "US, Canadian, or British zip code:", 60, 11, "{&#&#&#,#####[-####]}", true},
    {22, "SSN with auto dash fill:", 61, 12, "###-##-####", true},
    {13, "SSN with dash fill by space or -:", 61, 12, "###{-}##{-}####", true},
    {7, "Phone number with or without area code:", 63, 14, "[(###)]###-####", true},
    {9, "Phone number with optional extension:", 70, 21, "[(###)]###-####[x#*#]", true},
    {2, "Phone Number w/optional 1-800- or area code:", 64, 15, "[{1-800-,(###)}]###-####", true},
    {20, "Time HH:MM (optional :SS):", 58, 9, "{0#,1#,2{0,1,2,3}}:{0,1,2,3,4,5}#[:{0,1,2,3,4,5}#]",
     true},
    {26, "Time HH:MM AM or PM:", 58, 9, "{1{:,{0,1,2}:},{2,3,4,5,6,7,8,9}:}{0,1,2,3,4,5}# {AM,PM}",
     true},
    {20, "Date with auto slash fill:", 58, 9, "{1[0,1,2],0#,#}/#[#]/##", true},
    {14, "Date forcing first of the month:", 58, 9, "{1[0,1,2],0#,#}/01/##", true},
    {21, "Abbr. months of the year:", 53, 4, "Feb,Sep,Oct,Nov,Dec,J{an,u{n,l}},Ma{r,y},A{pr,ug}",
     true},
    {5, "List selection example: (hit 1, 2, or 3):", 58, 9, "{1st item,2nd item,3rd item}", true},
    {28, "Miss/Ms./Mr./Mrs.:", 54, 5, "M{iss,s.,r{.,s.}}", true},
    {13, "Extensive title entry (see code):", 60, 11,
     "{D{r.,octor},Father,M{iss,r{s.,.[ ;& Mrs.]},s{.,gr.}},Pastor,Reverend}", true},
    {14, "Separator example (lead with |):", 70, 21, "|@|*[@|]", true},
    {11, "Separator with no leading | needed:", 70, 21, "@|*{@|}", true},
};

}  // namespace valdemo
