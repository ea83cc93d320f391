#include <valdemo/framework/application.h>

namespace valdemo {

TApplication::TApplication()
    : TProgInit(&TApplication::initStatusLine, &TApplication::initMenuBar,
                &TApplication::initDeskTop) {}

TApplication::~TApplication() = default;

}  // namespace valdemo
