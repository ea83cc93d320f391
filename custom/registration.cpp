// Stream registration of the program's own validators, in this order. Nothing refers to these
// records: the custom library is linked whole (see custom/CMakeLists.txt), so every program that
// links it has them. TFormattedNumeric registers in its own file.
#include "custom/numeric_validator.h"
#include "custom/picture_variants.h"
#include "framework/stream.h"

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
