// Stream registration of the program's own validators, in this order. Nothing refers to these
// records but the anchor below, which every link against the custom library names (-u, see
// CMakeLists.txt beside this file), so every program that links it has them. TFormattedNumeric
// registers in its own file, which the anchor brings in too.
#include <valdemo/custom/formatted_numeric.h>
#include <valdemo/custom/numeric_validator.h>
#include <valdemo/custom/picture_variants.h>
#include <valdemo/objects/stream.h>

namespace valdemo {

namespace {

const TStreamableClass registerTNumericValidator("TNumericValidator", TNumericValidator::build,
                                                 streamableDelta<TNumericValidator>());
const TStreamableClass registerTEmptyPXValidator("TEmptyPXValidator", TEmptyPXValidator::build,
                                                 streamableDelta<TEmptyPXValidator>());
const TStreamableClass registerTDoubleValidator("TDoubleValidator", TDoubleValidator::build,
                                                streamableDelta<TDoubleValidator>());
const TStreamableClass registerTICStringLookupValidator(
    "TICStringLookupValidator", TICStringLookupValidator::build,
    streamableDelta<TICStringLookupValidator>());
const TStreamableClass registerTPXCustMsgValidator("TPXCustMsgValidator",
                                                   TPXCustMsgValidator::build,
                                                   streamableDelta<TPXCustMsgValidator>());

}  // namespace

// Names TFormattedNumeric's builder, so that its file and its registration come along.
VALDEMO_API extern TStreamable* (*const kCustomStreamsLink)();
TStreamable* (*const kCustomStreamsLink)() = &TFormattedNumeric::build;

}  // namespace valdemo
