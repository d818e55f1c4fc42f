/*
 * Holds one position, rounded to float, and sets it again with a fresh time at each poll.
 */
#include "platform/location/fixed_location.hpp"

#include "platform/location/wall_clock.hpp"

namespace vantorel::platform {

fixed_location::fixed_location(double latitude, double longitude) {
  engine::location_fix fix;
  fix.latitude = static_cast<float>(latitude);
  fix.longitude = static_cast<float>(longitude);
  fix.horizontal_accuracy = 5.0f;
  set_fix(fix);
}

void fixed_location::poll(double frame_time) {
  // The base runs first; the fix is then read back so that only its time changes.
  simulated_location::poll(frame_time);
  engine::location_fix fix = last_data();
  fix.timestamp = wall_clock_seconds();
  set_fix(fix);
}

}  // namespace vantorel::platform
