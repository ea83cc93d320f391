/*
 * Picks a palette size, from 0 for no colour up to kDirectColours, out of facts the caller
 * supplies.
 */
#include <valdemo/terminal/colour_support.h>

#include <cstring>

namespace valdemo {

int decideColours(const TColourFacts& f) {
    // This test comes first, so a colorterm of "truecolor" cannot override it.
    if (f.noColor || !f.canSetColours || f.colours < 8) return 0;
    const bool colorterm = f.colorterm != nullptr && (std::strcmp(f.colorterm, "truecolor") == 0 ||
                                                      std::strcmp(f.colorterm, "24bit") == 0);
    if (f.rgbFlag || f.colours >= kDirectColours || colorterm) return kDirectColours;
    if (f.colours >= 256) return 256;
    if (f.colours >= 16) return 16;
    return 8;
}

}  // namespace valdemo
