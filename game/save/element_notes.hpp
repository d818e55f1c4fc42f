// Elements of the save file that a script cannot use (a building without a text type, an
// achievement without a name): each is written to the debug log the first time the script meets
// it, and the script goes on with the other elements. A script tested every frame keeps one of
// these so a damaged element is noted once, not sixty times a second.
#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <string_view>

#include "game/save/save_document.hpp"

namespace vantorel::engine {
class debug_log;
}

namespace vantorel::game {

class element_notes {
public:
  // Writes "save file: <array> element <index> skipped: <why>" unless this same line was written before.
  void skip(engine::debug_log& log, std::string_view array, std::size_t index, std::string_view why);

private:
  std::set<std::string, std::less<>> noted_;
};

// The element's member `name` when it is a text ("building_type", "ach_name"); nullptr when the
// element is no object, or the member is absent or of another type.
const std::string* text_member(const save_document& element, std::string_view name);

}  // namespace vantorel::game
