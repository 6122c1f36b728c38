// What the documents show must work: their scenes, the examples, and the recipe for many cores.
#include <fstream>

#include "support/run.h"

namespace vistrel {
namespace {

namespace fs = std::filesystem;

// The path is fixed when the tests are built, so the documents are found whatever folder a test
// runs in.
const fs::path SOURCE = VISTREL_SOURCE_DIR;
const std::string TINY = "-x 24 -y 14";

// The text of each fenced block that is marked with this language.
std::vector<std::string> blocks_of(const std::string& document, const std::string& language) {
    // The opening fence must be the whole line, so one with a space or another word after the
    // language is passed over. A fence that is never closed runs to the end of the document, and a
    // document that cannot be opened gives no blocks.
    std::vector<std::string> blocks;
    std::ifstream in(SOURCE / document);
    for (std::string line; std::getline(in, line);) {
        if (line != "```" + language) continue;
        blocks.emplace_back();
        while (std::getline(in, line) && line != "```") blocks.back() += line + "\n";
    }
    return blocks;
}

// Called while the suites are being registered, before any test has a folder, so it reads the
// source tree itself. A directory is listed in no fixed order; sorting keeps the order of the
// tests stable.
std::vector<std::string> example_names() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(SOURCE / "examples")) {
        if (entry.path().extension() == ".vis") names.push_back(entry.path().stem());
    }
    std::ranges::sort(names);
    return names;
}

// Works in a copy of examples/, without any pictures that were rendered there.
class Documents : public Workspace {
protected:
    Documents() {
        fs::copy(SOURCE / "examples", folder, fs::copy_options::recursive);
        shell("rm -f *.tga");
    }

    void expect_silent_run(const std::string& scene, const std::string& options) const {
        // The options follow the scene's name, with the size first.
        const auto [status, out, err] = run(scene, TINY + " " + options);
        EXPECT_EQ(status, 0) << options << '\n' << scene;
        // Joining the streams makes a message on either one fail the test.
        EXPECT_EQ(out + err, BANNER) << options << '\n' << scene;
    }

    // A snippet without a viewpoint is shown on the stage.
    void expect_silent_scenes(const std::string& options) const {
        for (const std::string document : {"README.md", "docs/usage.md", "docs/scene-language.md"}) {
            const auto scenes = blocks_of(document, "vis");
            // Without this, a document whose fences were renamed would pass with nothing checked.
            EXPECT_FALSE(scenes.empty()) << document;
            for (const std::string& scene : scenes) {
                // The word counts wherever it stands, even in a comment of the snippet.
                const bool whole = scene.find("viewpoint") != std::string::npos;
                expect_silent_run(whole ? scene : "include \"stage.inc\"\n" + scene, options);
            }
        }
    }
};

TEST_F(Documents, EverySceneShownIsTracedWithoutAMessage) { expect_silent_scenes(""); }
TEST_F(Documents, EverySceneShownIsScannedWithoutAMessage) { expect_silent_scenes("-S"); }

TEST_F(Documents, TheIniFileShownIsAccepted) {
    write("vistrel.ini", blocks_of("docs/usage.md", "ini").at(0));
    expect_silent_run(repeat("light <1, 2, 3>\n", 20), "");
}

TEST_F(Documents, TheParallelRecipeGivesTheFramesOfOneRun) {
    const auto commands = blocks_of("docs/usage.md", "sh");
    // The recipe is known by its first words; if they change in the document, the assertion below
    // stops the test before the end iterator is read.
    const auto recipe = std::ranges::find_if(commands, [](const std::string& c) { return c.starts_with("seq 0"); });
    ASSERT_NE(recipe, commands.end());
    // The recipe runs as it is written, with a `vistrel` that makes tiny pictures.
    write("vistrel", "#!/bin/sh\nexec '" VISTREL_BINARY_DIR "/vistrel' \"$@\" " + TINY + "\n");
    fs::permissions(folder / "vistrel", fs::perms::owner_all);

    // With the folder first in PATH, the recipe's plain `vistrel` is the script above.
    const Outcome jobs = shell("export HOME=\"$PWD\" PATH=\"$PWD:$PATH\"\n" + *recipe);
    ASSERT_EQ(jobs.status, 0) << jobs.out << jobs.err;
    // The second run writes the same names into the same folder, so the first pictures must be out
    // of the way.
    ASSERT_EQ(shell("mkdir jobs plain && mv *.tga jobs").status, 0);
    ASSERT_EQ(shell("./vistrel lighthouse.vis -p 24 -a && mv *.tga plain").status, 0);

    // A frame that only one side has is a difference too.
    const Outcome compared = shell("diff -r jobs plain");
    EXPECT_EQ(compared.status, 0) << compared.out;
    // Equal folders would prove little if the frame number never changed the picture.
    EXPECT_NE(decode("jobs/light000.tga"), decode("jobs/light011.tga"));
}

class Example : public Documents, public testing::WithParamInterface<std::string> {};

TEST_P(Example, IsTracedWithoutAMessage) { expect_silent_run(read(GetParam() + ".vis"), ""); }
TEST_P(Example, IsScannedWithoutAMessage) { expect_silent_run(read(GetParam() + ".vis"), "-S"); }

// The file's stem becomes part of the test's name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Documents, Example, testing::ValuesIn(example_names()),
                         [](const auto& test) { return test.param; });

}  // namespace
}  // namespace vistrel
