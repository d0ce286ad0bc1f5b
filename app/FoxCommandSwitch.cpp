/*
 * Enables or disables a toolkit button, whose own state answers isEnabled.
 */
#include "app/FoxCommandSwitch.h"

void FoxCommandSwitch::setEnabled(bool enabled) {
    if (enabled) {
        button_->enable();
    } else {
        button_->disable();
    }
}

bool FoxCommandSwitch::isEnabled() const {
    return button_->isEnabled() != FALSE;
}
