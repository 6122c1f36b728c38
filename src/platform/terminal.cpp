#include "platform/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace vistrel {
namespace {

constexpr tcflag_t LINE_EDITING = ICANON | ECHO;
constexpr uint8_t ESCAPE = 0x1B;
constexpr int MAX_SEQUENCE_LENGTH = 32;
constexpr int SEQUENCE_GAP_MS = 25;  // the longest pause between two bytes of one key

bool input_open = false;
termios former_settings;
volatile std::sig_atomic_t settings_changed = 0;

// A background job that touches its terminal is stopped. Other input belongs to no job.
bool in_background() {
    const pid_t owner = tcgetpgrp(STDIN_FILENO);
    return owner > 0 && owner != getpgrp();
}

void stop_line_editing() {
    termios settings{};
    if (tcgetattr(STDIN_FILENO, &settings) != 0 || (settings.c_lflag & LINE_EDITING) == 0) return;
    former_settings = settings;
    settings_changed = 1;
    settings.c_lflag &= ~LINE_EDITING;
    settings.c_cc[VMIN] = 1;
    settings.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &settings);
}

void restore_terminal() {
    if (settings_changed != 0 && !in_background()) tcsetattr(STDIN_FILENO, TCSANOW, &former_settings);
}

// Lets the signal do what it would have done, but only after the terminal is put back.
void restore_terminal_on(int signal) {
    struct sigaction action {};
    sigaction(signal, nullptr, &action);
    if (action.sa_handler != SIG_DFL) return;
    action.sa_flags = static_cast<int>(SA_RESTART | SA_RESETHAND | SA_NODEFER);
    action.sa_handler = [](int caught) {
        const int interrupted_errno = errno;
        restore_terminal();
        std::raise(caught);
        restore_terminal_on(caught);  // reached when a suspended job continues
        errno = interrupted_errno;
    };
    sigaction(signal, &action, nullptr);
}

std::optional<uint8_t> read_byte(int patience_ms) {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    int ready = 0;
    while ((ready = poll(&input, 1, patience_ms)) < 0 && errno == EINTR) patience_ms /= 2;
    if (ready <= 0) return std::nullopt;

    uint8_t byte = 0;
    const ssize_t count = read(STDIN_FILENO, &byte, 1);
    if (count == 1) return byte;
    if (count == 0 || errno != EAGAIN) input_open = false;
    return std::nullopt;
}

// Zero when nothing follows.
uint8_t read_next_byte() { return read_byte(SEQUENCE_GAP_MS).value_or(0); }

// After the escape comes one byte, or "O" and one byte, or "[" with parameters up to a final byte.
void skip_escape_sequence() {
    const uint8_t introducer = read_next_byte();
    if (introducer == 'O') read_next_byte();
    if (introducer != '[') return;
    for (int i = 0; i < MAX_SEQUENCE_LENGTH; ++i) {
        const uint8_t byte = read_next_byte();
        const bool is_parameter = (byte >= ' ' && byte < '@') || byte == '[';
        if (!is_parameter) return;
    }
}

// The leading ones of a UTF-8 character's first byte count its bytes.
void skip_rest_of_character(uint8_t first) {
    for (int i = 1; i < std::countl_one(first); ++i) read_next_byte();
}

}  // namespace

void open_terminal() {
    // Were it closed, the next file opened would take its place.
    input_open = fcntl(STDIN_FILENO, F_GETFD) != -1;
    if (isatty(STDIN_FILENO) == 0) return;
    std::atexit(restore_terminal);
    for (const int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGTSTP, SIGXCPU, SIGUSR1, SIGUSR2, SIGABRT, SIGSEGV}) {
        restore_terminal_on(signal);
    }
    hold_terminal();
}

bool terminal_can_send_keys() { return input_open && !in_background(); }

void hold_terminal() {
    if (terminal_can_send_keys()) stop_line_editing();
}

bool read_terminal_key() {
    if (!terminal_can_send_keys()) return false;
    const std::optional<uint8_t> first = read_byte(0);
    if (!first) return false;
    if (*first == ESCAPE) skip_escape_sequence();
    skip_rest_of_character(*first);
    return true;
}

}  // namespace vistrel
