// Ray-traced pictures whose pixels are worked out here, from the camera, the spheres and the shading model.
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>

#include "core/numbers.h"
#include "support/run.h"
#include "support/vectors.h"

namespace vistrel {
namespace {

// Written out here rather than taken from the program, which is what is being checked.
Vector unit(const Vector& v) { return v / std::sqrt(dot(v, v)); }

std::string text(double number) {
    char written[40];
    std::snprintf(written, sizeof written, "%.10g", number);
    return written;
}

std::string text(const Vector& v) { return "<" + text(v.x) + ", " + text(v.y) + ", " + text(v.z) + ">"; }

// The program's random words, worked out anew: a 66-byte state seeded by a 16-bit multiplier and
// refilled by a shift and exclusive or after every 32 words.
class Words {
public:
    Words() {
        unsigned seed = 7373;
        for (size_t i = 0; i < state_.size(); i += 2) {
            seed = seed * 18829 % 65536;
            state_[i] = static_cast<uint8_t>(seed % 256);
            state_[i + 1] = static_cast<uint8_t>(seed / 256);
        }
        state_[65] &= 0x80;
        refill();
    }

    double uniform() {
        if (next_ > 62) refill();
        const int word = state_[next_] + 256 * state_[next_ + 1];
        next_ += 2;
        return word / 65535.0;
    }

private:
    void refill() {
        for (size_t i = 0; i <= 61; ++i) state_[i] ^= state_[i + 4];
        int carry = 0;
        for (size_t i = 0; i < 4; ++i) {
            const int byte = state_[i];
            state_[61 + i] ^= static_cast<uint8_t>(byte >> 1 | carry);
            carry = byte % 2 == 1 ? 0x80 : 0;
        }
        state_[65] ^= static_cast<uint8_t>(carry);
        next_ = 0;
    }

    std::array<uint8_t, 66> state_{};
    size_t next_ = 0;
};

struct Ball {
    Vector center;
    double radius;
};

struct Lamp {
    Vector color, position;
};

enum class Highlight { PHONG, BLINN };

// Every ball has the same surface, and the eye looks from -z at the origin.
struct Stage {
    std::vector<Ball> balls;
    std::vector<Lamp> lamps;
    Vector color;
    double ambient, diffuse, specular, reflection;
    Vector specular_color;
    Highlight highlight;
    double highlight_degrees;
    Vector background;

    static constexpr int WIDTH = 24, HEIGHT = 18;
    static constexpr double VIEW_DEGREES = 40;
    static constexpr Vector EYE{0, 0, -4};

    std::string scene() const {
        std::string scene = "viewpoint { from " + text(EYE) + " at <0, 0, 0> up <0, 1, 0> angle " + text(VIEW_DEGREES) +
                            " resolution " + std::to_string(WIDTH) + ", " + std::to_string(HEIGHT) + " }\nbackground " +
                            text(background) + "\n";
        for (const auto& [lamp_color, position] : lamps)
            scene += "light " + text(lamp_color) + ", " + text(position) + "\n";
        const std::string surface = "color " + text(color) + " ambient " + text(ambient) + " diffuse " + text(diffuse) +
                                    " specular " + text(specular_color) + ", " + text(specular) + " reflection " +
                                    text(reflection) + " microfacet " +
                                    (highlight == Highlight::PHONG ? "Phong " : "Blinn ") + text(highlight_degrees);
        for (const auto& [center, radius] : balls) {
            scene += "object { sphere " + text(center) + ", " + text(radius) + " texture { surface { " + surface +
                     " } } }\n";
        }
        return scene;
    }

    // The nearest distance at which the ray meets a ball, past `from` and short of `to`.
    std::optional<std::pair<double, Ball>> meet(const Vector& origin, const Vector& direction, double from,
                                                double to) const {
        std::optional<std::pair<double, Ball>> nearest;
        for (const Ball& ball : balls) {
            // |origin + t direction - center|^2 = radius^2, with a direction of unit length.
            const Vector offset = origin - ball.center;
            const double half_b = dot(offset, direction);
            const double c = dot(offset, offset) - ball.radius * ball.radius;
            const double discriminant = half_b * half_b - c;
            if (discriminant < 0) continue;
            for (const double t : {-half_b - std::sqrt(discriminant), -half_b + std::sqrt(discriminant)}) {
                if (from < t && t < to && (!nearest || t < nearest->first)) nearest = {t, ball};
            }
        }
        return nearest;
    }

