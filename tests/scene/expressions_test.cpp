// What expressions mean to a scene, asked through `if`: the one-pixel picture is white when the condition holds.
#include "support/run.h"

namespace vistrel {
namespace {

class Condition : public Workspace, public testing::WithParamInterface<std::string> {
protected:
    // Black, grey or white; grey stands for "neither branch".
    int color_of(const std::string& scene) const { return render(scene, "-x 1 -y 1").at(0, 0)[0]; }

    bool holds(const std::string& condition) const {
        const int color = color_of("if (" + condition + ") background <1, 1, 1> else background <0, 0, 0>");
        EXPECT_TRUE(color == 0 || color == 255) << color;
        return color == 255;
    }
};

class Holds : public Condition {};
class Fails : public Condition {};

TEST_P(Holds, WhenItShould) { EXPECT_TRUE(holds(GetParam())); }
TEST_P(Fails, WhenItShould) { EXPECT_FALSE(holds(GetParam())); }

INSTANTIATE_TEST_SUITE_P(
    Values, Holds,
    testing::Values(
        // The length between bars is the square of the length.
        "|<3, 4, 0>| == 25", "|-2| == 2", "fabs(<1, 2, 2>) == 9",
        // Both products of two vectors are the cross product.
        "(<1, 2, 3> * <0, 1, 0>)[0] == -3 && (<1, 2, 3> * <0, 1, 0>)[2] == 1",
        "(<1, 2, 3> / <0, 1, 0>)[0] == -3 && (<1, 2, 3> / <0, 1, 0>)[1] == 0", "<1, 2, 3> . <4, 5, 6> == 32",
        "(<2, 4, 6> / 2)[2] == 3", "(2 * <1, 2, 3>)[1] == 4", "1 / 0 > 10 ^ 300",
        // A subscript is truncated toward zero.
        "<1, 2, 3>[2.9] == 3", "<1, 2, 3>[-0.5] == 1", "<1, 2>[2] == 0",
        // Left to right, unary minus before powers, powers before the rest.
        "2 ^ 3 ^ 2 == 64", "-2 ^ 2 == 4", "2 ^ -1 == 0.5", "10 - 2 - 3 == 5", "-<1, 2, 3>[1] == -2", "7 % 4 == 3",
        "fmod(-7, 4) == -3", "8 % 3 ^ 2 == 8", "2 + 3 * 4 == 14",
        // Numbers.
        "12. == 12", "1.5e-3 == 0.0015", "1.5e1 == 15", "1.e2 == 100", "3.e-1 == 0.3", "007 == 7",
        // Functions.
        "sqrt(16) + floor(2.5) + ceil(2.5) + exp(0) + ln(1) + log(100) == 12", "degrees(3) == 3 * 57.29577951308232",
        "radians(180) == 0.017453292519943295 * 180", "visible(<0, 0, 0>, <0, 0, 0>) == 1",
        "rotate(<1, 0, 0>, <0, 0, 90>)[1] > 0.9999999 && |rotate(<1, 0, 0>, <0, 0, 90>) - <0, 1, 0>| < 0.0000001",
        // The octaves of noise are truncated, and one without a count.
        "noise(<0.3, 0.4, 0.5>, 2.9) == noise(<0.3, 0.4, 0.5>, 2)",
        "noise(<0.3, 0.4, 0.5>) == noise(<0.3, 0.4, 0.5>, 1)",
        "|dnoise(<0.3, 0.4, 0.5>, 2.5) - dnoise(<0.3, 0.4, 0.5>, 2)| == 0",
        // Colour names, in any spelling.
        "dark_green[1] == 0.309804 && DarkGreen[1] == 0.309804 && DARKGREEN[0] == 0.184314",
        "Dark_Green[2] == 0.184314", "white[0] == 0.988235", "|navy - navy_blue| == 0 && |gray - grey| == 0",
        // A colour map takes the first entry that holds the key, and is black elsewhere without a default.
        "color_map([0, 0.5, red, blue] [0.5, 1, blue, white])[0.5][2] == 1",
        "|color_map([0, 0.5, red, blue] [0.5, 1, blue, white])[0.25] - <0.5, 0, 0.5>| == 0",
        "|color_map([0, 1, red, blue])[1.5]| == 0", "color_map([0, 1, red, blue], green)[1.5][1] == 1",
        // The conditional gives whichever kind its branch has.
        "(1 < 2 ? 5 : <1, 1, 1>) == 5", "(2 < 1 ? 5 : <1, 1, 1>)[1] == 1",
        // Logic evaluates as its name says; && and || bind alike, from the left.
        "1 < 2 && 2 < 3", "2 < 1 || 1 < 2", "!(2 < 1)", "!(1 < 2) || 2 < 3", "1 < 2 || 2 < 1 && 2 < 1 || 1 < 2"));

INSTANTIATE_TEST_SUITE_P(Values, Fails,
                         testing::Values("1 < 2 && 2 < 1", "2 < 1 || 2 < 1", "!(1 < 2)", "1 < 2 || 2 < 1 && 2 < 1",
                                         // Without a point to read, a variable fails, and so does all that holds it.
                                         "(x < 1 ? 1 : 2) == 1", "(x < 1 ? 1 : 2) == 2", "l == 0", "<1, 1, 1> == 1",
                                         "noise(<0.3, 0.4, 0.5>, 3) == noise(<0.3, 0.4, 0.5>, 2)"));

TEST_F(Condition, FramesAreReadAsTheSceneStandsWhereTheyAreWritten) {
    EXPECT_EQ(color_of("start_frame 7\nend_frame 7\nif (frame == 7) background <1, 1, 1>"), 255);
    EXPECT_EQ(color_of("total_frames 4\nend_frame 0\nif (total_frames == 4 && end_frame == 0 && start_frame == 0) "
                       "background <1, 1, 1>"),
              255);
    EXPECT_EQ(color_of("if (total_frames == 0) background <1, 1, 1>\ntotal_frames 4\nend_frame 0"), 255);
}

TEST_F(Condition, TheVariableLIsZero) { EXPECT_EQ(color_of("background (l == 0 ? <1, 1, 1> : <0.5, 0.5, 0.5>)"), 255); }

TEST_F(Condition, ADefinedStringGivesItsText) {
    write("white.inc", "background <1, 1, 1>\n");
    EXPECT_EQ(color_of("define name \"white.inc\"\ninclude name"), 255);
}

// Both names hash to 189, and so share a list of the symbol table.
TEST_F(Condition, NamesThatShareABucketAreEachFound) {
    EXPECT_EQ(color_of("define sun 1\ndefine abp 2\nif (sun == 1 && abp == 2 && ABP == 2) background <1, 1, 1>"), 255);
}

TEST_F(Condition, ABranchNotTakenDefinesAndBuildsNothing) {
    EXPECT_EQ(color_of("define shade <1, 1, 1>\nif (2 < 1) { define shade <0, 0, 0> background shade }\n"
                       "else background shade"),
              255);
}

}  // namespace
}  // namespace vistrel
