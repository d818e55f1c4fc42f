// A location service whose fix, start-up time and failure are set by hand: for tests, and the
// base of the platform's fixed-point, track and keyboard sources.
#pragma once

#include "engine/location_service.hpp"

namespace vantorel::engine {

class simulated_location : public location_service {
public:
  bool is_enabled_by_user() const override { return enabled_by_user_; }
  // Initializing until `startup_seconds` of frame time have passed, then running (or failed).
  void start() override;
  void stop() override;
  location_status status() const override { return status_; }
  location_fix last_data() const override { return fix_; }
  void poll(double frame_time) override;

  void set_enabled_by_user(bool enabled) { enabled_by_user_ = enabled; }
  void set_fix(const location_fix& fix) { fix_ = fix; }
  void set_position(float latitude, float longitude) {
    fix_.latitude = latitude;
    fix_.longitude = longitude;
  }
  void set_startup_seconds(double seconds) { startup_seconds_ = seconds; }
  // When set, start-up ends in failed instead of running.
  void set_fails(bool fails) { fails_ = fails; }
  void set_status(location_status s) { status_ = s; }

  int start_calls() const { return start_calls_; }
  int stop_calls() const { return stop_calls_; }

private:
  bool enabled_by_user_ = true;
  location_status status_ = location_status::stopped;
  location_fix fix_;
  double startup_seconds_ = 0.0;
  bool fails_ = false;
  bool start_pending_ = false;
  double started_at_ = -1.0;
  double now_ = 0.0;
  int start_calls_ = 0;
  int stop_calls_ = 0;
};

}  // namespace vantorel::engine
