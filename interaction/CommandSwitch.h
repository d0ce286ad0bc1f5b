#pragma once

namespace orlek {

// A command the controller enables and disables (the Enter line text button).
class CommandSwitch {
  public:
    virtual ~CommandSwitch() = default;
    virtual void setEnabled(bool enabled) = 0;
    virtual bool isEnabled() const = 0;
};

}  // namespace orlek
