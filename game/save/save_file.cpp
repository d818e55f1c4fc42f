/*
 * Joins the save file's path, its text forms and the cache. Loading goes through save_file_cache
 * and hands out a document the caller may change; storing turns that document into text, replaces
 * the file, then gives both to the cache.
 */
#include "game/save/save_file.hpp"

#include <filesystem>
#include <utility>

#include "engine/runtime.hpp"
#include "game/save/file_replacement.hpp"
#include "game/save/save_file_cache.hpp"

namespace vantorel::game {

std::string save_file_path(const engine::runtime& rt) { return (rt.data_dir() / "user_data.json").string(); }

bool save_file_exists(const std::string& path) { return std::filesystem::exists(path); }

void create_save_file(const std::string& path, const account& record) {
  replace_file(path, compact_text(record.to_document()));
}

save_document load_save_file(const std::string& path) { return save_file_cache::to_change(save_file_cache::load(path)); }

save_document load_save_file(const engine::runtime& rt) { return load_save_file(save_file_path(rt)); }

void store_save_file(const std::string& path, save_document document) {
  // Made before the document is moved away below; when replace_file throws, the cache is not told
  // of the new text.
  std::string text = indented_text(document);
  replace_file(path, text);
  save_file_cache::remember_written(path, std::move(text), std::move(document));
}

void store_save_file(const engine::runtime& rt, save_document document) {
  store_save_file(save_file_path(rt), std::move(document));
}

}  // namespace vantorel::game
