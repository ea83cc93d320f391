// TApplication: the program's base class.
#pragma once

#include "framework/program.h"

class TApplication : public TProgram {
  public:
    TApplication();
    ~TApplication() override;
};
