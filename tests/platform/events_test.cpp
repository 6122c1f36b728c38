/*
 * Puts chosen bytes on standard input through a pipe, then opens the keyboard and polls once. What
 * is left in the pipe shows how many bytes the key took.
 */
#include "platform/events.h"

#include <gmock/gmock.h>
#include <unistd.h>

#include <string>

namespace vistrel {
namespace {

// The text, and then the end of the input.
void pipe_to_standard_input(const std::string& text) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    // Nothing reads yet, so the text must fit in the pipe's buffer.
    ASSERT_EQ(write(ends[1], text.data(), text.size()), std::ssize(text));
    dup2(ends[0], STDIN_FILENO);
    close(ends[0]);
    // With no writer left, reads meet the end of the input instead of blocking.
    close(ends[1]);
}

std::string unread_input() {
    std::string text;
    for (char c = 0; read(STDIN_FILENO, &c, 1) == 1;) text += c;
    return text;
}

TEST(Keyboard, TheFirstPollSeesAWaitingKeyAndTakesItWhole) {
    for (const std::string key : {"q", "\n", "\x1B[A", "\x1B[15;2~", "\x1BOP", "\x1B[[A", "\x1Bx", "\xE2\x82\xAC"}) {
        pipe_to_standard_input(key + "rest");
        open_keyboard();
        poll_events();
        EXPECT_TRUE(key_waiting());
        discard_key();
        EXPECT_FALSE(key_waiting());
        EXPECT_EQ(unread_input(), "rest") << testing::PrintToString(key);
    }
}

TEST(Keyboard, TheEndOfTheInputIsNoKeyAndIsNotWaitedFor) {
    pipe_to_standard_input("");
    open_keyboard();
    poll_events();
    EXPECT_FALSE(key_waiting());
    // The test would hang here if the end were waited on.
    wait_for_key();
}

}  // namespace
}  // namespace vistrel
