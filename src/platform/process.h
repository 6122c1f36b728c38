// The process itself: Ctrl-Break, its name, the clock and its memory.
#pragma once

#include <csignal>
#include <string_view>

namespace vistrel {

// Set by Ctrl-Break (SIGINT) and by closing the preview window. Never cleared.
inline volatile std::sig_atomic_t user_break = 0;

// From here on Ctrl-Break only sets `user_break`, and a write that cannot succeed fails instead of raising a signal.
void trap_user_break();
void release_user_break();

// What follows the last slash or backslash.
std::string_view base_name(std::string_view path);

long clock_seconds();

// In bytes: the largest block that the plain program could still get, and all that the extended one could.
long largest_free_block();
long free_extended_memory();

}  // namespace vistrel
