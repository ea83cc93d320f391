#include <valdemo/framework/palette.h>

namespace valdemo {

namespace {

constexpr int kRoles = static_cast<int>(ColorRole::count);

// One role's attribute in each colour mode and scheme: background in the high nibble,
// foreground in the low one.
//
// Only black, blue, green, cyan and grey backgrounds carry text: on the others (red, magenta,
// brown) no foreground reaches 4.5:1 under both the xterm and the VGA palette once a bright
// foreground is shown as the dark colour in bold. Grey, green and cyan take black text (and
// blue on grey and cyan); blue takes grey, white, cyan and yellow. So the 8-colour set differs
// from the 16-colour one only where a bright foreground would turn dark (yellow becomes brown)
// and in the alert scheme, whose red surface needs the bright white of 16 colours.
struct Entry {
    uchar normal;   // 16 colours
    uchar alert;    // 16 colours, error and warning boxes
    uchar normal8;  // 8 colours
    uchar alert8;   // 8 colours, error and warning boxes
    uchar mono;     // monochrome: 0x07 normal, 0x0F bold, 0x70 reverse, 0x01 underline, 0x00 blank
};

constexpr Entry kEntries[kRoles] = {
    // desktop: the pattern; blank under shadows without colour, so that they show
    {0x13, 0x13, 0x13, 0x13, 0x07},
    // menuNormal: menu bar and boxes, black on grey
    {0x70, 0x70, 0x70, 0x70, 0x70},
    // menuSelected: a white on blue bar; without colour the normal rendition in the reversed box
    {0x1F, 0x1F, 0x1F, 0x1F, 0x07},
    // menuHot: blue; without colour underlined, still reversed so it cannot pass for a cursor
    {0x71, 0x71, 0x71, 0x71, 0x79},
    // menuSelectedHot: yellow on the blue bar, light cyan where yellow would be brown
    {0x1E, 0x1E, 0x1B, 0x1B, 0x09},
    // menuDisabled: the text colour, without a hot letter
    {0x70, 0x70, 0x70, 0x70, 0x70},
    // menuFrame
    {0x70, 0x70, 0x70, 0x70, 0x70},
    // statusNormal
    {0x70, 0x70, 0x70, 0x70, 0x70},
    // statusHot
    {0x71, 0x71, 0x71, 0x71, 0x79},
    // frameActive: blue double lines on grey, white on the alert surface
    {0x71, 0x4F, 0x71, 0x0F, 0x0F},
    // framePassive: black single lines, also the passive window's title
    {0x70, 0x4B, 0x70, 0x07, 0x07},
    // frameIcon: the close mark
    {0x70, 0x4E, 0x70, 0x0A, 0x0F},
    // dialogTitle: a white on blue title bar; reversed without colour
    {0x1F, 0x4F, 0x1F, 0x0F, 0x70},
    // dialogInterior
    {0x70, 0x4F, 0x70, 0x07, 0x07},
    // label
    {0x70, 0x4F, 0x70, 0x07, 0x07},
    // labelHighlighted: the focused field's label in the focused field's black on cyan
    {0x30, 0x30, 0x30, 0x30, 0x70},
    // labelHot
    {0x71, 0x4E, 0x71, 0x0B, 0x09},
    // labelHighlightedHot
    {0x31, 0x31, 0x31, 0x31, 0x71},
    // inputLine: white on blue; underlined without colour
    {0x1F, 0x1F, 0x1F, 0x1F, 0x01},
    // inputLineFocused: black on cyan; reversed without colour
    {0x30, 0x30, 0x30, 0x30, 0x70},
    // inputLineSelected: black on green; underlined in the reversed line without colour
    {0x20, 0x20, 0x20, 0x20, 0x71},
    // inputLineArrows
    {0x1B, 0x1B, 0x1B, 0x1B, 0x09},
    // buttonNormal: grey on blue; reversed without colour
    {0x17, 0x17, 0x17, 0x17, 0x70},
    // buttonDefault: white on blue
    {0x1F, 0x1F, 0x1F, 0x1F, 0x70},
    // buttonFocused: the focus colour, black on cyan; without colour bold reversed, and the
    // button adds markers
    {0x30, 0x30, 0x30, 0x30, 0x78},
    // buttonHot: on the faces of normal and default buttons
    {0x1E, 0x1E, 0x1B, 0x1B, 0x79},
    // buttonFocusedHot
    {0x31, 0x31, 0x31, 0x31, 0x79},
    // buttonDisabled
    {0x13, 0x13, 0x13, 0x13, 0x07},
    // buttonShadow: the shadow glyphs on the dialog's surface
    {0x70, 0x40, 0x70, 0x08, 0x07},
    // staticText
    {0x70, 0x4F, 0x70, 0x0F, 0x07},
    // shadow: what lies under a shadow, dimmed; hidden without colour
    {0x08, 0x08, 0x08, 0x08, 0x00},
    // errorColor: a palette index out of range
    {0x4F, 0x4F, 0x0F, 0x0F, 0x70},
};

}  // namespace

uchar colorOf(ColorRole role, ColorScheme scheme, ColourMode mode) {
    const int i = static_cast<int>(role);
    const Entry& e = kEntries[i >= 0 && i < kRoles ? i : static_cast<int>(ColorRole::errorColor)];
    const bool alert = scheme == ColorScheme::alert;
    switch (mode) {
        case ColourMode::monochrome:
            return e.mono;
        case ColourMode::eight:
            return alert ? e.alert8 : e.normal8;
        case ColourMode::sixteen:
            break;
    }
    return alert ? e.alert : e.normal;
}

}  // namespace valdemo
