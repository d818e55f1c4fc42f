/*
 * Steps a pretend location source from initializing to running or failed as poll() feeds it frame
 * time.
 */
#include "engine/simulated_location.hpp"

namespace vantorel::engine {

void simulated_location::start() {
  ++start_calls_;
  if (status_ == location_status::running) return;
  status_ = location_status::initializing;
  start_pending_ = true;
  // Calling start() again while initializing restarts the wait: with 2 seconds of start-up, starts
  // at 10 and 11 finish at 13.
  started_at_ = now_;
  if (startup_seconds_ <= 0.0) poll(now_);
}

void simulated_location::stop() {
  ++stop_calls_;
  status_ = location_status::stopped;
  start_pending_ = false;
}

void simulated_location::poll(double frame_time) {
  now_ = frame_time;
  if (start_pending_ && now_ - started_at_ >= startup_seconds_) {
    start_pending_ = false;
    status_ = fails_ ? location_status::failed : location_status::running;
  }
}

}  // namespace vantorel::engine
