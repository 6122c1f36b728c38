// Standard input as a keyboard: a terminal, or else whatever bytes a pipe or a file holds.
#pragma once

namespace vistrel {

// Until this is called, standard input is neither read nor changed.
void open_terminal();

// False once the input has ended, and while the program runs in the background.
bool terminal_can_send_keys();

// Turns echo and line editing off. To be repeated, since a shell hands the terminal to a job without telling it.
void hold_terminal();

// Reads one key, whole, if there is one. Does not wait for it.
bool read_terminal_key();

}  // namespace vistrel