    // Half the highlight's peak at the given angle: for Phong between the mirrored view and the light, for
    // Blinn between the normal and the halfway vector.
    double highlight_of(const Vector& normal, const Vector& to_light, const Vector& to_eye) const {
        const double angle = highlight_degrees * PI / 180;
        if (highlight == Highlight::PHONG) {
            const Vector mirrored = 2 * dot(to_eye, normal) * normal - to_eye;
            const double cosine = dot(mirrored, to_light);
            return cosine < 0 ? 0 : std::pow(cosine, -std::log(2) / std::log(std::cos(2 * angle)));
        }
        const double cosine = dot(normal, unit(to_eye + to_light));
        return cosine < 0 ? 0 : std::pow(cosine, -std::log(2) / std::log(std::cos(angle)));
    }

    // A ray that would count for no more than a hundredth of its pixel, or that has been mirrored four times,
    // is not followed.
    Vector trace(const Vector& origin, const Vector& direction, int depth, double weight) const {
        const auto hit = meet(origin, direction, 0.001, 1e6);
        if (!hit) return background;

        const auto& [t, ball] = *hit;
        const Vector point = origin + t * direction;
        const Vector normal = (point - ball.center) / ball.radius;
        Vector shade = ambient * color;
        if (reflection * weight > 0.01 && depth < 4) {
            const Vector mirrored = 2 * dot(-direction, normal) * normal + direction;
            shade += reflection * color * trace(point, unit(mirrored), depth + 1, reflection * weight);
        }
        for (const auto& [lamp_color, position] : lamps) {
            const Vector to_light = unit(position - point);
            const double lit = dot(normal, to_light);
            const double distance = std::sqrt(dot(position - point, position - point));
            if (lit <= 0 || meet(point, to_light, 0.001, distance)) continue;
            // Lamps share out their strength, and a lamp's colour tints only its highlight.
            const double strength = 1 / std::sqrt(static_cast<double>(lamps.size()));
            shade += strength * lit * diffuse * color;
            shade += strength * specular * highlight_of(normal, to_light, -direction) * specular_color * lamp_color;
        }
        return shade;
    }

    // Through the point of the picture at a fraction of its width and height from its top left corner.
    Vector sample(double across, double down) const {
        const double half_height = std::tan(VIEW_DEGREES / 2 * PI / 180);
        return trace(EYE, unit({(2 * across - 1) * half_height, (1 - 2 * down) * half_height, 1}), 0, 1);
    }

    Vector corner(int column, int row) const { return sample(column / double{WIDTH}, row / double{HEIGHT}); }

    // Each axis of the offset from the view's centre is drawn at a place of its own in the pixel. Here the
    // screen's axes lie along x and y, so only the first and the fourth of each ray's six numbers count.
    Vector jittered(int column, int row, int rays, Words& words) const {
        Vector sum{};
        for (int i = 0; i < rays; ++i) {
            double draws[6];
            for (double& draw : draws) draw = words.uniform();
            sum += sample((column + draws[0]) / WIDTH, (row + draws[3]) / HEIGHT);
        }
        return sum / rays;
    }

    static Pixel bytes(const Vector& color) {
        Pixel pixel;
        for (int i = 0; i < 3; ++i)
            pixel[static_cast<size_t>(i)] = std::clamp(static_cast<int>(color[i] * 256), 0, 255);
        return pixel;
    }

