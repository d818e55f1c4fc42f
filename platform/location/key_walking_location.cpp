/*
 * Keeps a position as doubles and publishes it as a float fix when it is constructed, moved or
 * polled. The doubles are what moves add to, so small steps do not get lost in float rounding.
 */
#include "platform/location/key_walking_location.hpp"

#include <cmath>
#include <numbers>

#include "platform/location/wall_clock.hpp"

namespace vantorel::platform {

namespace {
// Metres in one degree of latitude (and of longitude on the equator), on a sphere of 6378137 m.
constexpr double metres_per_degree = 6378137.0 * std::numbers::pi / 180.0;
}  // namespace

key_walking_location::key_walking_location(double latitude, double longitude)
    : latitude_(latitude), longitude_(longitude) {
  publish();
}

void key_walking_location::walk(double east_metres, double north_metres) {
  latitude_ += north_metres / metres_per_degree;
  // Degrees of longitude shrink with the cosine of the new latitude: at 60 degrees, 3 m east
  // counts as 6 m would on the equator.
  longitude_ += east_metres / (metres_per_degree * std::cos(latitude_ * std::numbers::pi / 180.0));
  publish();
}

void key_walking_location::move_to(double latitude, double longitude) {
  latitude_ = latitude;
  longitude_ = longitude;
  publish();
}

void key_walking_location::poll(double frame_time) {
  simulated_location::poll(frame_time);
  publish();
}

void key_walking_location::publish() {
  // Starting from the last fix keeps the fields not set here.
  engine::location_fix fix = last_data();
  fix.latitude = static_cast<float>(latitude_);
  fix.longitude = static_cast<float>(longitude_);
  fix.horizontal_accuracy = 5.0f;
  fix.timestamp = wall_clock_seconds();
  set_fix(fix);
}

}  // namespace vantorel::platform
