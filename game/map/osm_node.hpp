// One point of the map: its OpenStreetMap id, latitude and longitude, and projected plane metres.
#pragma once

#include <cstdint>

#include <pugixml.hpp>

#include "engine/vector.hpp"
#include "game/map/base_osm.hpp"

namespace vantorel::game {

class osm_node : public base_osm {
public:
  // Reads `id`, `lat` and `lon` of a `node` element and projects them; throws when one is missing
  // or does not convert.
  explicit osm_node(const pugi::xml_node& node);

  std::uint64_t id() const { return id_; }
  float latitude() const { return latitude_; }
  float longitude() const { return longitude_; }
  // Plane metres, not yet less the map centre.
  float x() const { return x_; }
  float y() const { return y_; }

  // The ground point (x, 0, y), in plane metres.
  operator engine::vector3() const { return {x_, 0.0f, y_}; }

private:
  std::uint64_t id_ = 0;
  float latitude_ = 0.0f;
  float longitude_ = 0.0f;
  float x_ = 0.0f;
  float y_ = 0.0f;
};

}  // namespace vantorel::game
