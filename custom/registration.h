// Stream registration of the program's own validators.
#pragma once

// Does nothing. The constructors of the five validators call it so that every program using one
// of them links the translation unit holding the registration records, which a static library
// would otherwise leave out.
void keepCustomValidatorRegistrations();
