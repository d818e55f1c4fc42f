// A location source the arrow keys move: each step shifts the fix a few metres east, west, north or
// south of where it stood.
#pragma once

#include "engine/simulated_location.hpp"

namespace vantorel::platform {

class key_walking_location : public engine::simulated_location {
public:
  // Metres one key press moves the fix.
  static constexpr double step_metres = 3.0;

  key_walking_location(double latitude, double longitude);
  // Moves the fix by metres east and north (negative: west and south), in double precision.
  void walk(double east_metres, double north_metres);
  // Puts the fix at a position.
  void move_to(double latitude, double longitude);
  double latitude() const { return latitude_; }
  double longitude() const { return longitude_; }
  void poll(double frame_time) override;

private:
  void publish();
  double latitude_;
  double longitude_;
};

}  // namespace vantorel::platform
