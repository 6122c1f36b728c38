// What a scene can do wrong, and what the program says: status, stream and the very words.
#include "support/run.h"

namespace vistrel {
namespace {

using namespace std::string_literals;

struct Case {
    std::string scene;
    int status;
    std::string out, err;
    std::string options = "-x 2 -y 2";
};

std::ostream& operator<<(std::ostream& out, const Case& c) { return out << testing::PrintToString(c.scene); }

constexpr int FATAL = 1;
constexpr int SCENE_ERROR = 255;

// What every error in the scene language prints. Some messages end in a line end of their own.
std::string scene_error(int line, const std::string& message, const std::string& file = "scene.vis") {
    return "vistrel: error at line " + std::to_string(line) + " of file " + file + "\nvistrel: " + message + "\n";
}

Case error(const std::string& scene, int line, const std::string& message) {
    return {scene, SCENE_ERROR, "", scene_error(line, message)};
}

Case silent(const std::string& scene) { return {scene, 0, "", ""}; }

std::string ball(const std::string& radius) { return "object { sphere <0, 0, 3>, " + radius + " }"; }

// A few include files that the scenes below may name.
class SceneErrors : public Workspace, public testing::WithParamInterface<Case> {
protected:
    SceneErrors() {
        write("light.inc", "light <1, 1, 1>\n");
        write("bad.inc", "light <1, 1, 1>\n\nobject { sphere 1, 1 }\n");
        write("self.inc", "include \"self.inc\"\n");
    }
};

TEST_P(SceneErrors, EndAsTheyShould) {
    const Case& c = GetParam();
    EXPECT_EQ(run(c.scene, c.options), (Outcome{c.status, BANNER + c.out, c.err}));
}

INSTANTIATE_TEST_SUITE_P(
    Lexer, SceneErrors,
    testing::Values(
        // A digit may begin a name, and the longer reading wins.
        error(ball("1e5"), 1, "Token undefined: \"1e5\"\n"), silent("define 1e5 2\n" + ball("1E5")),
        error(ball("1.5E3"), 1, "Syntax error"), error(ball("1e-5"), 1, "Token undefined: \"1e\"\n"),
        error(ball("007x"), 1, "Token undefined: \"007x\"\n"), error(ball(".5"), 1, "Syntax error"),
        // Keywords are written in one case only.
        error("object { Sphere <0, 0, 3>, 1 }", 1, "Syntax error"),
        error("\"a string\nlight <1, 1, 1>", 1, "Syntax error"),
        // A comment may end the file without a line end.
        silent("light <1, 1, 1> # the end"), silent("light <1, 1, 1>\n// the end"),
        // Files from DOS: CR LF is one line end, and Ctrl-Z ends the text. So does a zero byte.
        error("light <1, 1, 1>\r\n\r\nobject { sphere 1, 1 }\r\n", 3, "Bad point expression\n"),
        silent("light <1, 1, 1>\r\n\x1A object {"), silent("light <1, 1, 1>\n\0object {"s),
        // Every line end counts, also those of comments; a backslash escapes nothing.
        error("# one\n// two\n\nobject { sphere 1, 1 }", 4, "Bad point expression\n"),
        silent("define s \"a\\\" light <1, 1, 1> # a comment after a statement"),
        // Bytes above 127 may stand in comments and strings, and nothing has a length limit.
        silent("# caf\xC3\xA9 \xFF\ndefine s \"\xE9t\xE9\"\nlight <1, 1, 1> // " + std::string(300, 'c')),
        error(ball(std::string(300, 'a')), 1, "Token undefined: \"" + std::string(300, 'a') + "\"\n")));

const std::string U_STEPS_143 = repeat(" u_steps 1", 143);
const std::string U_STEPS_160 = repeat(" u_steps 1", 160);

INSTANTIATE_TEST_SUITE_P(
    Parser, SceneErrors,
    testing::Values(
        error("", 1, "Syntax error"), error("viewpoint { }", 1, "Syntax error"),
        error("if (1 < 2) { }", 1, "Syntax error"), error("define t transform { }", 1, "Syntax error"),
        error("define b " + ball("1") + "\nb { }", 2, "Syntax error"), error("include light", 1, "Syntax error"),
        error("light <1, 1, 1>, <1, 1, 1>, <1, 1, 1>", 1, "Syntax error"),
        error("define s surface { color red }\nobject { sphere <0, 0, 3>, 1 s }", 2, "Syntax error"),
        // Relations are only for conditions, and no rule takes !=.
        error("if (x) light <1, 1, 1>", 1, "Syntax error"), error("if (1 < 2 < 3) light <1, 1, 1>", 1, "Syntax error"),
        error("if (1 != 2) light <1, 1, 1>", 1, "Syntax error"),
        // A name defined in a branch not taken stays undefined.
        error("if (2 < 1) { define s surface { color red } " + ball("1 texture { s }") + " }", 1, "Syntax error"),
        error(ball("<1, 1, 1>"), 1, "Bad fexper expression\n"), error(ball("x"), 1, "Bad fexper expression\n"),
        error("object { sphere 1, 1 }", 1, "Bad point expression\n"),
        error("viewpoint { max_trace_depth 0 }", 1, "maxlevel must be between 1 and 63"),
        error("viewpoint { max_trace_depth 64 }", 1, "maxlevel must be between 1 and 63"),
        error("object { polygon 2, <0, 0, 0>, <1, 0, 0> }", 1, "polygons must have at least 3 sides\n"),
        error("object { polygon 3, <0, 0, 0>, <1, 0, 0>, <0, 1, 0>, <1, 1, 0> }", 1,
              "Too many points for the polygon\n"),
        error("object { polygon 4, <0, 0, 0>, <1, 0, 0>, <0, 1, 0> }", 1, "Too few points: the list has 3 of 4"),
        error("object { sweep 1, <0, 0, 1>, 1, <0, 0, 0> }", 1, "sweeps must have at least 1 side\n"),
        error("object { lathe 1, <0, 0, 1>, 0, <0, 0, 0> }", 1, "Failed to allocate lathe data\n"),
        // The parser's stack has room for about 143 modifiers.
        silent(ball("1" + U_STEPS_143)), error(ball("1" + U_STEPS_160), 1, "Parser stack overflow"),
        silent(repeat("if (1 < 2) ", 15) + "light <1, 1, 1>"),
        error(repeat("if (1 < 2) ", 16) + "light <1, 1, 1>", 1, "Too many nested ifs: there may be 15"),
        error(repeat("bounding_slab <1, 0, 0>\n", 6) + "bounding_slab <1, 0, 0>", 7,
              "Too many bounding slabs: max_slab_count is 6"),
        Case{"bounding_slab <0, 0, 0>", 0, "Bad length: 0 in VecNormalize\n", ""},
        // Whole numbers must fit in 16 bits, and a NaN is not a number, whatever its sign.
        error(ball("1 u_steps 40000"), 1, "Number 40000 is out of range: it must be from -32768 to 32767"),
        error(ball("1 u_steps 0 / 0"), 1, "Number nan is not a number"),
        error(ball("1 u_steps -(0 / 0)"), 1, "Number nan is not a number"),
        error("viewpoint { max_trace_depth sqrt(-1) }", 1, "Number nan is not a number"),
        error("total_frames 65536", 1, "Number 65536 is out of range: it must be from -32768 to 32767"),
        Case{"viewpoint { resolution 70000, 2 }", SCENE_ERROR, "",
             scene_error(1, "Number 70000 is out of range: it must be from -32768 to 32767"), ""},
        Case{"viewpoint { resolution 0, 2 }", SCENE_ERROR, "",
             scene_error(1, "Resolution 0x2 is out of range: each must be from 1 to 32767"), ""},
        Case{"viewpoint { resolution -1, -1 }", SCENE_ERROR, "",
             scene_error(1, "Resolution -1x-1 is out of range: each must be from 1 to 32767"), ""},
        // With -R the size is the file's, and here there is no file.
        Case{"viewpoint { resolution -1, -1 }", FATAL, "",
             "Image size -1x-1 is out of range: each must be from 1 to 32767\n", "-R"}));

INSTANTIATE_TEST_SUITE_P(
    NamesAndIncludes, SceneErrors,
    testing::Values(
        error(ball("sin"), 1, "Wrong # of arguments (0) for: \"sin\"\n"),
        error(ball("fmod(1, 2, 3)"), 1, "Wrong # of arguments (3) for: \"fmod\"\n"),
        error(ball("visible(1)"), 1, "Wrong # of arguments (1) for: \"visible\"\n"),
        error(ball("Color_Map"), 1, "Wrong # of arguments (0) for: \"color_map\"\n"),
        error(ball("fmod(1, 2, 3, 4)"), 1, "Too many arguments\n"),
        // Colours are tried only for a bare name.
        error(ball("red(1)"), 1, "Token undefined: \"red\"\n"),
        error(ball("dark green"), 1, "Token undefined: \"dark\"\n"),
        Case{"define a 1\ndefine A 2\nlight <a, a, a>", 0, "Duplicate name, overloading: 'a'\n", ""},
        Case{"define ball " + ball("1") + "\ndefine ball 3\nlight <ball, ball, ball>", 0,
             "Duplicate name, overloading: 'ball'\n", ""},
        // A definition that ends in a brace takes effect at once; one that could go on, only after the next token.
        silent("define b " + ball("1") + "\nb"),
        error("define ball " + ball("1") + "\ndefine b ball\nb", 3, "Syntax error"),
        // The statement after a definition was read before the definition took effect.
        Case{"define ball " + ball("1") + "\ndefine ball 3 ball", FATAL, "Duplicate name, overloading: 'ball'\n",
             "FATAL: Object 'ball' not found in symbol table\n"},
        // A missing include file, or one nested too deeply, is passed over.
        Case{"include \"missing.inc\"\nlight <1, 1, 1>", 0, "Failed to open include file: 'missing.inc'\n", ""},
        Case{"include \"self.inc\"", 0, "Include files nested too deep\n", ""},
        Case{"light <1, 1, 1>\ninclude \"bad.inc\"", SCENE_ERROR, "",
             scene_error(3, "Bad point expression\n", "bad.inc")},
        error("include \"light.inc\"\n\nobject { sphere 1, 1 }", 3, "Bad point expression\n"),
        // A name defined as a string gives its text.
        Case{"define name \"bad.inc\"\ninclude name", SCENE_ERROR, "",
             scene_error(3, "Bad point expression\n", "bad.inc")}));

INSTANTIATE_TEST_SUITE_P(
    Expressions, SceneErrors,
    testing::Values(
        Case{"object { sphere <1, 2, 3>[3], 1 }", FATAL, "Subscript out of bounds in eval\n", ""},
        Case{ball("<1, 2, 3>[-1]"), FATAL, "Subscript out of bounds in eval\n", ""},
        Case{ball("<1, 2, 3>[<1, 1, 1>]"), SCENE_ERROR, "Invalid subscript expression: v1v2v3[v1v1v1]\n",
             scene_error(1, "Bad fexper expression\n")},
        Case{"object { sphere <2, 4, 6> / 0, 1 }", SCENE_ERROR, "Division by 0 in eval_div\n",
             scene_error(1, "Bad point expression\n")},
        error(ball("2 / <1, 1, 1>"), 1, "Bad fexper expression\n"),
        error(ball("1 + <1, 1, 1>"), 1, "Bad fexper expression\n"),
        Case{"object { sphere <0, 0, <1, 1, 1>>, 1 }", SCENE_ERROR, "Invalid vector expression in eval_node\n",
             scene_error(1, "Bad point expression\n")},
        Case{"light <1, 1, 1>\nbackground color_map([0, 1, red, blue])", FATAL, "",
             "Unknown expression type: 278 in eval at line 2\n"},
        // A background that is no constant is kept, and evaluated for each ray; this one gives no colour.
        Case{"background x", FATAL, "", "Unresolved background expression\n"},
        Case{ball("color_map([0, 1, red, blue])[<1, 1, 1>][0]"), SCENE_ERROR,
             "Bad subscript in color map: v1v1v1Invalid subscript expression: "
             "color_map([0, 1, <1, 0, 0>, <0, 0, 1>]\n)[v1v1v1][v0]\n",
             scene_error(1, "Bad fexper expression\n")},
        Case{"object { sphere color_map([0, 1, red, blue], 3)[2], 1 }", SCENE_ERROR, "Bad default color: v3\n",
             scene_error(1, "Bad point expression\n")},
        // The printer shows every kind of node, and so the message stays a warning.
        Case{ball("(!(1 < 2) || 2 <= 1 && l >= i[0] ? <1, 1, 1> : 2 ^ n . w)[<1, 1, 1>]"), SCENE_ERROR,
             "Invalid subscript expression: (((!(v1<v2)||v2<=v1)&&l>=I[v0])?v1v1v1:((v2^N).W))[v1v1v1]\n",
             scene_error(1, "Bad fexper expression\n")},
        Case{ball("(p == x ? fabs(1) + fmod(1, 2) + noise(p, 2) + dnoise(p) + brownian(p, 1) + rotate(p, p) + "
                  "color_wheel(x, y, z) + visible(p, p) + degrees(z) + <y, x> : 0)[<1, 1, 1>]"),
             SCENE_ERROR,
             "Invalid subscript expression: (P==xx?(((((((((fabs(v1)+fmod(v1, v2))+noise(P, v2))+dnoise(P))+"
             "fbm(P, v1))+rotate(P, P))+color_wheel(xx,yy,zz))+visible(P, P))+(v57.2958*zz))+yyxxv0):v0)"
             "[v1v1v1]\n",
             scene_error(1, "Bad fexper expression\n")}));

std::string duplicates(const std::string& name, int count) {
    return repeat("Duplicate name, overloading: '" + name + "'\n", count);
}

const std::string BALL_NAMED_O = "define o " + ball("1") + "\n";

// Every walk over a tree recurses, and a name can double a tree with each line.
INSTANTIATE_TEST_SUITE_P(
    Limits, SceneErrors,
    testing::Values(
        error("bounding_slab <1 / 0, 0, 0>", 1, "Bad bounding slab: its normal must be finite"),
        silent(ball(repeat("1 + ", 999) + "1")),
        error(ball(repeat("1 + ", 1000) + "1"), 1,
              "Expression nested too deeply: it may have 1000 levels, and each term of a sum is one"),
        Case{"define a 1\n" + repeat("define a a + a\n", 15) + "light <a, a, a>", SCENE_ERROR, duplicates("a", 15),
             scene_error(17, "Expression too large: it may have 100000 operators and operands")},
        Case{BALL_NAMED_O + repeat("define o object { o }\n", 999) + "o", 0, duplicates("o", 999), ""},
        Case{BALL_NAMED_O + repeat("define o object { o }\n", 1000) + "o", SCENE_ERROR, duplicates("o", 999),
             scene_error(1001, "Object nested too deeply: CSG, bounds and clips may have 1000 levels")},
        Case{BALL_NAMED_O + repeat("define o object { o + o }\n", 20) + "o", SCENE_ERROR, duplicates("o", 17),
             scene_error(19, "Too many objects: a scene may make 1000000, counting copies and the parts of objects")}));

// Each file includes itself ten times: within the depth allowed that would be millions of files.
TEST_F(Workspace, IncludesHaveALimitInAllAsWellAsInDepth) {
    write("ten.inc", repeat("include \"ten.inc\"\n", 10));
    const Outcome outcome = run("include \"ten.inc\"", "-x 2 -y 2");
    EXPECT_EQ(outcome.status, SCENE_ERROR);
    EXPECT_EQ(outcome.err, scene_error(9, "Too many includes: a scene may have 100000", "ten.inc"));
    const std::string warning = "Include files nested too deep\n";
    EXPECT_GT(outcome.out.size(), BANNER.size() + 1000 * warning.size());
    EXPECT_EQ(outcome.out,
              BANNER + repeat(warning, static_cast<int>((outcome.out.size() - BANNER.size()) / warning.size())));
}

// Neither renderer can carry a ray or a point into the space of an object whose transform has no inverse, so the
// object is left out. That is said once, at the line that flattened it: not again for its bounds, for a second
// flattening, or for the copies of a definition.
TEST_F(Workspace, AnObjectWithoutAnInverseIsLeftOutAndSaidSoOnce) {
    // Seen from aside and above, where the flat shapes would show.
    const std::string setting = "viewpoint { from <3, 4, -5> resolution 8, 6 }\nlight <-5, 5, -5>\n";
    const std::string flattened =
        "object { sphere <0, 0, 0>, 1 bounds object { sphere <0, 0, 0>, 2 } scale <1, 0, 1> rotate <0, 30, 0>\n"
        "    scale <1, 0, 1> }\n"
        "define flat object { sphere <1, 0, 0>, 1 scale <0, 1, 1> }\n"
        "object { flat } object { flat translate <0, 1, 0> }\n";
    const auto left_out = [](int line) {
        return "vistrel: warning at line " + std::to_string(line) +
               " of file scene.vis\nvistrel: The object is left out of the picture: its transform has no inverse\n";
    };
    for (const std::string options : {"", "-S"}) {
        ASSERT_EQ(run(setting, options).status, 0);
        const Image without = decode();
        EXPECT_EQ(run(setting + flattened, options), (Outcome{0, BANNER, left_out(3) + left_out(5)})) << options;
        EXPECT_EQ(decode(), without) << options;
    }
}

}  // namespace
}  // namespace vistrel
