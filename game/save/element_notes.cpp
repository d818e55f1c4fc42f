/*
 * Logs unusable save elements once each, with the finished line itself as the memory of what was
 * said, so a new index or reason is logged anew.
 */
#include "game/save/element_notes.hpp"

#include "engine/debug_log.hpp"

namespace vantorel::game {

void element_notes::skip(engine::debug_log& log, std::string_view array, std::size_t index, std::string_view why) {
  std::string line = "save file: ";
  line.append(array).append(" element ").append(std::to_string(index)).append(" skipped: ").append(why);
  if (noted_.contains(line)) return;
  log.error(line);
  noted_.insert(std::move(line));
}

const std::string* text_member(const save_document& element, std::string_view name) {
  if (!element.is_object()) return nullptr;
  const auto found = element.find(name);
  if (found == element.end() || !found->is_string()) return nullptr;
  // Points into element, so it holds only while that member stays in place.
  return &found->get_ref<const std::string&>();
}

}  // namespace vantorel::game
