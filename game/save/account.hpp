// The whole save file as a record: the player's account, buildings and achievements. Only account
// creation builds one; everything else works on the parsed document by member name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/save/achievement_obj.hpp"
#include "game/save/building_obj.hpp"
#include "game/save/save_document.hpp"

namespace vantorel::game {

struct account {
  std::string user_name;
  std::string empire_name;
  std::string capital_name;
  std::int32_t user_level = 0;
  std::int32_t buildings = 0;
  std::int32_t battles = 0;
  std::int32_t pawns = 0;
  std::int32_t food = 0;
  std::int32_t coal = 0;
  std::int32_t gears = 0;
  bool hacker = false;
  std::string last_battle;  // local date, "yyyyMMdd"
  std::vector<game::building_obj> building_obj;
  std::vector<game::achievement_obj> achievement_obj;

  // The root object, members in the order above.
  save_document to_document() const;
};

}  // namespace vantorel::game
