/*
 * Checks wildcard expansion on a few files in the workspace folder.
 */
#include "platform/wildcards.h"

#include "support/run.h"

namespace vistrel {
namespace {

using Wildcards = Workspace;

TEST_F(Wildcards, BecomeTheSortedMatchesAndOtherWordsStay) {
    for (const char* name : {"b.vis", "a.vis", "a.tga", "ab.vis"}) write(name, "");
    const std::string in = folder.string() + "/";
    // The word with [a] stays although a.vis exists, so brackets are no pattern; ab.vis is too
    // long for the single ?.
    const std::vector<std::string> words = {in + "?.vis", "-x", "", in + "*.inc", in + "[a].vis", in + "*.tga"};
    EXPECT_THAT(expand_wildcards(words),
                testing::ElementsAre(in + "a.vis", in + "b.vis", "-x", "", in + "*.inc", in + "[a].vis", in + "a.tga"));
}

}  // namespace
}  // namespace vistrel
