/*
 * Supplies the scene text a line at a time from a stack of open files, with the scene file at the
 * bottom. The top entry is the one being read: `unread_text` fetches its lines and drops it when
 * it ends, `consume_text` advances its column, and an include pushes a new entry above it.
 * `source_position` is kept in step with the top for messages.
 */
#include "scene/input.h"

#include <vector>

#include "core/errors.h"
#include "platform/files.h"

namespace vistrel {
namespace {

constexpr size_t MAX_INCLUDE_DEPTH = 8;

// A file that includes itself a few times would otherwise be read millions of times within that depth.
constexpr int MAX_INCLUDES = 100000;

struct IncludeEntry {
    TextFile text;
    std::string name;
    // Where the file below stood, to be restored when this one ends.
    long including_line;
    size_t column = 0;
};

std::vector<IncludeEntry> include_stack;
int include_count = 0;

void begin_input_file(File file, const std::string& name) {
    // The current line must be saved here, before it is set to 1 for the new file.
    include_stack.push_back({{std::move(file)}, name, source_position.current_line});
    read_line(include_stack.back().text);
    source_position.current_file_name = name;
    source_position.current_line = 1;
}

// The position stays at the end of the scene file, for the messages that may still follow.
void end_input_file() {
    IncludeEntry& entry = include_stack.back();
    const size_t depth = include_stack.size();
    // Only the file handle is moved away; the name is still needed for the message.
    if (!close_file(std::move(entry.text.file))) {
        fatal(stdout, "Failed to close %s at depth %zu\nFailed to close a file at depth %zu\n", entry.name.c_str(),
              depth, depth);
    }
    // At depth 3 the including file is at index 1. The scene file, at depth 1, has none.
    if (depth > 1) {
        source_position.current_file_name = include_stack[depth - 2].name;
        source_position.current_line = entry.including_line;
    }
    include_stack.pop_back();
}

}  // namespace

void open_scene_file(const std::string& name) {
    File file = open_file(name, "r");
    if (!file) {
        fatal(ExitStatus::BadInput, stderr, "%s: cannot open %s\n", source_position.program_name.c_str(), name.c_str());
    }
    include_count = 0;
    begin_input_file(std::move(file), name);
}

void open_include_file(const std::string& name) {
    // Counted before the other tests, so an include that is passed over counts too.
    if (++include_count > MAX_INCLUDES) report_parse_error("Too many includes: a scene may have %d", MAX_INCLUDES);
    if (include_stack.size() == MAX_INCLUDE_DEPTH) return warn(stdout, "Include files nested too deep\n");
    File file = open_file(name, "r");
    if (!file) return warn(stdout, "Failed to open include file: '%s'\n", name.c_str());
    begin_input_file(std::move(file), name);
}

std::string_view unread_text() {
    while (!include_stack.empty()) {
        IncludeEntry& entry = include_stack.back();
        // The view points into the stack's own line, so opening an include can end its life as
        // well.
        if (entry.column < entry.text.line.size()) return std::string_view(entry.text.line).substr(entry.column);
        if (read_line(entry.text)) {
            entry.column = 0;
            ++source_position.current_line;
        } else {
            // The loop then resumes the including file at the column where it was left.
            end_input_file();
        }
    }
    return {};
}

void consume_text(size_t count) { include_stack.back().column += count; }

}  // namespace vistrel
