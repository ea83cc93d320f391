// The program's own validators, registered together with the object stream at start-up.
#include "custom/registration.h"

#include "custom/numeric_validator.h"
#include "custom/picture_variants.h"
#include "framework/stream.h"

void keepCustomValidatorRegistrations() {}

namespace {

TStreamableClass registerTNumericValidator("TNumericValidator", TNumericValidator::build,
                                           streamableDelta<TNumericValidator>());
TStreamableClass registerTEmptyPXValidator("TEmptyPXValidator", TEmptyPXValidator::build,
                                           streamableDelta<TEmptyPXValidator>());
TStreamableClass registerTDoubleValidator("TDoubleValidator", TDoubleValidator::build,
                                          streamableDelta<TDoubleValidator>());
TStreamableClass registerTICStringLookupValidator("TICStringLookupValidator",
                                                  TICStringLookupValidator::build,
                                                  streamableDelta<TICStringLookupValidator>());
TStreamableClass registerTPXCustMsgValidator("TPXCustMsgValidator", TPXCustMsgValidator::build,
                                             streamableDelta<TPXCustMsgValidator>());

}  // namespace
