// A location source that replays a GPX track in real time: the track's first point until it is
// first started, then wherever the track is after the frame time that has passed since then.
#pragma once

#include "engine/simulated_location.hpp"
#include "platform/location/gpx_track.hpp"

namespace vantorel::platform {

class gpx_location : public engine::simulated_location {
public:
  explicit gpx_location(gpx_track track);
  void start() override;
  void poll(double frame_time) override;
  const gpx_track& track() const { return track_; }

private:
  void show(double track_seconds);
  gpx_track track_;
  double now_ = 0.0;
  double started_at_ = 0.0;
  bool replaying_ = false;
};

}  // namespace vantorel::platform
