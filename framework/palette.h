// Colour roles and their PC attributes. Views name the role they draw in; the attribute comes
// from the colour set or, when the screen driver asks for it, from the monochrome set.
#pragma once

#include "framework/types.h"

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
    inputLine,
    inputLineFocused,
    inputLineSelected,
    inputLineArrows,
    buttonNormal,
    buttonDefault,
    buttonFocused,
    buttonHot,
    buttonDisabled,
    buttonShadow,
    staticText,
    shadow,
    errorColor,
    count
};

// Colour schemes a dialog can ask for; the alert scheme is used by error and warning boxes.
enum class ColorScheme : uchar { normal, alert };

// The attribute of a role in a scheme (the monochrome set when screenDriver()->monochrome()).
uchar colorOf(ColorRole role, ColorScheme scheme = ColorScheme::normal);
// The same with the monochrome choice made by the caller.
uchar colorOf(ColorRole role, ColorScheme scheme, bool monochrome);

// A view's palette: entry n (1-based) names the role of the view's colour index n.
struct TPalette {
    const ColorRole* roles;
    uchar count;
};
