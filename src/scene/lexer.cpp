/*
 * Splits the scene text into tokens, one for each call of `scan_token`. Blanks and comments go
 * first; then it tries a word or a number, a quoted string, an operator of two characters and at
 * last a single character, consuming what it takes from the input. Words are sought among the
 * keywords and then in the symbol table, so what the parser has defined so far decides the token.
 * A token lies within one line, since the input is seen a line at a time.
 */
#include "scene/lexer.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "core/allocate.h"
#include "core/text.h"
#include "scene/input.h"
#include "scene/symbols.h"

namespace vistrel {
namespace {

using token = Parser::token;

// A fixed text and its token number, enough to build a token that carries no value.
struct Spelling {
    std::string_view text;
    int token;
};

// Unlike names, these must be written in just this case.
constexpr Spelling KEYWORDS[] = {
    {"Blinn", token::TOK_BLINN},
    {"Cook", token::TOK_COOK},
    {"Ferrari", token::TOK_FERRARI},
    {"Gaussian", token::TOK_GAUSSIAN},
    {"Phong", token::TOK_PHONG},
    {"Reitz", token::TOK_REITZ},
    {"Sturm", token::TOK_STURM},
    {"Vieta", token::TOK_VIETA},
    {"ambient", token::TOK_AMBIENT},
    {"angle", token::TOK_ANGLE},
    {"aspect", token::TOK_ASPECT},
    {"at", token::TOK_AT},
    {"background", token::TOK_BACKGROUND},
    {"bezier", token::TOK_BEZIER},
    {"blob", token::TOK_BLOB},
    {"bounding_slab", token::TOK_BOUNDING_SLAB},
    {"bounds", token::TOK_BOUNDS},
    {"box", token::TOK_BOX},
    {"bump_scale", token::TOK_BUMP_SCALE},
    {"checker", token::TOK_CHECKER},
    {"clips", token::TOK_CLIPS},
    {"color", token::TOK_COLOR},
    {"color_map", token::TOK_COLOR_MAP},
    {"cone", token::TOK_CONE},
    {"cylinder", token::TOK_CYLINDER},
    {"define", token::TOK_DEFINE},
    {"diffuse", token::TOK_DIFFUSE},
    {"disc", token::TOK_DISC},
    {"distance", token::TOK_DISTANCE},
    {"dither", token::TOK_DITHER},
    {"dither_objects", token::TOK_DITHER_OBJECTS},
    {"dither_rays", token::TOK_DITHER_RAYS},
    {"else", token::TOK_ELSE},
    {"end_frame", token::TOK_END_FRAME},
    {"file_flush", token::TOK_FILE_FLUSH},
    {"frequency", token::TOK_FREQUENCY},
    {"from", token::TOK_FROM},
    {"function", token::TOK_FUNCTION},
    {"height_field", token::TOK_HEIGHT_FIELD},
    {"height_fn", token::TOK_HEIGHT_FN},
    {"hemisphere", token::TOK_HEMISPHERE},
    {"hexagon", token::TOK_HEXAGON},
    {"hither", token::TOK_HITHER},
    {"if", token::TOK_IF},
    {"image", token::TOK_IMAGE},
    {"include", token::TOK_INCLUDE},
    {"lathe", token::TOK_LATHE},
    {"light", token::TOK_LIGHT},
    {"lookup_fn", token::TOK_LOOKUP_FN},
    {"max_trace_depth", token::TOK_MAX_TRACE_DEPTH},
    {"microfacet", token::TOK_MICROFACET},
    {"noise", token::TOK_NOISE},
    {"normal", token::TOK_NORMAL},
    {"object", token::TOK_OBJECT},
    {"octaves", token::TOK_OCTAVES},
    {"outfile", token::TOK_OUTFILE},
    {"parabola", token::TOK_PARABOLA},
    {"patch", token::TOK_PATCH},
    {"phase", token::TOK_PHASE},
    {"polygon", token::TOK_POLYGON},
    {"polynomial", token::TOK_POLYNOMIAL},
    {"position_fn", token::TOK_POSITION_FN},
    {"position_scale", token::TOK_POSITION_SCALE},
    {"radial", token::TOK_RADIAL},
    {"reflection", token::TOK_REFLECTION},
    {"resolution", token::TOK_RESOLUTION},
    {"root_solver", token::TOK_ROOT_SOLVER},
    {"rotate", token::TOK_ROTATE},
    {"scale", token::TOK_SCALE},
    {"shading_flags", token::TOK_SHADING_FLAGS},
    {"shear", token::TOK_SHEAR},
    {"special", token::TOK_SPECIAL},
    {"specular", token::TOK_SPECULAR},
    {"sphere", token::TOK_SPHERE},
    {"spot_light", token::TOK_SPOT_LIGHT},
    {"start_frame", token::TOK_START_FRAME},
    {"surface", token::TOK_SURFACE},
    {"sweep", token::TOK_SWEEP},
    {"texture", token::TOK_TEXTURE},
    {"torus", token::TOK_TORUS},
    {"total_frames", token::TOK_TOTAL_FRAMES},
    {"transform", token::TOK_TRANSFORM},
    {"translate", token::TOK_TRANSLATE},
    {"transmission", token::TOK_TRANSMISSION},
    {"turbulence", token::TOK_TURBULENCE},
    {"u_steps", token::TOK_U_STEPS},
    {"up", token::TOK_UP},
    {"v_steps", token::TOK_V_STEPS},
    {"viewpoint", token::TOK_VIEWPOINT},
    {"yon", token::TOK_YON},
};
// The binary search in `lookup_identifier` needs this order, so a keyword added out of place stops
// the build. It is byte order: capitals come before small letters, and `color` before `color_map`.
static_assert(std::ranges::is_sorted(KEYWORDS, {}, &Spelling::text));

// All have two characters and differ, so their order is free. A lone `<` matches none and becomes
// a single character token.
constexpr Spelling OPERATORS[] = {
    {"&&", token::TOK_AND_OP}, {"||", token::TOK_OR_OP}, {"<=", token::TOK_LE_OP},
    {">=", token::TOK_GE_OP},  {"==", token::TOK_EQ_OP}, {"!=", token::TOK_NE_OP},
};

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_name_character(char c) { return is_digit(c) || c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The first position from `start` on whose character does not belong.
size_t skip_while(std::string_view text, size_t start, bool (*belongs)(char)) {
    while (start < text.size() && belongs(text[start])) ++start;
    // At most the size of the text, so the result is a valid start for `substr` even when nothing
    // is left.
    return start;
}

// Digits, then perhaps a point and more digits, and only after a point perhaps an exponent without a plus sign.
size_t number_length(std::string_view text) {
    const size_t whole = skip_while(text, 0, is_digit);
    // Zero means that no number starts here: `.5` is not one, as a digit must come first. A whole
    // number such as `12` ends here with length 2.
    if (whole == 0 || !text.substr(whole).starts_with('.')) return whole;
    const size_t fraction = skip_while(text, whole + 1, is_digit);
    if (!text.substr(fraction).starts_with('e')) return fraction;
    const size_t exponent = fraction + (text.substr(fraction).starts_with("e-") ? 2 : 1);
    // For `1.5e-3` the fraction ends at 3, the exponent's digits start at 5 and the end is 6. For
    // `1.5e-` no digit follows, so the length falls back to 3 and `e-` is left for later tokens.
    const size_t end = skip_while(text, exponent, is_digit);
    return end > exponent ? end : fraction;
}

// Up to the next token, which is empty at the end of the scene.
std::string_view skip_blanks_and_comments() {
    // Each pass takes one comment or one run of blanks and then asks for the text again, because
    // the next may come from another line or file. A pass that skips nothing has met a token or
    // the end of the scene. A comment takes all that is left of its line.
    for (;;) {
        const std::string_view text = unread_text();
        const bool is_comment = text.starts_with('#') || text.starts_with("//");
        const size_t skipped = is_comment ? text.size() : skip_while(text, 0, is_blank);
        if (skipped == 0) return text;
        consume_text(skipped);
    }
}

// Consuming only moves the column, so the view still holds the taken characters, but just until
// the next `unread_text`. Whatever must last longer has to be copied.
std::string_view take(std::string_view text, size_t count) {
    consume_text(count);
    return text.substr(0, count);
}

// Expects both quotes, so at least two characters; `""` gives an empty string. Backslashes have no
// special meaning. A literal has no separate name, so its text fills both fields.
Parser::symbol_type copy_string_token(std::string_view quoted) {
    const std::string_view text = quoted.substr(1, quoted.size() - 2);
    return allocating(
        [&] {
            return Parser::make_STRING({std::string(text), std::string(text)});
        },
        [] { fatal(stderr, "Failed to allocate space for a string constant\n"); });
}

Parser::symbol_type lookup_identifier(std::string_view word) {
    // Finds the first keyword not less than the word, which may be the end or a different one:
    // `boxy` lands on `bump_scale`. Hence both tests below.
    const Spelling* keyword = std::ranges::lower_bound(KEYWORDS, word, {}, &Spelling::text);
    if (keyword != std::end(KEYWORDS) && keyword->text == word) return {keyword->token};

    // Folded only after the keyword test, so `Gold` and `gold` are one name, and `Box` is the name
    // `box` although `box` itself is a keyword.
    std::string name = allocating([&] { return lower_case(word); },
                                  [] { fatal(ExitStatus::BadInput, stdout, "Out of string space\n"); });
    const Definition* definition = lookup_symbol(name);
    if (definition == nullptr) return Parser::make_IDENT(std::move(name));
    // The variant's index serves as the kind, which holds only while `Definition` lists its types
    // in the order of `SymbolKind`.
    switch (static_cast<SymbolKind>(definition->index())) {
        case SYM_OBJECT: return Parser::make_OBJECT_SYM(std::move(name));
        case SYM_SURFACE: return Parser::make_SURFACE_SYM(std::move(name));
        case SYM_TEXTURE: return Parser::make_TEXTURE_SYM(std::move(name));
        case SYM_EXPRESSION: return Parser::make_EXPR_SYM(std::move(name));
        case SYM_TRANSFORM: return Parser::make_TRANSFORM_SYM(std::move(name));
        case SYM_STRING: break;
    }
    // Only a string gets here, so `get_if` cannot give null. The token keeps the name beside the
    // text, for a statement that defines the name anew.
    return Parser::make_STRING({std::move(name), *std::get_if<SYM_STRING>(definition)});
}

}  // namespace

Parser::symbol_type scan_token() {
    const std::string_view text = skip_blanks_and_comments();
    if (text.empty()) return Parser::make_YYEOF();

    // A name may start with a digit, so the longer reading wins: 1e5 is a name, and 1.e5 a number.
    const size_t as_name = skip_while(text, 0, is_name_character);
    const size_t as_number = number_length(text);
    // Must be strictly longer: `12` has length 2 either way and is a number, while `2nd` is a name
    // of 3 against a number of 1.
    if (as_name > as_number) return lookup_identifier(take(text, as_name));
    // `strtod` needs a terminating zero, which a view does not have, so the digits are copied
    // first.
    if (as_number > 0) return Parser::make_NUMBER(std::strtod(std::string(take(text, as_number)).c_str(), nullptr));

    if (text.starts_with('"')) {
        const size_t closing = text.find('"', 1);
        // With no closing quote on the line, the opening one falls through and becomes a single
        // character token.
        if (closing != std::string_view::npos) return copy_string_token(take(text, closing + 1));
    }
    for (const auto& [spelling, number] : OPERATORS) {
        if (!text.starts_with(spelling)) continue;
        consume_text(spelling.size());
        return {number};
    }
    // The character's own code is the token number. The cast keeps bytes above 127 from turning
    // negative.
    return {static_cast<unsigned char>(take(text, 1).front())};
}

}  // namespace vistrel
