// The save file "user_data.json" in the data directory and the operations every script reads and
// writes it with. A save-file update is load_save_file, member changes, store_save_file, all in one
// step with no wait between them. Every operation throws on failure (missing file, bad JSON, failed
// write); a failed write leaves the previous file as it was.
#pragma once

#include <string>

#include "game/save/account.hpp"
#include "game/save/json_text.hpp"
#include "game/save/save_document.hpp"

namespace vantorel::engine {
class runtime;
}

namespace vantorel::game {

// The data directory joined with "user_data.json".
std::string save_file_path(const engine::runtime& rt);
bool save_file_exists(const std::string& path);

// Writes the account compactly (no spaces or line breaks) over whatever is at `path`.
void create_save_file(const std::string& path, const account& record);
// The whole file as it is now, parsed, as a document of the caller's own to change and store. Goes
// through save_file_cache, so an unchanged file is not parsed again, and a parse nobody else holds
// is handed over rather than copied; a step that only reads uses save_file_cache::load.
save_document load_save_file(const std::string& path);
save_document load_save_file(const engine::runtime& rt);
// Writes the document indented by two spaces over the file. The document is kept as the file's
// parse: a caller done with its copy hands it over with std::move, and it is not copied again.
void store_save_file(const std::string& path, save_document document);
void store_save_file(const engine::runtime& rt, save_document document);

}  // namespace vantorel::game
