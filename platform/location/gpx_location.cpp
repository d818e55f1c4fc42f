#include "platform/location/gpx_location.hpp"

#include "platform/location/wall_clock.hpp"

namespace vantorel::platform {

gpx_location::gpx_location(gpx_track track) : track_(std::move(track)) { show(0.0); }

void gpx_location::start() {
  // The track runs on from the first start: stopping and starting again (a map reset) does not
  // take the player back to its beginning.
  if (!replaying_) {
    replaying_ = true;
    started_at_ = now_;
  }
  simulated_location::start();
}

void gpx_location::poll(double frame_time) {
  now_ = frame_time;
  simulated_location::poll(frame_time);
  if (replaying_) show(now_ - started_at_);
}

void gpx_location::show(double track_seconds) {
  const track_point p = track_.at(track_seconds);
  engine::location_fix fix;
  fix.latitude = static_cast<float>(p.latitude);
  fix.longitude = static_cast<float>(p.longitude);
  fix.altitude = static_cast<float>(p.elevation);
  fix.horizontal_accuracy = 5.0f;
  fix.timestamp = wall_clock_seconds();
  set_fix(fix);
}

}  // namespace vantorel::platform
