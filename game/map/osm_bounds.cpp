/*
 * Turns the four edges of a bounds element into a box and its centre on the plane, with north
 * along z and y left at 0. The flag shared through map_reader is raised last, so a box that throws
 * leaves it untouched.
 */
#include "game/map/osm_bounds.hpp"

#include <cmath>
#include <stdexcept>
#include <string>

#include "game/map/map_reader.hpp"
#include "game/map/mercator_projection.hpp"

namespace vantorel::game {

osm_bounds::osm_bounds(const pugi::xml_node& node)
    : min_lat_(GetAttribute<float>("minlat", node)),
      max_lat_(GetAttribute<float>("maxlat", node)),
      min_lon_(GetAttribute<float>("minlon", node)),
      max_lon_(GetAttribute<float>("maxlon", node)) {
  using mp = mercator_projection;
  // The edges are projected before averaging: Mercator stretches towards the poles, so projecting
  // the mean latitude would give a different point.
  const double z = (mp::latToY(static_cast<double>(max_lat_)) + mp::latToY(static_cast<double>(min_lat_))) * 0.5;
  const double x = (mp::lonToX(static_cast<double>(max_lon_)) + mp::lonToX(static_cast<double>(min_lon_))) * 0.5;
  centre_ = engine::vector3(static_cast<float>(x), 0.0f, static_cast<float>(z));
  // A box such as minlon="3e38" fits floats but lies off the plane (latitudes stop short of the poles).
  const auto on_plane = [](double metres) { return std::isfinite(static_cast<float>(metres)); };
  // The longitudes are tested singly as well, because opposite ones cancel out: -3e38 and 3e38
  // average to x = 0, yet each edge is too large for a float once in metres.
  if (!on_plane(x) || !on_plane(z) || !on_plane(mp::lonToX(static_cast<double>(min_lon_))) ||
      !on_plane(mp::lonToX(static_cast<double>(max_lon_))))
    throw std::runtime_error("bounds " + std::string(GetAttribute<std::string_view>("minlat", node)) + ", " +
                             std::string(GetAttribute<std::string_view>("minlon", node)) + " to " +
                             std::string(GetAttribute<std::string_view>("maxlat", node)) + ", " +
                             std::string(GetAttribute<std::string_view>("maxlon", node)) +
                             " do not project to a finite centre");
  map_reader::centre_found = true;
}

}  // namespace vantorel::game
