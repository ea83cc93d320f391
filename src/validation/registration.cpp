// Stream registration of the stock validators, in this order. Nothing refers to these records
// but the anchor below, which every link against the validation library names (-u, see
// CMakeLists.txt beside this file), so every program that links it has them.
#include <valdemo/objects/stream.h>
#include <valdemo/validation/filter_validator.h>
#include <valdemo/validation/lookup_validator.h>
#include <valdemo/validation/picture_validator.h>
#include <valdemo/validation/validator.h>

namespace valdemo {

namespace {

const TStreamableClass registerTValidator("TValidator", TValidator::build,
                                          streamableDelta<TValidator>());
const TStreamableClass registerTFilterValidator("TFilterValidator", TFilterValidator::build,
                                                streamableDelta<TFilterValidator>());
const TStreamableClass registerTRangeValidator("TRangeValidator", TRangeValidator::build,
                                               streamableDelta<TRangeValidator>());
const TStreamableClass registerTPXPictureValidator("TPXPictureValidator",
                                                   TPXPictureValidator::build,
                                                   streamableDelta<TPXPictureValidator>());
const TStreamableClass registerTLookupValidator("TLookupValidator", TLookupValidator::build,
                                                streamableDelta<TLookupValidator>());
const TStreamableClass registerTStringLookupValidator("TStringLookupValidator",
                                                      TStringLookupValidator::build,
                                                      streamableDelta<TStringLookupValidator>());

}  // namespace

VALDEMO_API extern const int kValidationStreamsLink;
const int kValidationStreamsLink = 1;

}  // namespace valdemo
