// The player's level, 1 to 10: every frame the goal of the current level (buildings of a type, or
// once a stock threshold) is tested on the save file, and a goal met raises the level by one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/component.hpp"
#include "engine/scene_object.hpp"
#include "engine/ui.hpp"
#include "game/save/element_notes.hpp"
#include "game/save/save_document.hpp"

namespace vantorel::game {

class leveling : public engine::component {
public:
  engine::scene_object* level_up_box = nullptr;  // shown at each rise; the menus close it
  engine::text_label* level_ui = nullptr;
  engine::text_label* empire_name_1 = nullptr;
  engine::text_label* empire_name_2 = nullptr;
  engine::text_label* empire_name_3 = nullptr;
  engine::text_label* empire_name_4 = nullptr;
  engine::text_label* empire_name_5 = nullptr;
  engine::text_label* empire_name_6 = nullptr;
  engine::text_label* empire_name_7 = nullptr;
  engine::text_label* empire_name_8 = nullptr;
  engine::text_label* empire_name_9 = nullptr;
  engine::text_label* empire_name_10 = nullptr;

  void start() override;
  void update() override;

  // Called with the index of an element that has no text building_type (it counts for no type).
  using untyped_element = std::function<void(std::size_t)>;

  // Whether the goal of `level` is met by the stored buildings and the stock counters; false for
  // level 10 and for any level outside 1 to 9.
  static bool goal_met(std::int32_t level, const save_document& building_list, const untyped_element& untyped = {});

private:
  element_notes notes_;
};

}  // namespace vantorel::game
