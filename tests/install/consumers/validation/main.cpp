/*
 * Runs a range validator on a value above its range and a picture validator on a full zip code,
 * printing error text and verdict.
 */
#include <cstdio>

#include <valdemo/validation/filter_validator.h>
#include <valdemo/validation/picture_validator.h>
int main() {
    valdemo::TRangeValidator month(1, 12);
    if (!month.validate("13")) std::printf("%s\n", month.errorMessage().c_str());
    valdemo::TPXPictureValidator zip("#####[-####]", true);
    char text[valdemo::kEditBufferSize] = "12345-6789";
    const bool complete = zip.picture(text, true) == valdemo::Complete;
    std::printf("%s %s\n", text, complete ? "Complete" : "not Complete");
}
