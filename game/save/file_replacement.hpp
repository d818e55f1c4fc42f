// Replaces a file's whole content without ever leaving a half-written file: the text goes to a
// temporary file beside it, is flushed to disk and then renamed over the target.
#pragma once

#include <string>
#include <string_view>

namespace vantorel::game {

// The temporary file used while `path` is replaced (never a "*.txt" name, so never taken for a map).
std::string replacement_path(const std::string& path);

// Throws std::system_error when any step fails; the old file at `path` is then untouched and the
// temporary file is removed.
void replace_file(const std::string& path, std::string_view text);

}  // namespace vantorel::game
