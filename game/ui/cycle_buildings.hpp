// The building menu's page buttons: one page per building type, each reachable from the level
// that asks for that building (page k from level k+1).
#pragma once

#include <vector>

#include "engine/component.hpp"
#include "engine/scene_object.hpp"

namespace vantorel::game {

class cycle_buildings : public engine::component {
public:
  std::vector<engine::scene_object*> canvas_array;  // the pages, at least 5

  // The page shown; kept for the whole run, across scene loads.
  static inline int current_canvas_num = 0;

  void left_cycle();
  void right_cycle();
};

}  // namespace vantorel::game
