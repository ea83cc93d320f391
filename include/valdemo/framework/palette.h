// Colour roles and their PC attributes. Views name the role they draw in; the attribute comes
// from the set of the draw pass's colour mode: 16 colours, 8 colours or monochrome.
//
// Every text role's pair of colours keeps a WCAG contrast ratio of at least 4.5:1 (frame lines
// 3:1) under the common terminal palettes (xterm's and the VGA one), also in 8 colours where a
// bright foreground shows as bold and a bright background as the dark one. The shadows and the
// desktop pattern are decoration.
#pragma once

#include <valdemo/export.h>
#include <valdemo/objects/types.h>
#include <valdemo/terminal/screen.h>

namespace valdemo {

enum class ColorRole : uchar {
    desktop,
    menuNormal,
    menuSelected,
    menuHot,
    menuSelectedHot,
    menuDisabled,
    menuFrame,
    statusNormal,
    statusHot,
    frameActive,
    framePassive,
    frameIcon,
    dialogTitle,
    dialogInterior,
    label,
    labelHighlighted,
    labelHot,
    labelHighlightedHot,  // the hot letter of the focused field's label
    inputLine,
    inputLineFocused,
    inputLineSelected,
    inputLineArrows,
    buttonNormal,
    buttonDefault,
    buttonFocused,
    buttonHot,
    buttonFocusedHot,
    buttonDisabled,
    buttonShadow,
    staticText,
    shadow,
    errorColor,
    count
};

// Colour schemes a dialog can ask for; the alert scheme is used by error and warning boxes.
enum class ColorScheme : uchar { normal, alert };

// The attribute of a role in a scheme and colour mode.
VALDEMO_API uchar colorOf(ColorRole role, ColorScheme scheme, ColourMode mode);

// A view's palette: entry n (1-based) names the role of the view's colour index n.
struct VALDEMO_API TPalette {
    const ColorRole* roles;
    uchar count;
};

}  // namespace valdemo
