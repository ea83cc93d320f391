/*
 * Passes TProgInit, a virtual base, the creators of status line, menu bar and desktop.
 */
#include "framework/application.h"

TApplication::TApplication()
    : TProgInit(&TApplication::initStatusLine, &TApplication::initMenuBar,
                &TApplication::initDeskTop) {}

TApplication::~TApplication() = default;
