// The GPX reader on any text: a track of finite points on the globe whose times never go back,
// and a position along it at any time, or an error.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <limits>
#include <optional>
#include <string>

#include "fuzz/fuzz_check.hpp"
#include "platform/location/gpx_track.hpp"

namespace {

using vantorel::platform::gpx_track;
using vantorel::platform::track_point;

void check_point(const track_point& p) {
  FUZZ_CHECK(p.latitude >= -90.0 && p.latitude <= 90.0);
  FUZZ_CHECK(p.longitude >= -180.0 && p.longitude <= 180.0);
  FUZZ_CHECK(std::isfinite(p.elevation));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::optional<gpx_track> track;
  try {
    track = gpx_track::parse(std::string(reinterpret_cast<const char*>(data), size));
  } catch (const std::exception&) {
    return 0;
  }
  FUZZ_CHECK(!track->points().empty());
  double previous = 0.0;
  for (const track_point& p : track->points()) {
    check_point(p);
    FUZZ_CHECK(std::isfinite(p.seconds) && p.seconds >= previous);
    previous = p.seconds;
  }
  const double d = track->duration();
  for (const double t : {-1.0, 0.0, d * 0.25, d * 0.5, d, d + 1.0, std::numeric_limits<double>::quiet_NaN(),
                         std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()})
    check_point(track->at(t));
  return 0;
}
