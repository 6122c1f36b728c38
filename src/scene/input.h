// The text of the scene file, with its include files spliced in.
#pragma once

#include <string>
#include <string_view>

namespace vistrel {

// Fatal when the file cannot be opened.
void open_scene_file(const std::string& name);

// The text goes on in the named file. A file that is missing or nested too deeply is passed over with a warning.
void open_include_file(const std::string& name);

// What is left of the line being read; only at the end of the scene is it empty. Valid until the next call.
std::string_view unread_text();

// Takes characters from the front of `unread_text()`.
void consume_text(size_t count);

}  // namespace vistrel
