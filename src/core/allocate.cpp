#include "core/allocate.h"

#include <new>

#include "core/errors.h"

namespace vistrel {

void OnOutOfMemory::report() {
    // Taken off first, so that a report which itself needs memory ends in the general message.
    if (const OnOutOfMemory* guard = std::exchange(innermost_, nullptr)) guard->call_(guard->report_);
    fatal(stderr, "Out of memory\n");
}

void install_out_of_memory_handler() { std::set_new_handler(OnOutOfMemory::report); }

}  // namespace vistrel
