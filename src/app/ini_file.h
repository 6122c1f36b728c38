#pragma once

namespace vistrel {

// Applies vistrel.ini, from the current folder, to the settings. It need not exist, but any fault in it is fatal.
void read_ini_file();

}  // namespace vistrel
