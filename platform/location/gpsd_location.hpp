// The location service backed by a gpsd daemon (libgps). gpsd's fix modes map to the statuses:
// no mode seen yet or no fix → initializing; a 2D or 3D fix → running; a daemon that cannot be
// reached or drops the connection → failed; stop() → stopped.
#pragma once

#include <memory>
#include <string>

#include "engine/location_service.hpp"

namespace vantorel::platform {

class gpsd_location : public engine::location_service {
public:
  gpsd_location(std::string host = "localhost", std::string port = "2947");
  ~gpsd_location() override;
  gpsd_location(const gpsd_location&) = delete;
  gpsd_location& operator=(const gpsd_location&) = delete;

  bool is_enabled_by_user() const override { return true; }
  void start() override;
  void stop() override;
  engine::location_status status() const override { return status_; }
  engine::location_fix last_data() const override { return fix_; }
  // Reads every report gpsd has sent since the last frame, without waiting.
  void poll(double frame_time) override;

  // Why the last connection failed; empty when it did not.
  std::string failure() const override { return failure_; }

private:
  struct connection;
  void fail(std::string why);
  void close();

  std::string host_;
  std::string port_;
  std::unique_ptr<connection> gps_;
  engine::location_status status_ = engine::location_status::stopped;
  engine::location_fix fix_;
  std::string failure_;
};

}  // namespace vantorel::platform
