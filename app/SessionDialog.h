#pragma once

#include <fx.h>

#include <cstddef>
#include <optional>
#include <vector>

#include "journal/Sessions.h"

// What the user chose in the list of sessions with unsaved work.
struct SessionChoice {
    enum class Action { recover, discard };
    Action action = Action::recover;
    std::size_t index = 0;  // into the sessions shown
};

// Lists the sessions (start, last change, unsaved events, drawing), newest
// first, in a modal dialog with Recover, Discard and Cancel; nothing when
// the user cancels.
std::optional<SessionChoice> askSession(FX::FXWindow* owner,
                                        const std::vector<orlek::SessionInfo>& sessions);
