#pragma once

#include <fx.h>

#include "interaction/CommandSwitch.h"

// A command shown as a toolkit button that the controller greys out.
class FoxCommandSwitch : public orlek::CommandSwitch {
  public:
    explicit FoxCommandSwitch(FX::FXButton* button) : button_(button) {}

    void setEnabled(bool enabled) override;
    bool isEnabled() const override;

  private:
    FX::FXButton* button_;
};
