// Where the program takes the player's position from, as given on the command line:
// "fixed:LAT,LON", "gpx:FILE", "keys" or "keys:LAT,LON", "gpsd", "gpsd:HOST" or "gpsd:HOST:PORT".
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/location_service.hpp"

namespace vantorel::platform {
class key_walking_location;
}

namespace vantorel::app {

struct location_choice {
  enum class source { fixed, gpx, keys, gpsd };
  source kind = source::keys;
  // For fixed and keys; keys without a position start in the middle of the bundled map.
  std::optional<double> latitude;
  std::optional<double> longitude;
  std::string file;                // gpx
  std::string host = "localhost";  // gpsd
  std::string port = "2947";

  // Throws std::invalid_argument with a message for the user when the text is none of the forms.
  static location_choice parse(const std::string& text);
};

struct location_source {
  std::unique_ptr<engine::location_service> service;
  platform::key_walking_location* walker = nullptr;  // the service, when the keys move it
};

// Makes the service; a choice without a position starts at (latitude, longitude).
location_source make_location(const location_choice& choice, double latitude, double longitude);

}  // namespace vantorel::app
