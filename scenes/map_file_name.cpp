#include "scenes/map_file_name.hpp"

#include <cmath>

#include <fmt/format.h>

namespace vantorel::scenes {

namespace {

// v × 1000 rounded to the nearest integer, halves to the even neighbour, over 1000.
double thousandths(double v) { return std::nearbyint(v * 1000.0) / 1000.0; }

std::string edge_text(double v) {
  const std::string digits = fmt::format("{:06.3f}", std::abs(v));
  return v < 0.0 ? "-" + digits : digits;
}

}  // namespace

std::string map_file_name(double latitude, double longitude) {
  const double north = thousandths(latitude + 0.005);
  const double east = thousandths(longitude + 0.005);
  return "key." + edge_text(north) + ",," + edge_text(east) + ".txt";
}

}  // namespace vantorel::scenes
