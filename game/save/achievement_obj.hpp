// One earned achievement as the save file keeps it: an element of the "achievement_obj" array.
#pragma once

#include <string>

#include "engine/local_clock.hpp"
#include "game/save/save_document.hpp"

namespace vantorel::game {

struct achievement_obj {
  std::string ach_name;
  engine::local_date_time ach_date;  // when it was earned

  save_document to_document() const;
  static achievement_obj from_document(const save_document& element);
};

}  // namespace vantorel::game
