// The data records the dialogs exchange with the framework: one slice per control in insertion
// order, with no padding between them. A plain input line of length L takes L bytes of
// zero-terminated text; a line whose validator transfers a number takes that number's width.
#pragma once

#include <cstdint>

namespace valdemo {

struct __attribute__((packed)) RangeDialogData {
    char line1[11];      // text, -32768 to 32767
    std::int32_t line2;  // number, 10 to 90
    char line3[11];      // text, -50 to 0
    std::int32_t line4;  // number, 0 to 1000000
    std::int32_t line5;  // number, the whole 32-bit range
};
static_assert(sizeof(RangeDialogData) == 34);

struct __attribute__((packed)) LookupDialogData {
    char cpu[21];
    char compiler[21];
};
static_assert(sizeof(LookupDialogData) == 42);

struct __attribute__((packed)) PictureDialogData {
    char line[11][31];
};
static_assert(sizeof(PictureDialogData) == 341);

struct __attribute__((packed)) MorePicturesDialogData {
    char zip[11];
    char postalCode[11];
    char ssn[12];
    char ssnBySpace[12];
    char phone[14];
    char phoneExtension[21];
    char phoneTollFree[15];
    char time24[9];
    char time12[9];
    char date[9];
    char dateFirstOfMonth[9];
    char month[4];
    char listItem[9];
    char salutation[5];
    char title[11];
    char separated[21];
    char separatedNoLead[21];
};
static_assert(sizeof(MorePicturesDialogData) == 203);

// Numeric fields in pairs (unformatted line, formatted line), then three text fields.
struct __attribute__((packed)) DerivedDialogData {
    std::int16_t shortValue[2];
    std::uint16_t ushortValue[2];
    std::int16_t intValue[2];
    std::uint16_t uintValue[2];
    std::int32_t longValue[2];
    double doubleValue[2];
    char emptyPicture[11];
    char city[11];
    char customMessage[11];
};
static_assert(sizeof(DerivedDialogData) == 73);

}  // namespace valdemo
