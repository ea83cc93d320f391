/*
 * Hands out the version string fixed when this source is compiled.
 */
#include <valdemo/version.h>

namespace valdemo {

const char* version() {
    return VALDEMO_VERSION_STRING;
}

}  // namespace valdemo
