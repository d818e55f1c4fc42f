/*
 * Reads positions from a gpsd daemon over a connection that exists between start() and stop() or a
 * failure. poll() takes in the waiting reports and updates the fix and the status, which is
 * running only while the latest report had a usable position.
 */
#include "platform/location/gpsd_location.hpp"

#include <cerrno>
#include <cmath>

#include <gps.h>

#include "platform/location/wall_clock.hpp"

namespace vantorel::platform {

struct gpsd_location::connection {
  gps_data_t data{};
};

gpsd_location::gpsd_location(std::string host, std::string port) : host_(std::move(host)), port_(std::move(port)) {}

gpsd_location::~gpsd_location() { close(); }

void gpsd_location::start() {
  // A second start on a live connection does nothing; after a failure gps_ is empty, so starting
  // again makes a new attempt.
  if (gps_) return;
  failure_.clear();
  auto c = std::make_unique<connection>();
  if (gps_open(host_.c_str(), port_.c_str(), &c->data) != 0) {
    fail(std::string("cannot reach gpsd at ") + host_ + ":" + port_ + ": " + gps_errstr(errno));
    return;
  }
  // Stored before streaming is asked for, so that fail() closes the open connection if gpsd
  // refuses.
  gps_ = std::move(c);
  if (gps_stream(&gps_->data, WATCH_ENABLE | WATCH_JSON, nullptr) != 0) {
    fail("gpsd refused to stream reports");
    return;
  }
  status_ = engine::location_status::initializing;
}

void gpsd_location::stop() {
  if (gps_) gps_stream(&gps_->data, WATCH_DISABLE, nullptr);
  close();
  status_ = engine::location_status::stopped;
}

void gpsd_location::poll(double /*frame_time*/) {
  if (!gps_) return;
  // A timeout of 0 keeps the frame from waiting; all reports at hand are read and the last one
  // decides.
  while (gps_waiting(&gps_->data, 0)) {
    if (gps_read(&gps_->data, nullptr, 0) == -1) {
      fail("the connection to gpsd was lost");
      return;
    }
    const gps_fix_t& f = gps_->data.fix;
    // A report whose position is not a real one (not a number, off the globe) is no fix.
    const bool on_globe = f.latitude >= -90.0 && f.latitude <= 90.0 && f.longitude >= -180.0 && f.longitude <= 180.0;
    if (f.mode >= MODE_2D && on_globe) {
      fix_.latitude = static_cast<float>(f.latitude);
      fix_.longitude = static_cast<float>(f.longitude);
      // Altitude and accuracy keep their earlier values when a report gives none that is usable.
      if (f.mode >= MODE_3D && std::isfinite(f.altMSL) && std::abs(f.altMSL) < 1e6) fix_.altitude = static_cast<float>(f.altMSL);
      if (std::isfinite(f.eph) && f.eph >= 0.0 && f.eph < 1e7) fix_.horizontal_accuracy = static_cast<float>(f.eph);
      // A report without a time (gpsd's first one, often) is stamped with the wall clock.
      fix_.timestamp = f.time.tv_sec != 0
                           ? static_cast<double>(f.time.tv_sec) + static_cast<double>(f.time.tv_nsec) * 1e-9
                           : wall_clock_seconds();
      status_ = engine::location_status::running;
    } else {
      // The last good position stays in fix_; the status alone tells that it is no longer current.
      status_ = engine::location_status::initializing;
    }
  }
}

void gpsd_location::fail(std::string why) {
  // Leaves gps_ empty, so poll() returns early and the failed status stands until start() or
  // stop() is called.
  close();
  failure_ = std::move(why);
  status_ = engine::location_status::failed;
}

void gpsd_location::close() {
  if (!gps_) return;
  gps_close(&gps_->data);
  gps_.reset();
}

}  // namespace vantorel::platform
