/*
 * Finds the colour that belongs to a name by a search through a fixed table. The table spells each
 * name with underscores, and the spelling without them is worked out during the search, so a
 * colour needs one entry for both. Nothing is kept between calls, and an unknown name gives an
 * empty result, which make_call goes on to report as an error.
 */
#include "expr/color_names.h"

#include <string>

namespace vistrel {
namespace {

struct NamedColor {
    std::string_view name;
    Vector color;
};

// The components are red, green and blue, from 0 to 1. Names with gray and grey are separate
// entries and have to be changed in pairs. The order is free as long as no two names are alike
// without their underscores. A new name must not be that of a variable such as `x`, because
// make_call finds the variable first and would not get to the colour.
constexpr NamedColor NAMED_COLORS[] = {
    {"aquamarine", {0.439216, 0.858824, 0.576471}},
    {"black", {0, 0, 0}},
    {"blue", {0, 0, 1}},
    {"blue_violet", {0.623529, 0.372549, 0.623529}},
    {"brown", {0.647059, 0.164706, 0.164706}},
    {"cadet_blue", {0.372549, 0.623529, 0.623529}},
    {"coral", {1, 0.498039, 0}},
    {"cornflower_blue", {0.258824, 0.258824, 0.435294}},
    {"cyan", {0, 1, 1}},
    {"dark_green", {0.184314, 0.309804, 0.184314}},
    {"dark_olive_green", {0.309804, 0.309804, 0.184314}},
    {"dark_orchid", {0.6, 0.196078, 0.8}},
    {"dark_slate_blue", {0.419608, 0.137255, 0.556863}},
    {"dark_slate_gray", {0.184314, 0.309804, 0.309804}},
    {"dark_slate_grey", {0.184314, 0.309804, 0.309804}},
    {"dark_turquoise", {0.439216, 0.576471, 0.858824}},
    {"dim_gray", {0.329412, 0.329412, 0.329412}},
    {"dim_grey", {0.329412, 0.329412, 0.329412}},
    {"firebrick", {0.556863, 0.137255, 0.137255}},
    {"forest_green", {0.137255, 0.556863, 0.137255}},
    {"gold", {0.8, 0.498039, 0.196078}},
    {"goldenrod", {0.858824, 0.858824, 0.439216}},
    {"gray", {0.752941, 0.752941, 0.752941}},
    {"green", {0, 1, 0}},
    {"green_yellow", {0.576471, 0.858824, 0.439216}},
    {"grey", {0.752941, 0.752941, 0.752941}},
    {"indian_red", {0.309804, 0.184314, 0.184314}},
    {"khaki", {0.623529, 0.623529, 0.372549}},
    {"light_blue", {0.74902, 0.847059, 0.847059}},
    {"light_gray", {0.658824, 0.658824, 0.658824}},
    {"light_grey", {0.658824, 0.658824, 0.658824}},
    {"light_steel_blue", {0.560784, 0.560784, 0.737255}},
    {"lime_green", {0.196078, 0.8, 0.196078}},
    {"magenta", {1, 0, 1}},
    {"maroon", {0.556863, 0.137255, 0.419608}},
    {"medium_aquamarine", {0.196078, 0.8, 0.6}},
    {"medium_blue", {0.196078, 0.196078, 0.8}},
    {"medium_forest_green", {0.419608, 0.556863, 0.137255}},
    {"medium_goldenrod", {0.917647, 0.917647, 0.678431}},
    {"medium_orchid", {0.576471, 0.439216, 0.858824}},
    {"medium_sea_green", {0.258824, 0.435294, 0.258824}},
    {"medium_slate_blue", {0.498039, 0, 1}},
    {"medium_spring_green", {0.498039, 1, 0}},
    {"medium_turquoise", {0.439216, 0.858824, 0.858824}},
    {"medium_violet_red", {0.858824, 0.439216, 0.576471}},
    {"midnight_blue", {0.184314, 0.184314, 0.309804}},
    {"navy", {0.137255, 0.137255, 0.556863}},
    {"navy_blue", {0.137255, 0.137255, 0.556863}},
    {"orange", {0.8, 0.196078, 0.196078}},
    {"orange_red", {1, 0, 0.498039}},
    {"orchid", {0.858824, 0.439216, 0.858824}},
    {"pale_green", {0.560784, 0.737255, 0.560784}},
    {"pink", {0.737255, 0.560784, 0.560784}},
    {"plum", {0.917647, 0.678431, 0.917647}},
    {"red", {1, 0, 0}},
    {"salmon", {0.435294, 0.258824, 0.258824}},
    {"sea_green", {0.137255, 0.556863, 0.419608}},
    {"sienna", {0.556863, 0.419608, 0.137255}},
    {"sky_blue", {0.196078, 0.6, 0.8}},
    {"slate_blue", {0, 0.498039, 1}},
    {"spring_green", {0, 1, 0.498039}},
    {"steel_blue", {0.137255, 0.419608, 0.556863}},
    {"tan", {0.858824, 0.576471, 0.439216}},
    {"thistle", {0.847059, 0.74902, 0.847059}},
    {"turquoise", {0.678431, 0.917647, 0.917647}},
    {"violet", {0.309804, 0.184314, 0.309804}},
    {"violet_red", {0.8, 0.196078, 0.6}},
    {"wheat", {0.847059, 0.847059, 0.74902}},
    {"white", {0.988235, 0.988235, 0.988235}},
    {"yellow", {1, 1, 0}},
    {"yellow_green", {0.6, 0.8, 0.196078}},
};

// Works on a copy, so the table keeps its underscores: dark_olive_green gives darkolivegreen.
std::string run_together(std::string_view name) {
    std::string joined(name);
    std::erase(joined, '_');
    return joined;
}

}  // namespace

std::optional<Vector> lookup_color_name(std::string_view name) {
    for (const NamedColor& entry : NAMED_COLORS) {
        // The first letter is compared before anything else, which spares most entries the
        // building of a string. It also turns away an empty name, which starts with no letter. A
        // name must have all of its underscores or none: medium_sea_green and mediumseagreen are
        // found, medium_seagreen is not.
        if (name.starts_with(entry.name[0]) && (name == entry.name || name == run_together(entry.name))) {
            return entry.color;
        }
    }
    return std::nullopt;
}

}  // namespace vistrel
