/*
 * Turns the lines of vistrel.ini into settings. read_ini_file hands each line to apply_line, which
 * cuts a key and a value from it, finds the key in KEYS and calls the setter of that row. A setter
 * writes to the shared settings and returns whether the value was acceptable; a false return or an
 * unknown key ends in fatal. The run reads this file before the command line, so an option that
 * writes the same setting replaces what was stored here.
 */
#include "app/ini_file.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "core/errors.h"
#include "core/settings.h"
#include "core/text.h"
#include "platform/files.h"
#include "scene/scene.h"

namespace vistrel {
namespace {

// A key and its value, in lower case, and the number of their line.
struct Entry {
    std::string key;
    std::string value;
    long line_number;
};

std::string subject(const Entry& entry) {
    return entry.key + " " + entry.value + " at line " + std::to_string(entry.line_number) + " of vistrel.ini";
}

int whole(const Entry& entry, Range accepted = SHORT_RANGE, Range told = SHORT_RANGE) {
    return read_whole(entry.value, subject(entry), accepted, told);
}

double real(const Entry& entry) { return read_real(entry.value, subject(entry)); }

// The tables judge their capacities when they are made.
int capacity(const Entry& entry, Range table) { return whole(entry, INT_RANGE, table); }

// Each of these stores an acceptable value, and says whether it was one.

template <typename Value>
bool choose(const Entry& entry, Value& stored, std::initializer_list<std::pair<std::string_view, Value>> choices) {
    // Values are matched whole against lower-case spellings, which works because take_word has
    // already lowered the entry. With no match, stored keeps what it had.
    const auto* choice = std::ranges::find(choices, entry.value, [](const auto& pair) { return pair.first; });
    if (choice != choices.end()) stored = choice->second;
    return choice != choices.end();
}

// Nothing is stored when the number is too small. A NaN compares false with everything, so it is
// refused too.
template <typename Number>
bool at_least(Number least, Number number, Number& stored) {
    if (number >= least) stored = number;
    return number >= least;
}

bool set_max_level(const Entry& entry) {
    if (!at_least(1, whole(entry, SHORT_RANGE, POSITIVE_SHORT), settings.max_level)) return false;
    // MAX_TRACE_DEPTH itself is still allowed. A larger level is warned about and then cut to it,
    // not refused, whereas 0 has already returned false above.
    if (settings.max_level > MAX_TRACE_DEPTH) warn(stderr, "Maxlevel must be less than %d\n", MAX_TRACE_DEPTH + 1);
    settings.max_level = std::min(settings.max_level, MAX_TRACE_DEPTH);
    return true;
}

bool set_pixel_size(const Entry& entry) {
    // Stored before it is judged, which relies on apply_line ending the program when this returns
    // false.
    settings.pixel_size = whole(entry, EVERY_NUMBER);
    if (!is_pixel_size(settings.pixel_size)) warn(stderr, "Pixel size must be 16, 24, or 32 bits\n");
    return is_pixel_size(settings.pixel_size);
}

bool set_shade_flags(const Entry& entry) {
    // Only the low eight bits count: 257 becomes 1 and -1 becomes 255, and the result is then held
    // against SHADE_ALL.
    settings.shade_flags = whole(entry) & 0xFF;
    return settings.shade_flags <= SHADE_ALL;
}

// A negative number passes here, and is refused when the table is allocated.
bool set_max_primitives(const Entry& entry) {
    settings.max_primitives = capacity(entry, PRIMITIVE_CAPACITY);
    return settings.max_primitives != 0;
}

bool set_renderer(const Entry& entry) {
    return choose(
        entry, settings.renderer,
        {{"ray_trace", RENDER_RAY_TRACE}, {"raytrace", RENDER_RAY_TRACE}, {"scan_convert", RENDER_SCAN_CONVERT}});
}

bool set_display(const Entry& entry) {
    return choose(entry, settings.display, {{"none", DISPLAY_NONE}, {"vga", DISPLAY_VGA}, {"svga", DISPLAY_SVGA}});
}

bool set_antialias(const Entry& entry) {
    return choose(entry, settings.antialias,
                  {{"none", ANTIALIAS_NONE},
                   {"filter", ANTIALIAS_FILTER},
                   {"jitter", ANTIALIAS_JITTER},
                   {"adaptive", ANTIALIAS_ADAPTIVE}});
}

bool set_pixel_encoding(const Entry& entry) {
    return choose(entry, settings.pixel_encoding, {{"none", ENCODING_NONE}, {"rle", ENCODING_RLE}});
}

bool set_status(const Entry& entry) {
    return choose(entry, settings.status,
                  {{"none", STATUS_NONE}, {"totals", STATUS_TOTALS}, {"line", STATUS_LINE}, {"pixel", STATUS_PIXEL}});
}

bool set_abort_test(const Entry& entry) {
    return choose(entry, settings.abort_test, {{"off", false}, {"false", false}, {"on", true}, {"true", true}});
}

struct Key {
    std::string_view name;
    std::string_view other_name;
    bool (*set)(const Entry& entry);
};

// Spellings here must be in lower case, since the key is lowered before the search. An empty
// other_name can match nothing, because apply_line returns before the search when the line has no
// words.
constexpr Key KEYS[] = {
    {"renderer", "", set_renderer},
    {"max_primitives", "max_prims", set_max_primitives},
    {"max_level", "max_trace_level", set_max_level},
    {"max_lights", "maxlights",
     [](const Entry& e) { return at_least(1, capacity(e, LIGHT_CAPACITY), settings.max_lights); }},
    {"max_queue_size", "maxqueuesize",
     [](const Entry& e) { return at_least(1, capacity(e, QUEUE_CAPACITY), settings.max_queue_size); }},
    {"max_slab_count", "maxslabcount",
     [](const Entry& e) { return at_least(0, capacity(e, SLAB_CAPACITY), settings.max_slab_count); }},
    {"display", "", set_display},
    {"antialias", "", set_antialias},
    {"max_samples", "maxsamples",
     [](const Entry& e) { return at_least(1, whole(e, SHORT_RANGE, POSITIVE_SHORT), settings.max_samples); }},
    {"alias_threshold", "aliasthreshold",
     [](const Entry& e) { return at_least(0.0, real(e), settings.alias_threshold); }},
    {"pixel_size", "pixelsize", set_pixel_size},
    {"pixel_encoding", "pixelencoding", set_pixel_encoding},
    {"status", "line_counter", set_status},
    {"abort_test", "aborttest", set_abort_test},
    {"shade_flags", "shadeflags", set_shade_flags},
    {"shadow_tolerance", "", [](const Entry& e) { return at_least(0.0, real(e), settings.shadow_tolerance); }},
};

// In lower case; empty when the line has no more.
std::string take_word(std::string_view& line) {
    constexpr std::string_view BLANKS = " \t\r\v\f";
    // On a line of blanks find_first_not_of gives npos, and the minimum turns that into taking the
    // whole line off. With \r among the blanks, "max_level 5\r" yields the value "5".
    line.remove_prefix(std::min(line.find_first_not_of(BLANKS), line.size()));
    const std::string_view word = line.substr(0, line.find_first_of(BLANKS));
    line.remove_prefix(word.size());
    return lower_case(word);
}

void apply_line(std::string_view line, long line_number) {
    // Braces evaluate from left to right, so the first word becomes the key and the second the
    // value; words after those are ignored.
    const Entry entry{take_word(line), take_word(line), line_number};
    const std::string& name = entry.key;
    // A key without a value is passed over in silence. A comment needs // as a word of its own:
    // "//display none" is looked up as a key and refused as unknown.
    if (entry.value.empty() || name == "//") return;
    const Key* key = std::ranges::find_if(KEYS, [&](const Key& k) { return name == k.name || name == k.other_name; });
    if (key == std::end(KEYS)) fatal(stderr, "Unknown key: %s in vistrel.ini\n", name.c_str());
    if (!key->set(entry)) fatal(stderr, "Bad initialization value for '%s', at line %ld\n", name.c_str(), line_number);
}

}  // namespace

void read_ini_file() {
    TextFile text{open_file("vistrel.ini", "r")};
    if (!text.file) return;
    // Blank and comment lines are counted too, so the number in a message is the line's place in
    // the file.
    for (long line_number = 1; read_line(text); ++line_number) apply_line(text.line, line_number);
    if (!close_file(std::move(text.file))) warn(stderr, "WARNING: Failed to close 'vistrel.ini'\n");
}

}  // namespace vistrel
