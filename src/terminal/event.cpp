#include <valdemo/terminal/event.h>

namespace valdemo {

namespace {

// US-layout scan codes for the printable ASCII characters 0x20 to 0x7E.
constexpr uchar kPrintableScan[95] = {
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28,  // space ! " # $ % & '
    0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,  // ( ) * + , - . /
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,  // 0 1 2 3 4 5 6 7
    0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D, 0x34, 0x35,  // 8 9 : ; < = > ?
    0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,  // @ A B C D E F G
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // H I J K L M N O
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11,  // P Q R S T U V W
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x07, 0x0C,  // X Y Z [ \ ] ^ _
    0x29, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,  // ` a b c d e f g
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // h i j k l m n o
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11,  // p q r s t u v w
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x29,        // x y z { | } ~
};

uchar letterScan(char upper) {
    return kPrintableScan[static_cast<uchar>(upper) - 0x20];
}

}  // namespace

ushort getAltCode(char c) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (c < 'A' || c > 'Z') return 0;
    return static_cast<ushort>(letterScan(c) << 8);
}

char getAltChar(ushort keyCode) {
    if ((keyCode & 0xFF) != 0) return 0;
    const uchar scan = static_cast<uchar>(keyCode >> 8);
    for (char c = 'A'; c <= 'Z'; ++c)
        if (letterScan(c) == scan) return c;
    return 0;
}

ushort keyCodeForChar(uchar c) {
    switch (c) {
        case 0x08:
        case 0x7F:
            return kbBack;
        case 0x09:
            return kbTab;
        case 0x0D:
        case 0x0A:
            return kbEnter;
        case 0x1B:
            return kbEsc;
        default:
            break;
    }
    if (c >= 1 && c <= 26)
        return static_cast<ushort>((letterScan(static_cast<char>('A' + c - 1)) << 8) | c);
    if (c >= 0x20 && c <= 0x7E) return static_cast<ushort>((kPrintableScan[c - 0x20] << 8) | c);
    return c;  // characters beyond ASCII (code page 437) carry no scan code
}

}  // namespace valdemo
