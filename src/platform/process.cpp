/*
 * Turns Ctrl-Break into a flag for the program to poll, and answers small questions about paths,
 * time and memory.
 */
#include "platform/process.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <limits>

namespace vistrel {
namespace {

struct sigaction previous_break_action;

void catch_user_break(int /*signal*/) { user_break = 1; }

}  // namespace

void trap_user_break() {
    struct sigaction action {};
    action.sa_handler = catch_user_break;
    // Interrupted calls that can be restarted resume, so a loop must look at user_break itself to
    // stop.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &previous_break_action);
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}

void release_user_break() {
    // An impatient second Ctrl-Break must not turn a clean stop into a death by signal.
    if (user_break == 0) sigaction(SIGINT, &previous_break_action, nullptr);
}

std::string_view base_name(std::string_view path) {
    const size_t separator = path.find_last_of("/\\");
    // A path that ends in a separator gives an empty name.
    return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

long clock_seconds() { return std::time(nullptr); }

long free_extended_memory() {
    // sysconf gives -1 when it cannot tell, which counts here as no memory.
    const long unused = std::max(sysconf(_SC_AVPHYS_PAGES), 0L) * sysconf(_SC_PAGESIZE);
    // Starts as unlimited, so that if getrlimit fails the page count alone decides.
    rlimit address_space{RLIM_INFINITY, RLIM_INFINITY};
    getrlimit(RLIMIT_AS, &address_space);
    return static_cast<long>(std::min(static_cast<rlim_t>(unused), address_space.rlim_cur));
}

long largest_free_block() { return std::min<long>(free_extended_memory(), std::numeric_limits<int32_t>::max()); }

}  // namespace vistrel
