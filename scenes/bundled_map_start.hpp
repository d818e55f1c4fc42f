// Stands in for the location start-up scene while the game has none: stores the bundled map in
// the data directory when it is not there, starts the location service, brings the player back
// into the map's box when the location source can be moved, and goes on to the game world once
// the service runs. A fix outside the box that cannot be moved keeps the game here, saying so.
#pragma once

#include <functional>

#include "engine/component.hpp"
#include "engine/routine.hpp"
#include "engine/ui.hpp"
#include "scenes/bundled_map.hpp"

namespace vantorel::scenes {

class bundled_map_start : public engine::component {
public:
  bundled_map map;
  // Puts the location source at a position; empty when the source follows the real world.
  std::function<void(double latitude, double longitude)> move_player;
  // Where progress and problems are shown; set in the scene.
  engine::text_label* status = nullptr;

  void start() override;

private:
  engine::routine go_on();
};

}  // namespace vantorel::scenes
