/*
 * Pins words drawn from a generator whose state outlives each call, so nothing else in the process
 * may draw one first.
 */
#include "core/random.h"

#include <gmock/gmock.h>

#include <vector>

namespace vistrel {
namespace {

TEST(Random, StartsWithTheSameWordsInEveryRun) {
    std::vector<int> words(33);
    for (int& word : words) word = get_random_word();
    EXPECT_THAT(std::vector(words.begin(), words.begin() + 4), testing::ElementsAre(61496, 14152, 38952, 22072));
    EXPECT_EQ(words[31], 3893);
    EXPECT_EQ(words[32], 26640);
}

}  // namespace
}  // namespace vistrel