    // One ray through each pixel's top left corner, the mean of its four corners, or of three rays at random.
    Image picture(const std::string& antialiasing) const {
        Words words;
        Image image{WIDTH, HEIGHT, {}};
        for (int row = 0; row < HEIGHT; ++row) {
            for (int column = 0; column < WIDTH; ++column) {
                Vector pixel = corner(column, row);
                if (antialiasing == "-a") {
                    pixel = 0.25 *
                            (pixel + corner(column + 1, row) + corner(column, row + 1) + corner(column + 1, row + 1));
                } else if (antialiasing == "-J -s 3") {
                    pixel = jittered(column, row, 3, words);
                }
                image.pixels.push_back(bytes(pixel));
            }
        }
        return image;
    }
};

class Traced : public Workspace {};

TEST_F(Traced, ALitSphereIsWhatTheFormulasGive) {
    const Stage one_lamp{.balls = {{{0.2, -0.1, 0.5}, 1.2}},
                         .lamps = {{{1, 1, 1}, {4, 5, -6}}},
                         .color = {0.9, 0.45, 0.2},
                         .ambient = 0.15,
                         .diffuse = 0.7,
                         .specular = 0.6,
                         .reflection = 0,
                         .specular_color = {1, 1, 0.8},
                         .highlight = Highlight::PHONG,
                         .highlight_degrees = 12,
                         .background = {0.1, 0.2, 0.3}};
    Stage red_lamp_and_shadow = one_lamp;
    red_lamp_and_shadow.balls.push_back({{1.1, 0.9, -1.2}, 0.3});
    red_lamp_and_shadow.lamps.push_back({{1, 0.1, 0.1}, {-5, 2, -4}});
    red_lamp_and_shadow.highlight = Highlight::BLINN;
    red_lamp_and_shadow.highlight_degrees = 8;
    Stage mirrors = red_lamp_and_shadow;
    mirrors.reflection = 0.4;

    const struct {
        const Stage& stage;
        std::string options;
    } cases[] = {
        {one_lamp, ""},
        {one_lamp, "-a"},
        {one_lamp, "-J -s 3"},
        {red_lamp_and_shadow, ""},
        {red_lamp_and_shadow, "-a"},
        {mirrors, ""},
        {mirrors, "-J -s 3"},
    };
    for (const auto& [stage, options] : cases) {
        SCOPED_TRACE(options + "\n" + stage.scene());
        const Image traced = render(stage.scene(), options);
        const Image expected = stage.picture(options);
        // A colour that falls on the edge between two bytes may round either way.
        EXPECT_EQ(count_different(traced, expected, 1), 0) << traced << "\n" << expected;
        EXPECT_LT(count_different(traced, expected), Stage::WIDTH * Stage::HEIGHT / 20);
    }
}

// Snell's law, for a normal that faces the incoming ray. Nothing when all of the light is reflected.
std::optional<Vector> bent(const Vector& incident, const Vector& normal, double from_index, double to_index) {
    const double ratio = from_index / to_index;
    const double cos_in = -dot(incident, normal);
    const double sin_out_squared = ratio * ratio * (1 - cos_in * cos_in);
    if (sin_out_squared > 1) return std::nullopt;
    return ratio * incident + (ratio * cos_in - std::sqrt(1 - sin_out_squared)) * normal;
}

// A clear glass ball before a wall whose colour says where it is: each ray enters the ball, leaves it, and shows
// the place on the wall that it reaches.
TEST_F(Traced, GlassBendsTheRaysThatPassThroughIt) {
    constexpr int WIDTH = 24, HEIGHT = 18;
    constexpr double RADIUS = 1.5, INDEX = 1.5, WALL = 6;
    const Vector eye{0, 0, -5};
    const auto wall_color = [&](const Vector& from, const Vector& direction) {
        const Vector on_wall = from + (WALL - from.z) / direction.z * direction;
        return Vector{on_wall.x * 0.1 + 0.5, on_wall.y * 0.1 + 0.5, 0.5};
    };
    // The far one of the two distances along a ray from a point on the ball or before it.
    const auto through_ball = [&](const Vector& from, const Vector& direction, bool far) {
        const double half_b = dot(from, direction);
        return -half_b + (far ? 1 : -1) * std::sqrt(half_b * half_b - dot(from, from) + RADIUS * RADIUS);
    };

    const Image traced =
        render("viewpoint { from " + text(eye) +
               " at <0, 0, 0> angle 40 resolution 24, 18 }\n"
               "object { sphere <0, 0, 0>, " +
               text(RADIUS) + " texture { surface { ambient 0 diffuse 0 transmission 1, " + text(INDEX) +
               " } } }\n"
               "object { disc <0, 0, " +
               text(WALL) +
               ">, <0, 0, -1>, 100 texture { special surface {\n"
               "    color <x * 0.1 + 0.5, y * 0.1 + 0.5, 0.5> ambient 1 diffuse 0 } } }");
    int bent_twice = 0;
    for (int row = 0; row < HEIGHT; ++row) {
        for (int column = 0; column < WIDTH; ++column) {
            const double half_height = std::tan(20 * PI / 180);
            const Vector direction =
                unit({(2.0 * column / WIDTH - 1) * half_height, (1 - 2.0 * row / HEIGHT) * half_height, 1});
            const double squared_miss = dot(eye, eye) - square(dot(eye, direction));
            Vector expected = wall_color(eye, direction);
            if (squared_miss < RADIUS * RADIUS) {
                const Vector entry = eye + through_ball(eye, direction, false) * direction;
                const Vector inside = unit(*bent(direction, entry / RADIUS, 1, INDEX));
                const Vector exit = entry + through_ball(entry, inside, true) * inside;
                // A ball meets a ray at its far side at the angle at which the ray came in, so the ray gets out.
                expected = wall_color(exit, *bent(inside, -exit / RADIUS, INDEX, 1));
                ++bent_twice;
            }
            EXPECT_LE(difference(traced.at(column, row), Stage::bytes(expected)), 1) << column << ", " << row;
        }
    }
    EXPECT_GT(bent_twice, 20);
}

// The middle of the picture is the point of the floor right under the light, at its full strength but for the
// panes of glass that its light comes through.
TEST_F(Traced, ShadowsPassThroughGlassUntilLittleIsLeft) {
    const struct {
        double transmission;
        int panes;
        double light;
    } cases[] = {
        {0.9, 1, 0.9},
        {0.9, 10, std::pow(0.9, 10)},
        {0.9, 11, std::pow(0.9, 10)},  // no more than ten surfaces are looked at
        {0.5, 5, std::pow(0.5, 5)},
        {0.5, 7, std::pow(0.5, 6)},  // three times the square of what is left is below a thousandth
        {0, 1, 0},
    };
    for (const auto& [transmission, panes, light] : cases) {
        std::string scene =
            "viewpoint { from <3, 0, -5> at <0, 0, 0> angle 30 resolution 4, 4 } light <0, 0, -10>\n"
            "object { disc <0, 0, 0>, <0, 0, -1>, 20 texture { surface { ambient 0 diffuse 1 } } }\n";
        for (int i = 0; i < panes; ++i) {
            scene += "object { disc <0, 0, " + text(-9 + 0.1 * i) +
                     ">, <0, 0, 1>, 0.5 texture { surface { transmission " + text(transmission) + ", 1 } } }\n";
        }
        EXPECT_EQ(render(scene).at(2, 2), Stage::bytes(splat(light))) << scene;
    }
}

// Balls leaning every way, sheared by several factors at once, seen directly, in each other and in their shadows.
TEST_F(Traced, TheBoundingSlabsFindWhatEveryObjectFinds) {
    Dice dice;
    std::string scene =
        "viewpoint { from <0, 0, -12> at <0, 0, 0> angle 50 resolution 32, 24 aspect 4 / 3 }\n"
        "background <0.2, 0.3, 0.4> light <6, 8, -10> light <1, 0.8, 0.6>, <-8, 3, -6>\n"
        "define shiny texture { surface { color <0.9, 0.6, 0.3> specular 0.5 reflection 0.4 } }\n";
    for (int i = 0; i < 40; ++i) {
        const Vector shear = dice.within(0.6);
        scene += "object { sphere " + text(dice.within(4)) + ", " + text(dice.between(0.2, 1)) + " shiny scale " +
                 text(dice.within(0.5) + splat(1)) + " rotate " + text(dice.within(90)) + " shear " + text(shear.x) +
                 ", " + text(shear.y) + ", " + text(shear.z) + ", " + text(-shear.y) + ", " + text(shear.x / 2) + ", " +
                 text(shear.z) + " }\n";
    }
    const std::string slabs = "bounding_slab <1, 0, 0> bounding_slab <0, 1, 0> bounding_slab <0, 0, 1>\n";
    for (const std::string options : {"", "-a"}) {
        const Image everything_tried = render(scene, options);
        EXPECT_EQ(render(slabs + scene, options), everything_tried) << options;
        EXPECT_EQ(render("bounding_slab <1, 1, 1>\n" + slabs + scene, options), everything_tried) << options;
    }
}

// The background of an empty scene shows where each sample lies on the grid: x from 0 at the left, z from 1 at the
// top. Every ray of a jittered or supersampled pixel sees the background of that pixel.
TEST_F(Traced, TheBackgroundSeesTheSampleBeingTraced) {
    constexpr int WIDTH = 8, HEIGHT = 4;
    const std::string scene = "background <0, 0, 0> + x * <1, 0, 0> + z * <0, 0, 1>";
    for (const std::string options : {"", "-a", "-J", "-A", "-A -v"}) {
        const bool corners = options == "-a";
        Image expected{WIDTH, HEIGHT, {}};
        for (int row = 0; row < HEIGHT; ++row) {
            for (int column = 0; column < WIDTH; ++column) {
                const double shift = corners ? 0.5 : 0;
                expected.pixels.push_back(Stage::bytes({(column + shift) / WIDTH, 0, (HEIGHT - row - shift) / HEIGHT}));
            }
        }
        EXPECT_EQ(render(scene, "-x 8 -y 4 " + options), expected) << options;
    }
}

// From within a ball, with a light beside the eye: its inside faces away from the light, and only a surface lit on
// both sides shows more than its ambient share.
TEST_F(Traced, TheInsideOfABallIsLitWhenBothSidesAre) {
    const std::string scene =
        "viewpoint { from <0, 0, 0> at <0, 0, 1> angle 20 resolution 4, 4 } light <0, 0, 0.001>\n"
        "object { sphere <0, 0, 0>, 10 texture { surface { ambient 0.1 diffuse 0.5 } } }";
    EXPECT_EQ(render(scene, "-q 31").at(2, 2), Stage::bytes(splat(0.1 + 0.5)));
    EXPECT_EQ(render(scene, "-q 23").at(2, 2), Stage::bytes(splat(0.1)));
}

// Level 2 counts the rows of samples and level 3 every sample, with the corners and the border around the picture.
TEST_F(Traced, CountsRowsAndSamplesAsItGoes) {
    const auto sample = [](int row, int column) { return "\r[" + text(row) + ", " + text(column) + "]     "; };
    const struct {
        std::string options, err;
    } cases[] = {
        {"-t 1", ""},
        {"-t 2", "\r0 \r1 \n"},
        {"-t 2 -v", "\r1 \r0 \n"},
        {"-t 2 -a", "\r0 \r1 \r2 \n"},
        {"-t 2 -A", "\r-1 \r0 \r1 \r2 \n"},
        {"-t 2 -A -v", "\r2 \r1 \r0 \r-1 \n"},
        {"-t 3", sample(0, 0) + sample(0, 1) + sample(1, 0) + sample(1, 1) + "\n"},
        {"-t 3 -J -v", sample(1, 0) + sample(1, 1) + sample(0, 0) + sample(0, 1) + "\n"},
        {"-t 3 -a", sample(0, 0) + sample(0, 1) + sample(0, 2) + sample(1, 0) + sample(1, 1) + sample(1, 2) +
                        sample(2, 0) + sample(2, 1) + sample(2, 2) + "\n"},
        {"-t 4", "\n"},
    };
    for (const auto& [options, err] : cases) {
        const Outcome outcome = run("object { sphere <0, 0, 3>, 1 }", "-x 2 -y 2 " + options);
        EXPECT_EQ(outcome.status, 0) << options;
        EXPECT_EQ(outcome.err, err) << options;
    }
}

TEST_F(Traced, TellsWhatWentWrongOnTheRightStream) {
    std::string seventeen_balls_in_a_row = "object { sphere <0, 0, 3>, 1 }";
    for (int i = 2; i <= 17; ++i) seventeen_balls_in_a_row += " + object { sphere <0, 0, " + text(3 * i) + ">, 1 }";
    std::string twelve_balls_within_slabs = "bounding_slab <1, 0, 0> bounding_slab <0, 1, 0> bounding_slab <0, 0, 1>";
    for (int i = 1; i <= 12; ++i) twelve_balls_within_slabs += " object { sphere <0, 0, " + text(3 * i) + ">, 1 }";

    const struct {
        std::string ini, scene;
        int status;
        std::string out, err;
    } cases[] = {
        {"", "background x object { sphere <0, 0, 5>, 0.1 }", 1, "", "Unresolved background expression\n"},
        {"", repeat("light <1, 1, 1> ", 6), 1, "", "Too many lights: 5\n"},
        {"", "light <0, 0, 0>", 0, "Bad length: 0 in VecNormalize\n", ""},
        // One list holds 32 hits, and the one message is for the whole run.
        {"", "object { " + seventeen_balls_in_a_row + " }", 0, "", "Information loss: too many intersections\n"},
        {"", "total_frames 1 object { " + seventeen_balls_in_a_row + " }", 0, "",
         "Information loss: too many intersections\n"},
        {"max_queue_size 3\n", twelve_balls_within_slabs, 1, "",
         "Exhausted priority queue space, 3 too small\nSet 'max_queue_size' in VISTREL.INI to correct\n"},
        {"max_queue_size 100\n", twelve_balls_within_slabs, 0, "", ""},
        {"", "object { sphere <0, 0, 3>, 1 texture { surface { color 1 } } }", 0, "Bad vector in generate_surface\n",
         ""},
        {"", "object { sphere <0, 0, 3>, 1 texture { surface { transmission <1, 1, 1>, 1.5 } } }", 0,
         "Bad Kt scale in generate_surface\nv1v1v1\n", ""},
        {"", "object { sphere <0, 0, 3>, 1 texture { noise surface { octaves 0 } } }", 255, "",
         "vistrel: error at line 1 of file scene.vis\nvistrel: Bad Octaves value in generate_noise_surface\n\n"},
        {"", "object { sphere <0, 0, 3>, 1 texture { noise surface { lookup_fn 3.5 } } }", 255, "",
         "vistrel: error at line 1 of file scene.vis\nvistrel: Bad lookup function generate_noise_surface\n\n"},
        // Frequencies, phases and bump scales may be as large as a scene likes, but not infinite.
        {"",
         "object { sphere <0, 0, 3>, 1 texture { noise surface { normal 2 frequency 40000 phase 70000 "
         "bump_scale -50000 } } }",
         0, "", ""},
        {"",
         "object { sphere <0, 0, 3>, 1 texture { noise surface { normal 3 frequency 40000 bump_scale 1000000000 } } }",
         0, "", ""},
        {"", "object { sphere <0, 0, 3>, 1 texture { noise surface { phase 1 / 0 } } }", 255, "",
         "vistrel: error at line 1 of file scene.vis\nvistrel: Bad Phase value in generate_noise_surface\n\n"},
    };
    for (const auto& [ini, scene, status, out, err] : cases) {
        write("vistrel.ini", ini);
        const Outcome outcome = run(scene, "-x 4 -y 4");
        EXPECT_EQ(outcome.status, status) << scene;
        EXPECT_EQ(outcome.out, BANNER + out) << scene;
        EXPECT_EQ(outcome.err, err) << scene;
    }
}

}  // namespace
}  // namespace vistrel
