#include "platform/wildcards.h"

#include "support/run.h"

namespace vistrel {
namespace {

using Wildcards = Workspace;

TEST_F(Wildcards, BecomeTheSortedMatchesAndOtherWordsStay) {
    for (const char* name : {"b.vis", "a.vis", "a.tga", "ab.vis"}) write(name, "");
    const std::string in = folder.string() + "/";
    const std::vector<std::string> words = {in + "?.vis", "-x", "", in + "*.inc", in + "[a].vis", in + "*.tga"};
    EXPECT_THAT(expand_wildcards(words),
                testing::ElementsAre(in + "a.vis", in + "b.vis", "-x", "", in + "*.inc", in + "[a].vis", in + "a.tga"));
}

TEST_F(Wildcards, AreExpandedByTheSecondProgramOnly) {
    ASSERT_EQ(run("light <0, 9, -9> object { sphere <0, 0, 3>, 1 }", "-x 20 -y 20").status, 0);
    EXPECT_EQ(shell("vistrelx 'sce*.vis' -x 20 -y 20 -o expanded.tga").status, 0);
    EXPECT_EQ(read("expanded.tga"), read("out.tga"));

    const Outcome plain = shell("vistrel 'sce*.vis'");
    EXPECT_NE(plain.status, 0);
    EXPECT_THAT(plain.out + plain.err, testing::HasSubstr("sce*.vis"));
}

}  // namespace
}  // namespace vistrel
