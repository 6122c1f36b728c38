// The keyboard and the preview window, attended to by the clock from inside the pixel loops.
#pragma once

#include <csignal>

namespace vistrel {

// Raised by a timer some tens of times a second, but only once there is a keyboard or a window to attend to.
inline volatile std::sig_atomic_t events_due = 0;

void handle_events();

// Collects keys and refreshes the window when that is due. Cheap enough to call for every sample.
inline void poll_events() {
    if (events_due != 0) handle_events();
}

// Starts taking keys from standard input, without echo. The terminal is put back however the program ends.
void open_keyboard();

// From now on `attend` is called by the clock, and says whether a key was pressed in the window. Null for no window.
void watch_window(bool (*attend)());

// Whether a key has been collected, from the terminal or the window, and not yet read.
bool key_waiting();

// Reads the waiting key, whole, if there is one.
void discard_key();

// Waits for a key and reads it, whole. Returns at once where none can come, and on Ctrl-Break.
void wait_for_key();

}  // namespace vistrel
