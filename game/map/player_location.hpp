// The player marker: jumps once a second to the world position of the location fix (the fix
// projected less the map centre, 0.3 above the ground), while the map centre is set.
#pragma once

#include "engine/component.hpp"

namespace vantorel::game {

class player_location : public engine::component {
public:
  // When true and the user has not enabled location, the marker never moves.
  bool gps_off = false;

  void start() override;

private:
  void UpdateLocation();
};

}  // namespace vantorel::game
