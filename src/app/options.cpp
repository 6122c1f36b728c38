/*
 * Reads the command line and writes what it asks for to the shared settings and to the viewpoint's
 * resolution. read_options steps through the words after the scene name: get_option cuts off one
 * letter at a time, with its argument if it takes one, and apply_option acts on it before the next
 * is read. Unknown letters and missing arguments are warned about and skipped. Options act in the
 * order given, so of two that write the same setting the later one stands, except where -B and -b
 * meet.
 */
#include "app/options.h"

#include <cstdio>
#include <optional>
#include <string_view>
#include <utility>

#include "core/errors.h"
#include "core/settings.h"
#include "core/text.h"
#include "scene/scene.h"

namespace vistrel {
namespace {

constexpr char USAGE[] = R"usage(Syntax: vistrel filename (options)

File options:
     -o outputfile      [ default is "out.tga"                  ]
     -p pixelsize       [ bytes/pixel, default is 2             ]
     -u                 [ Turn off RLE compression of output    ]
     -x columns         [ trace "colunms" pixels per row        ]
     -y lines           [ trace "lines" rows                    ]
     -B                 [ flush the output file every line      ]
     -b count           [ flush every "count" pixels            ]
     -v                 [ Trace from bottom (Truevision format) ]
     -R                 [ Resume an old trace                   ]
     -s line            [ Start at row "line"                   ]

Status options:
     -t                 [ Display the row number during tracing ]
     -n                 [ Display row and column during tracing ]

Rendering options:
     -S                 [ Scan convert, using z-buffer          ]
     -q flags           [ Turn on/off various shading options   ]

Antialiasing options for ray-tracing:
     -a                 [ Average neighboring pixels            ]
     -A                 [ Adaptive antialiasing                 ]
     -J                 [ Jittered antialiasing                 ]
     -T threshold       [ Threshold to start oversampling       ]
     -s samples         [ Use "samples" rays/pixel              ]

 Speedup options:
     -d scale           [ Intersection dither 0<="scale"<=1     ]
     -D scale           [ Dither all rays 0<="scale"<=1         ]

