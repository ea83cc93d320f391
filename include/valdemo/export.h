// VALDEMO_API marks what the libraries export. They are built with hidden visibility, so a
// shared library offers exactly the names so marked; on ELF the same attribute serves the
// library and its users.
#pragma once

#include <valdemo/export.h>

#define VALDEMO_API __attribute__((visibility("default")))
