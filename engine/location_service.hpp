// The location service scripts read the player's position from. The platform implements it
// (gpsd, a fixed point, a GPX track, keys); simulated_location serves tests and offline play.
#pragma once

#include <string>

namespace vantorel::engine {

enum class location_status { stopped, initializing, running, failed };

struct location_fix {
  float latitude = 0.0f;
  float longitude = 0.0f;
  float altitude = 0.0f;
  float horizontal_accuracy = 0.0f;
  double timestamp = 0.0;  // seconds since 1970-01-01 UTC
};

class location_service {
public:
  virtual ~location_service() = default;
  // Whether the user allows the game to use the location.
  virtual bool is_enabled_by_user() const = 0;
  virtual void start() = 0;
  virtual void stop() = 0;
  virtual location_status status() const = 0;
  // The last fix the service has; before the first one, whatever the source reports (zeros here).
  virtual location_fix last_data() const = 0;
  // Why the service failed, for the player; empty when it did not or cannot say.
  virtual std::string failure() const { return {}; }
  // Called by the runtime at the start of every frame with the frame clock.
  virtual void poll(double /*frame_time*/) {}
};

}  // namespace vantorel::engine
