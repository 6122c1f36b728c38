#include "platform/events.h"

#include <sys/time.h>
#include <unistd.h>

#include "platform/process.h"
#include "platform/terminal.h"

namespace vistrel {
namespace {

constexpr timeval TICK{.tv_sec = 0, .tv_usec = 40'000};

bool (*attend_to_window)() = nullptr;
bool key_collected = false;

void start_ticking() {
    struct sigaction action {};
    action.sa_handler = [](int /*signal*/) { events_due = 1; };
    action.sa_flags = SA_RESTART;
    sigaction(SIGALRM, &action, nullptr);
    const itimerval timer{.it_interval = TICK, .it_value = TICK};
    setitimer(ITIMER_REAL, &timer, nullptr);
    events_due = 1;
}

bool key_can_come() { return attend_to_window != nullptr || terminal_can_send_keys(); }

}  // namespace

void handle_events() {
    if (attend_to_window != nullptr && attend_to_window()) key_collected = true;
    hold_terminal();
    // Further keys stay in the input, for whoever reads it next.
    if (!key_collected) key_collected = read_terminal_key();
    // Lowered last, so that the render moves on even when a refresh takes longer than a tick.
    events_due = 0;
}

void open_keyboard() {
    open_terminal();
    start_ticking();
}

void watch_window(bool (*attend)()) {
    attend_to_window = attend;
    if (attend != nullptr) start_ticking();
}

bool key_waiting() { return key_collected; }

void discard_key() {
    handle_events();
    key_collected = false;
}

void wait_for_key() {
    for (handle_events(); !key_collected && user_break == 0 && key_can_come(); handle_events()) pause();
    key_collected = false;
}

}  // namespace vistrel
