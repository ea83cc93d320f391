// Stream registration of the stock validators, in this order. Nothing refers to these records:
// the validation library is linked whole (see validation/CMakeLists.txt), so every program that
// links it has them.
#include "framework/stream.h"
#include "validation/filter_validator.h"
#include "validation/lookup_validator.h"
#include "validation/picture_validator.h"
#include "validation/validator.h"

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
