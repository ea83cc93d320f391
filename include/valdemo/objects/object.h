// Root of the framework's class hierarchy.
#pragma once

#include <valdemo/export.h>

namespace valdemo {

class VALDEMO_API TObject {
  public:
    virtual ~TObject() = default;
    // Releases what the object holds before it is deleted; owners call it, then delete.
    virtual void shutDown() {}
    // shutDown, then delete; null does nothing.
    static void destroy(TObject* o) {
        if (o != nullptr) {
            o->shutDown();
            delete o;
        }
    }
};

}  // namespace valdemo
