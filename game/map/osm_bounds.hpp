// The box of a map file and its projected centre, which becomes the map centre of the world.
#pragma once

#include <pugixml.hpp>

#include "engine/vector.hpp"
#include "game/map/base_osm.hpp"

namespace vantorel::game {

class osm_bounds : public base_osm {
public:
  // No box yet: every field zero. The map reader holds one of these until it reads a file.
  osm_bounds() = default;
  // Reads `minlat`, `maxlat`, `minlon`, `maxlon` of a `bounds` element and projects the box's
  // centre; raises map_reader::centre_found. Throws when one is missing or does not convert.
  explicit osm_bounds(const pugi::xml_node& node);

  // (mid plane x, 0, mid plane y), in plane metres.
  const engine::vector3& centre() const { return centre_; }
  float min_lat() const { return min_lat_; }
  float max_lat() const { return max_lat_; }
  float min_lon() const { return min_lon_; }
  float max_lon() const { return max_lon_; }

private:
  engine::vector3 centre_;
  float min_lat_ = 0.0f;
  float max_lat_ = 0.0f;
  float min_lon_ = 0.0f;
  float max_lon_ = 0.0f;
};

}  // namespace vantorel::game
