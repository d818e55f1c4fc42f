#include "game/map/osm_bounds.hpp"

#include "game/map/map_reader.hpp"
#include "game/map/mercator_projection.hpp"

namespace vantorel::game {

osm_bounds::osm_bounds(const pugi::xml_node& node)
    : min_lat_(GetAttribute<float>("minlat", node)),
      max_lat_(GetAttribute<float>("maxlat", node)),
      min_lon_(GetAttribute<float>("minlon", node)),
      max_lon_(GetAttribute<float>("maxlon", node)) {
  using mp = mercator_projection;
  const double z = (mp::latToY(static_cast<double>(max_lat_)) + mp::latToY(static_cast<double>(min_lat_))) * 0.5;
  const double x = (mp::lonToX(static_cast<double>(max_lon_)) + mp::lonToX(static_cast<double>(min_lon_))) * 0.5;
  centre_ = engine::vector3(static_cast<float>(x), 0.0f, static_cast<float>(z));
  map_reader::centre_found = true;
}

}  // namespace vantorel::game
