// The tutorial's page buttons: eight pages, no level needed, and a reset to the first page.
#pragma once

#include <vector>

#include "engine/component.hpp"
#include "engine/scene_object.hpp"

namespace vantorel::game {

class cycle_buildings_tutorial : public engine::component {
public:
  std::vector<engine::scene_object*> canvas_array;  // the pages, at least 8

  // The page shown; kept for the whole run, apart from the building menu's.
  static inline int current_canvas_num = 0;

  void left_cycle();
  void right_cycle();
  // Back to page 0 in number only: no page is shown or hidden.
  void reset_num();
};

}  // namespace vantorel::game
