#include "core/random.h"

#include <array>
#include <cstddef>

namespace vistrel {
namespace {

constexpr unsigned RANDOM_SEED = 7373;
constexpr unsigned RANDOM_MULTIPLIER = 18829;
constexpr size_t RANDOM_STATE_SIZE = 66;
constexpr size_t RANDOM_WORDS_PER_REFILL = 32;

// A feedback shift register of 521 bits: 65 bytes and the top bit of one more.
using RandomState = std::array<uint8_t, RANDOM_STATE_SIZE>;

constexpr RandomState seed_random() {
    RandomState state{};
    unsigned word = RANDOM_SEED;
    for (size_t i = 0; i < RANDOM_STATE_SIZE; i += 2) {
        word = (word * RANDOM_MULTIPLIER) & 0xFFFF;
        state[i] = static_cast<uint8_t>(word);
        state[i + 1] = static_cast<uint8_t>(word >> 8);
    }
    state.back() &= 0x80;
    return state;
}

void refill_random(RandomState& state) {
    constexpr size_t TAP = 4;
    for (size_t i = 0; i + TAP < RANDOM_STATE_SIZE; ++i) state[i] ^= state[i + TAP];

    // The last bytes take their feedback from the first ones, one bit out of step.
    uint8_t carry = 0;
    for (size_t i = 0; i < TAP; ++i) {
        state[RANDOM_STATE_SIZE - 1 - TAP + i] ^= static_cast<uint8_t>(state[i] >> 1 | carry);
        carry = static_cast<uint8_t>(state[i] << 7);
    }
    state.back() ^= carry;
}

RandomState random_state = seed_random();
size_t random_next = RANDOM_WORDS_PER_REFILL;

}  // namespace

uint16_t get_random_word() {
    if (random_next == RANDOM_WORDS_PER_REFILL) {
        refill_random(random_state);
        random_next = 0;
    }
    const size_t low = 2 * random_next++;
    return static_cast<uint16_t>(random_state[low] | random_state[low + 1] << 8);
}

}  // namespace vistrel
