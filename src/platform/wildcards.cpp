/*
 * Expands patterns through glob, word by word, keeping the order of the words.
 */
#include "platform/wildcards.h"

#include <glob.h>

namespace vistrel {
namespace {

std::vector<std::string> matching_files(const std::string& word) {
    // A word with brackets alone, such as a[1].txt, stays a plain name.
    if (word.find_first_of("*?") == std::string::npos) return {};
    std::vector<std::string> names;
    glob_t found{};
    // A backslash stands for itself. No match is a nonzero result too, which leaves the list empty
    // and makes the caller keep the word.
    if (glob(word.c_str(), GLOB_NOESCAPE, nullptr, &found) == 0) {
        names.assign(found.gl_pathv, found.gl_pathv + found.gl_pathc);
    }
    globfree(&found);
    return names;
}

}  // namespace

std::vector<std::string> expand_wildcards(std::span<const std::string> words) {
    std::vector<std::string> expanded;
    for (const std::string& word : words) {
        const std::vector<std::string> names = matching_files(word);
        if (names.empty()) expanded.push_back(word);
        expanded.insert(expanded.end(), names.begin(), names.end());
    }
    return expanded;
}

}  // namespace vistrel
