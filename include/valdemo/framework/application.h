// TApplication: the program's base class.
#pragma once

#include <valdemo/export.h>
#include <valdemo/framework/program.h>

namespace valdemo {

class VALDEMO_API TApplication : public TProgram {
  public:
    TApplication();
    ~TApplication() override;
};

}  // namespace valdemo
