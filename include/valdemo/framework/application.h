// TApplication: the program's base class.
#pragma once

#include <valdemo/framework/program.h>

namespace valdemo {

class TApplication : public TProgram {
  public:
    TApplication();
    ~TApplication() override;
};

}  // namespace valdemo