 Memory option:
     -M maxprims        [ Change the maximum # of primitives    ]

 Display option:
     -V mode            [ 0 = none, 1 = VGA, 2 = SVGA           ]
     -W                 [ Wait for key before clearing display  ]

 Abort option:
     -Q                 [ Abort if any key is hit during trace  ]

)usage";

// A letter needs both a place in one of these two strings and a case in apply_option: without the
// first it is reported as illegal, without the second it is accepted and does nothing.
constexpr std::string_view LETTERS_WITH_ARGUMENT = "bdDMopqstTVxyz";
constexpr std::string_view LETTERS_ALONE = "aABJQRSuvW";

struct Option {
    char letter;
    std::string argument;
};

// Keeps the place between calls of get_option. It owns no text: words and letters are views of the
// caller's strings, which have to outlive it.
struct OptionScanner {
    const char* program;
    std::span<const std::string> words;
    std::string_view letters = {};  // the rest of a word that has been begun
};

std::string_view take_word(OptionScanner& scanner) {
    const std::string_view word = scanner.words.front();
    scanner.words = scanner.words.subspan(1);
    return word;
}

// The options end for good at the first word that is not one.
bool begin_option_word(OptionScanner& scanner) {
    if (scanner.words.empty()) return false;
    const std::string_view word = take_word(scanner);
    // A lone "-" and a word that begins with "--" end the options just as a plain word does: in
    // "-x 320 picture -S" the -S is never applied, as read_options stops at the first empty
    // result.
    if (word.size() < 2 || word[0] != '-' || word[1] == '-') return false;
    scanner.letters = word.substr(1);
    return true;
}

// A faulty option is reported and passed over.
std::optional<Option> get_option(OptionScanner& scanner) {
    // Letters can share a word: "-ax320" gives a, then x with 320.
    while (!scanner.letters.empty() || begin_option_word(scanner)) {
        const char letter = scanner.letters.front();
        scanner.letters.remove_prefix(1);
        if (LETTERS_ALONE.find(letter) != std::string_view::npos) return Option{letter, {}};
        if (LETTERS_WITH_ARGUMENT.find(letter) == std::string_view::npos) {
            // The loop goes on with the rest of the same word, so "-kS" still gives S.
            warn(stderr, "%s: illegal option -- %c\n", scanner.program, letter);
        } else if (!scanner.letters.empty()) {
            // The rest of the word is the argument, and emptying letters makes the next call start
            // on a new word.
            return Option{letter, std::string(std::exchange(scanner.letters, {}))};
        } else if (!scanner.words.empty()) {
            // The next word is taken whatever it begins with, so "-T -1" reaches set_threshold as
            // -1.
            return Option{letter, std::string(take_word(scanner))};
        } else {
            warn(stderr, "%s: option requires an argument -- %c\n", scanner.program, letter);
        }
    }
    return std::nullopt;
}

std::string subject(const Option& option) { return std::string("Option -") + option.letter + " " + option.argument; }

int whole_argument(const Option& option, Range accepted = SHORT_RANGE, Range told = SHORT_RANGE) {
    return read_whole(option.argument, subject(option), accepted, told);
}

double real_argument(const Option& option) { return read_real(option.argument, subject(option)); }

void set_size(const Option& option, int& size, bool& given) {
    // Read with the wider SHORT_RANGE, so that SIZE_FROM_FILE can get as far as the next line,
    // which excepts it from the check for positive sizes. The size counts as given in that case
    // too.
    size = whole_argument(option, SHORT_RANGE, POSITIVE_SHORT);
    if (!POSITIVE_SHORT.holds(size) && size != SIZE_FROM_FILE) refuse_number(subject(option), size, POSITIVE_SHORT);
    given = true;
}

void set_dithering(const Option& option, bool& dithering, double& scale) {
    dithering = true;
    scale = real_argument(option);
}

void set_line_flush() {
    // Whichever of -B and -b comes first wins, and the other only draws a warning. The count for
    // -B is not set here: it is the picture's width, which prepare_first_frame in run.cpp fills in
    // after the scene is parsed.
    if (settings.flush_mode != FLUSH_NEVER) return warn(stderr, "Pixel buffering already specified\n");
    settings.flush_mode = FLUSH_BY_OPTION;
    settings.line_flush = true;
}

void set_pixel_flush(int count) {
    // Only line_flush is tested, so -b may be repeated: after "-b 5 -b 10" the count is 10.
    if (settings.line_flush) return warn(stderr, "Line buffering already specified\n");
    settings.flush_mode = FLUSH_BY_OPTION;
    settings.flush_count = count;
}

void set_max_primitives(int count) {
    if (count == 0) fatal(stderr, "Must have more storage for more than 0 primitives\n");
    settings.max_primitives = count;
}

void set_output_name(const std::string& name) {
    if (name.size() > MAX_OUTPUT_NAME) {
        fatal(stderr, "Output file name too long: it may have %zu characters\n", MAX_OUTPUT_NAME);
    }
    settings.output_name = name;
}

void set_pixel_size(int bits) {
    if (!is_pixel_size(bits)) fatal(stderr, "Pixel size must be 16, 24, or 32 bits\n");
    settings.pixel_size = bits;
}

void set_shade_flags(int number) {
    // Bits above the low eight are dropped before the check: 300 becomes 44.
    settings.shade_flags = number & 0xFF;
    if (settings.shade_flags > SHADE_ALL) fatal(stderr, "Too many bits set in shade flag\n");
}

void set_samples(int count) {
    // Mended here, while a max_samples below 1 in vistrel.ini is fatal.
    if (count < 1) warn(stderr, "Samples must be > 0, reset to 4\n");
    settings.max_samples = count < 1 ? 4 : count;
}

void set_threshold(double threshold) {
    if (threshold < 0) warn(stderr, "Antialias threshold must be >= 0.0, reset to 0.5\n");
    settings.alias_threshold = threshold < 0 ? 0.5 : threshold;
}

void apply_option(const Option& option) {
    switch (option.letter) {
        // The three antialiasing letters write one field, so "-a -J" leaves jitter.
        case 'a': settings.antialias = ANTIALIAS_FILTER; break;
        case 'A': settings.antialias = ANTIALIAS_ADAPTIVE; break;
        case 'J': settings.antialias = ANTIALIAS_JITTER; break;
        case 'B': set_line_flush(); break;
        case 'b': set_pixel_flush(whole_argument(option)); break;
        case 'd': set_dithering(option, settings.dither_objects, settings.dither_objects_scale); break;
        case 'D': set_dithering(option, settings.dither_rays, settings.dither_rays_scale); break;
        case 'M': set_max_primitives(whole_argument(option, INT_RANGE, PRIMITIVE_CAPACITY)); break;
        case 'o': set_output_name(option.argument); break;
        // EVERY_NUMBER leaves the judging to set_pixel_size, whose message names the sizes that
        // will do.
        case 'p': set_pixel_size(whole_argument(option, EVERY_NUMBER)); break;
        case 'q': set_shade_flags(whole_argument(option)); break;
        case 'Q': settings.abort_test = true; break;
        case 'R': settings.resume = true; break;
        case 'S': settings.renderer = RENDER_SCAN_CONVERT; break;
        case 's': set_samples(whole_argument(option)); break;
        case 'T': set_threshold(real_argument(option)); break;
        case 't': settings.status = whole_argument(option); break;
        case 'u': settings.pixel_encoding = ENCODING_NONE; break;
        case 'V': settings.display = whole_argument(option); break;
        case 'v': settings.orientation = BOTTOM_ROW_FIRST; break;
        case 'W': settings.wait_key = true; break;
        case 'x': set_size(option, viewpoint.xres, settings.xres_given); break;
        case 'y': set_size(option, viewpoint.yres, settings.yres_given); break;
        case 'z': settings.start_row = whole_argument(option); break;
    }
}

}  // namespace

void print_usage() { std::fputs(USAGE, stdout); }

void read_options(std::span<const std::string> words) {
    // Needs at least two words, as subspan(2) is undefined on fewer; run prints the usage and
    // returns before this when there are not that many.
    OptionScanner scanner{words.front().c_str(), words.subspan(2)};
    while (const auto option = get_option(scanner)) apply_option(*option);
}

}  // namespace vistrel
