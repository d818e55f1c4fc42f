// Keeps a headless run's game time from outrunning the wall clock when the game waits on the world
// outside (a GPS receiver through gpsd, a map server online): without it thousands of frames of a
// fixed frame time go by in a second, and the location start-up times out or the run ends before a
// reply can arrive. Offline runs on a simulated location are not held back.
#pragma once

#include <chrono>

#include "app/program_options.hpp"

namespace vantorel::app {

class wall_clock_pace {
public:
  explicit wall_clock_pace(const program_options& options);

  // After a frame: waits until as much real time has passed as the game's frames have covered.
  void after_frame(double game_seconds);

private:
  bool on_ = false;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace vantorel::app
