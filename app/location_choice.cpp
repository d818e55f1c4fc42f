/*
 * Turns the location text of the command line into a choice, and that choice into a location
 * service. The parser cuts the kind off at the first colon and checks the rest by kind, throwing
 * on bad text. The service is built later, when the caller knows a start position for choices that
 * have none.
 */
#include "app/location_choice.hpp"

#include <stdexcept>

#include "engine/decimal_number.hpp"
#include "platform/location/fixed_location.hpp"
#include "platform/location/gpsd_location.hpp"
#include "platform/location/gpx_location.hpp"
#include "platform/location/key_walking_location.hpp"

namespace vantorel::app {

namespace {

void read_position(location_choice& c, const std::string& text) {
  const std::size_t comma = text.find(',');
  if (comma == std::string::npos) throw std::invalid_argument("a position is LAT,LON, not \"" + text + "\"");
  c.latitude = engine::require_decimal(text.substr(0, comma), -90.0, 90.0, "the latitude");
  c.longitude = engine::require_decimal(text.substr(comma + 1), -180.0, 180.0, "the longitude");
}

}  // namespace

location_choice location_choice::parse(const std::string& text) {
  location_choice c;
  const std::size_t colon = text.find(':');
  // Without a colon, substr(0, npos) takes the whole text, so "gpsd" is its own kind;
  // "gpsd:box:2947" splits into "gpsd" and "box:2947".
  const std::string kind = text.substr(0, colon);
  const std::string rest = colon == std::string::npos ? "" : text.substr(colon + 1);
  // Tells "keys" from "keys:". Both leave rest empty, but the second promises a position and is
  // refused for lacking one.
  const bool has_rest = colon != std::string::npos;
  if (kind == "fixed") {
    c.kind = source::fixed;
    read_position(c, rest);
  } else if (kind == "keys") {
    c.kind = source::keys;
    if (has_rest) read_position(c, rest);
  } else if (kind == "gpx") {
    c.kind = source::gpx;
    if (rest.empty()) throw std::invalid_argument("gpx needs a file: gpx:FILE");
    c.file = rest;
  } else if (kind == "gpsd") {
    c.kind = source::gpsd;
    if (has_rest) {
      const std::size_t port_colon = rest.find(':');
      c.host = rest.substr(0, port_colon);
      if (c.host.empty()) throw std::invalid_argument("gpsd:HOST needs a host name");
      if (port_colon != std::string::npos) {
        c.port = rest.substr(port_colon + 1);
        // The order matters: digits only and at most five of them are settled first, so stoi can
        // neither throw nor overflow. 99999 gets as far as the range test and fails there.
        if (c.port.empty() || c.port.find_first_not_of("0123456789") != std::string::npos || c.port.size() > 5 ||
            std::stoi(c.port) < 1 || std::stoi(c.port) > 65535)
          throw std::invalid_argument("the gpsd port must be a whole number from 1 to 65535, not \"" + c.port + "\"");
      }
    }
  } else {
    throw std::invalid_argument("unknown location source \"" + text +
                                "\": use fixed:LAT,LON, gpx:FILE, keys[:LAT,LON] or gpsd[:HOST[:PORT]]");
  }
  return c;
}

location_source make_location(const location_choice& choice, double latitude, double longitude) {
  const double lat = choice.latitude.value_or(latitude);
  const double lon = choice.longitude.value_or(longitude);
  location_source made;
  switch (choice.kind) {
    case location_choice::source::fixed:
      made.service = std::make_unique<platform::fixed_location>(lat, lon);
      break;
    case location_choice::source::keys: {
      auto walker = std::make_unique<platform::key_walking_location>(lat, lon);
      // Taken before the move below empties the local pointer. The service owns the object, so
      // this raw pointer is good only while the service lives.
      made.walker = walker.get();
      made.service = std::move(walker);
      break;
    }
    case location_choice::source::gpx:
      made.service = std::make_unique<platform::gpx_location>(platform::gpx_track::load(choice.file));
      break;
    case location_choice::source::gpsd:
      made.service = std::make_unique<platform::gpsd_location>(choice.host, choice.port);
      break;
  }
  return made;
}

}  // namespace vantorel::app
