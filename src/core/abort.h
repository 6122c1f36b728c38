// Stopping a frame early. Both renderers ask between pixels, and unwind by returning.
#pragma once

#include "core/settings.h"
#include "platform/events.h"
#include "platform/process.h"

namespace vistrel {

// Never cleared: no frame follows one that was stopped.
inline bool aborted = false;

// Whether to stop, by Ctrl-Break or by a key where that was asked for. Also keeps the preview window alive.
inline bool poll_abort() {
    poll_events();
    if (user_break != 0 || (settings.abort_test && key_waiting())) aborted = true;
    return aborted;
}

}  // namespace vistrel
