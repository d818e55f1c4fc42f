/*
 * Sets each frame's due time from the one start point, so late wake-ups do not add up, and a run
 * already behind does not sleep at all.
 */
#include "app/wall_clock_pace.hpp"

#include <thread>

namespace vantorel::app {

wall_clock_pace::wall_clock_pace(const program_options& options)
    : on_(options.osm_api.has_value() || options.location.kind == location_choice::source::gpsd) {}

void wall_clock_pace::after_frame(double game_seconds) {
  if (!on_) return;
  const auto due = start_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                std::chrono::duration<double>(game_seconds));
  std::this_thread::sleep_until(due);
}

}  // namespace vantorel::app
