// The validator interface, the header that code using validators includes. TValidator, its
// vs/vo/vt constants and the edit-buffer size are declared with the framework's input line,
// which calls them (framework/validator_contract.h); the stock validators derived from it are
// in this folder, and validation/registration.cpp registers them with the object stream.
#pragma once

#include "framework/validator_contract.h"
