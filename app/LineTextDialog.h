#pragma once

#include <fx.h>

#include <optional>
#include <string>

// Asks for a line's label in a small modal dialog opened at the pointer.
// Returns the accepted text, or nothing when the user cancels.
std::optional<std::string> askLineText(FX::FXApp* app, const std::string& current);
