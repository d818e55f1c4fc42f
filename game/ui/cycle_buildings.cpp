#include "game/ui/cycle_buildings.hpp"

#include <algorithm>

#include "game/ui/page_cycle.hpp"
#include "game/ui/user_level.hpp"

namespace vantorel::game {

void cycle_buildings::left_cycle() { page_left(canvas_array, current_canvas_num, "cycle_buildings"); }

void cycle_buildings::right_cycle() {
  // Page k opens at level k+1; there are five pages, 0 to 4.
  // Widened so that the lowest level a file can hold does not overflow.
  const long long level = saved_user_level(rt());
  page_right(canvas_array, current_canvas_num, static_cast<int>(std::max(-1LL, std::min(4LL, level - 1))),
             "cycle_buildings");
}

}  // namespace vantorel::game
