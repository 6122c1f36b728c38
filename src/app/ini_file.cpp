#include "app/ini_file.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "core/errors.h"
#include "core/settings.h"
#include "core/text.h"
#include "platform/files.h"

namespace vistrel {
namespace {

using Text = const std::string&;

// Each of these stores an acceptable value, and says whether it was one.

template <typename Setting>
bool choose(Text word, Setting& setting, std::initializer_list<std::pair<std::string_view, Setting>> choices) {
    const auto* choice = std::ranges::find(choices, word, [](const auto& entry) { return entry.first; });
    if (choice != choices.end()) setting = choice->second;
    return choice != choices.end();
}

template <typename Number>
bool at_least(Number least, const std::optional<Number>& number, Number& setting) {
    if (number >= least) setting = *number;
    return number >= least;
}

bool set_max_level(Text value) {
    if (!at_least(1, read_short(value), settings.max_level)) return false;
    if (settings.max_level > MAX_TRACE_DEPTH) warn(stderr, "Maxlevel must be less than %d\n", MAX_TRACE_DEPTH + 1);
    settings.max_level = std::min(settings.max_level, MAX_TRACE_DEPTH);
    return true;
}

bool set_pixel_size(Text value) {
    settings.pixel_size = read_short(value).value_or(0);
    if (!is_pixel_size(settings.pixel_size)) warn(stderr, "Pixel size must be 16, 24, or 32 bits\n");
    return is_pixel_size(settings.pixel_size);
}

bool set_shade_flags(Text value) {
    settings.shade_flags = read_short(value).value_or(-1) & 0xFF;
    return settings.shade_flags <= SHADE_ALL;
}

// A negative number passes here, and is refused when the table is allocated.
bool set_max_primitives(Text value) {
    settings.max_primitives = read_short(value).value_or(0);
    return settings.max_primitives != 0;
}

bool set_renderer(Text word) {
    return choose(
        word, settings.renderer,
        {{"ray_trace", RENDER_RAY_TRACE}, {"raytrace", RENDER_RAY_TRACE}, {"scan_convert", RENDER_SCAN_CONVERT}});
}

bool set_display(Text word) {
    return choose(word, settings.display, {{"none", DISPLAY_NONE}, {"vga", DISPLAY_VGA}, {"svga", DISPLAY_SVGA}});
}

bool set_antialias(Text word) {
    return choose(word, settings.antialias,
                  {{"none", ANTIALIAS_NONE},
                   {"filter", ANTIALIAS_FILTER},
                   {"jitter", ANTIALIAS_JITTER},
                   {"adaptive", ANTIALIAS_ADAPTIVE}});
}

bool set_pixel_encoding(Text word) {
    return choose(word, settings.pixel_encoding, {{"none", ENCODING_NONE}, {"rle", ENCODING_RLE}});
}

bool set_status(Text word) {
    return choose(word, settings.status,
                  {{"none", STATUS_NONE}, {"totals", STATUS_TOTALS}, {"line", STATUS_LINE}, {"pixel", STATUS_PIXEL}});
}

bool set_abort_test(Text word) {
    return choose(word, settings.abort_test, {{"off", false}, {"false", false}, {"on", true}, {"true", true}});
}

struct Key {
    std::string_view name;
    std::string_view other_name;
    bool (*set)(Text value);
};

constexpr Key KEYS[] = {
    {"renderer", "", set_renderer},
    {"max_primitives", "max_prims", set_max_primitives},
    {"max_level", "max_trace_level", set_max_level},
    {"max_lights", "maxlights", [](Text v) { return at_least(1, read_short(v), settings.max_lights); }},
    {"max_queue_size", "maxqueuesize", [](Text v) { return at_least(1, read_short(v), settings.max_queue_size); }},
    {"max_slab_count", "maxslabcount", [](Text v) { return at_least(0, read_short(v), settings.max_slab_count); }},
    {"display", "", set_display},
    {"antialias", "", set_antialias},
    {"max_samples", "maxsamples", [](Text v) { return at_least(1, read_short(v), settings.max_samples); }},
    {"alias_threshold", "aliasthreshold", [](Text v) { return at_least(0.0, read_real(v), settings.alias_threshold); }},
    {"pixel_size", "pixelsize", set_pixel_size},
    {"pixel_encoding", "pixelencoding", set_pixel_encoding},
    {"status", "line_counter", set_status},
    {"abort_test", "aborttest", set_abort_test},
    {"shade_flags", "shadeflags", set_shade_flags},
    {"shadow_tolerance", "", [](Text v) { return at_least(0.0, read_real(v), settings.shadow_tolerance); }},
};

// In lower case; empty when the line has no more.
std::string take_word(std::string_view& line) {
    constexpr std::string_view BLANKS = " \t\r\v\f";
    line.remove_prefix(std::min(line.find_first_not_of(BLANKS), line.size()));
    const std::string_view word = line.substr(0, line.find_first_of(BLANKS));
    line.remove_prefix(word.size());
    return lower_case(word);
}

void apply_line(std::string_view line, long line_number) {
    const std::string name = take_word(line);
    const std::string value = take_word(line);
    if (value.empty() || name == "//") return;
    const Key* key = std::ranges::find_if(KEYS, [&](const Key& k) { return name == k.name || name == k.other_name; });
    if (key == std::end(KEYS)) fatal(stderr, "Unknown key: %s in vistrel.ini\n", name.c_str());
    if (!key->set(value)) fatal(stderr, "Bad initialization value for '%s', at line %ld\n", name.c_str(), line_number);
}

}  // namespace

void read_ini_file() {
    TextFile text{open_file("vistrel.ini", "r")};
    if (!text.file) return;
    for (long line_number = 1; read_line(text); ++line_number) apply_line(text.line, line_number);
    if (!close_file(std::move(text.file))) warn(stderr, "WARNING: Failed to close 'vistrel.ini'\n");
}

}  // namespace vistrel
