// The second program: the first one, but for the patterns that it expands and the free memory that it counts.
#include <cstdint>
#include <limits>

#include "platform/process.h"
#include "support/run.h"

namespace vistrel {
namespace {

constexpr long LARGEST_32_BIT = std::numeric_limits<int32_t>::max();

using SecondProgram = Workspace;

TEST_F(SecondProgram, ExpandsPatternsThatTheFirstTakesAsTheyAre) {
    ASSERT_EQ(run("light <0, 9, -9> object { sphere <0, 0, 3>, 1 }", "-x 20 -y 20").status, 0);
    EXPECT_EQ(shell("vistrelx 'sce*.vis' -x 20 -y 20 -o expanded.tga").status, 0);
    EXPECT_EQ(read("expanded.tga"), read("out.tga"));

    const struct {
        std::string program, pattern;
    } cases[] = {
        {"vistrel", "sce*.vis"},
        {"vistrelx", "none*.vis"},
    };
    for (const auto& [program, pattern] : cases) {
        const Outcome outcome = shell(program + " '" + pattern + "'");
        EXPECT_EQ(outcome.status, 255);
        EXPECT_EQ(outcome.err, program + ": cannot open " + pattern + "\n");
    }
}

// The figure follows "Free memory " in the summary and "Remaining memory " at the end.
std::vector<long> memory_figures(const std::string& out) {
    std::vector<long> figures;
    for (const std::string label : {"Free memory ", "Remaining memory "}) {
        const size_t at = out.find(label);
        figures.push_back(at == std::string::npos ? -1 : std::stol(out.substr(at + label.size())));
    }
    return figures;
}

// The first program's figure is a largest block, which a 32-bit number holds; the second's is all there is.
TEST_F(SecondProgram, CountsAllTheFreeMemory) {
    write("scene.vis", "object { sphere <0, 0, 3>, 1 }");
    const auto plain = memory_figures(shell("vistrel scene.vis -x 2 -y 2 -t 1").out);
    const auto extended = memory_figures(shell("vistrelx scene.vis -x 2 -y 2 -t 1").out);
    for (const long figure : plain) EXPECT_TRUE(figure > 0 && figure <= LARGEST_32_BIT) << figure;
    for (const long figure : extended) EXPECT_GT(figure, 0);

    if (free_extended_memory() < 2 * LARGEST_32_BIT) GTEST_SKIP() << "too little memory here to tell them apart";
    EXPECT_THAT(plain, testing::Each(LARGEST_32_BIT));
    EXPECT_THAT(extended, testing::Each(testing::Gt(LARGEST_32_BIT)));
}

}  // namespace
}  // namespace vistrel
