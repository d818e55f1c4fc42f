/*
 * Pages through the tutorial with the shared paging helpers and one static page number, so
 * separate instances of the component move the same position.
 */
#include "game/ui/cycle_buildings_tutorial.hpp"

#include "game/ui/page_cycle.hpp"

namespace vantorel::game {

void cycle_buildings_tutorial::left_cycle() { page_left(canvas_array, current_canvas_num, "cycle_buildings_tutorial"); }

// Eight pages, 0 to 7; no level needed.
void cycle_buildings_tutorial::right_cycle() { page_right(canvas_array, current_canvas_num, 7, "cycle_buildings_tutorial"); }

void cycle_buildings_tutorial::reset_num() { current_canvas_num = 0; }

}  // namespace vantorel::game
