// A building's production timer: one unit of its resource at the end of each period, up to its
// capacity, shown on two labels above the building and written to its save-file element's
// "storage" whenever the count changes. A restored building first catches up on the time it was
// away (elapsed_time, set when it is restored).
#pragma once

#include <cstdint>
#include <string>

#include "engine/component.hpp"
#include "engine/routine.hpp"
#include "engine/ui.hpp"

namespace vantorel::game {

class resource_generation : public engine::component {
public:
  std::int32_t max_resource = 0;       // the count grows only while it is at most this
  std::int32_t current_resource = 0;   // units held now
  std::int32_t last_resource = 1000000000;  // the count at the last production step
  std::int32_t building_id = -1;       // element of "building_obj"; -1 for a template, which never writes
  std::string resource_type;           // "pawn", "food", "coal" or "gears"
  double max_time = 0.0;               // seconds per period
  double current_time = 0.0;           // seconds left in the running period; <= 0 once it has ended
  double elapsed_time = 0.0;           // seconds the building was away, set when it is restored
  engine::text_label* timer = nullptr;      // the time left, "hh:mm:ss"; required
  engine::text_label* resources = nullptr;  // the count, "[n]"; required

  // A copy of a building starts with the template's label references; this takes the labels at
  // the same place in the copy's own tree instead.
  void awake() override;
  void start() override;
  void update() override;

  // Waits until elapsed_time is set, then turns the time away into at most max_resource - 1 units.
  engine::routine catch_up();

  // "hh:mm:ss" of a number of seconds left, rounded halves to even; the hours are not capped.
  static std::string timer_text(double seconds_left);
};

}  // namespace vantorel::game
