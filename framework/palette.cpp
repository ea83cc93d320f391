#include "framework/palette.h"

#include "framework/terminal/screen.h"

namespace {

constexpr int kRoles = static_cast<int>(ColorRole::count);

// 16-colour set: background in the high nibble, foreground in the low one.
constexpr uchar kColor[kRoles] = {
    0x13,  // desktop: cyan shade on blue
    0x70,  // menuNormal
    0x20,  // menuSelected
    0x74,  // menuHot
    0x2E,  // menuSelectedHot
    0x78,  // menuDisabled
    0x70,  // menuFrame
    0x70,  // statusNormal
    0x74,  // statusHot
    0x7F,  // frameActive
    0x78,  // framePassive
    0x7A,  // frameIcon
    0x7F,  // dialogTitle
    0x70,  // dialogInterior
    0x70,  // label
    0x7F,  // labelHighlighted
    0x7E,  // labelHot
    0x1F,  // inputLine
    0x30,  // inputLineFocused
    0x2F,  // inputLineSelected
    0x1A,  // inputLineArrows
    0x20,  // buttonNormal
    0x2B,  // buttonDefault
    0x2F,  // buttonFocused
    0x2E,  // buttonHot
    0x78,  // buttonDisabled
    0x70,  // buttonShadow
    0x70,  // staticText
    0x08,  // shadow
    0xCF,  // errorColor
};

// The alert scheme changes the dialog's own surfaces; controls keep their colours.
uchar alert(ColorRole role, uchar normal) {
    switch (role) {
        case ColorRole::frameActive:
            return 0x4F;
        case ColorRole::framePassive:
            return 0x47;
        case ColorRole::frameIcon:
            return 0x4A;
        case ColorRole::dialogTitle:
            return 0x4F;
        case ColorRole::dialogInterior:
            return 0x4F;
        case ColorRole::label:
            return 0x4F;
        case ColorRole::labelHighlighted:
            return 0x4E;
        case ColorRole::labelHot:
            return 0x4E;
        case ColorRole::staticText:
            return 0x4F;
        case ColorRole::buttonShadow:
            return 0x40;
        default:
            return normal;
    }
}

// Monochrome set: 0x07 normal, 0x0F bold, 0x70 reverse, 0x01 underline, 0x09 bold underline.
constexpr uchar kMono[kRoles] = {
    0x07,  // desktop
    0x70,  // menuNormal
    0x07,  // menuSelected
    0x0F,  // menuHot: bold out of the reversed bar and box, as the status line's hot part
    0x0F,  // menuSelectedHot
    0x70,  // menuDisabled
    0x70,  // menuFrame
    0x70,  // statusNormal
    0x0F,  // statusHot
    0x0F,  // frameActive
    0x07,  // framePassive
    0x0F,  // frameIcon
    0x0F,  // dialogTitle
    0x07,  // dialogInterior
    0x07,  // label
    0x0F,  // labelHighlighted
    0x09,  // labelHot
    0x01,  // inputLine
    0x70,  // inputLineFocused
    0x0F,  // inputLineSelected
    0x07,  // inputLineArrows
    0x70,  // buttonNormal
    0x70,  // buttonDefault
    0x0F,  // buttonFocused
    0x09,  // buttonHot
    0x07,  // buttonDisabled
    0x07,  // buttonShadow
    0x07,  // staticText
    0x07,  // shadow
    0x70,  // errorColor
};

}  // namespace

uchar colorOf(ColorRole role, ColorScheme scheme, bool monochrome) {
    const int i = static_cast<int>(role);
    if (i < 0 || i >= kRoles) return monochrome ? 0x70 : 0xCF;
    if (monochrome) return kMono[i];
    return scheme == ColorScheme::alert ? alert(role, kColor[i]) : kColor[i];
}

uchar colorOf(ColorRole role, ColorScheme scheme) {
    const TScreenDriver* d = screenDriver();
    return colorOf(role, scheme, d != nullptr && d->monochrome());
}
