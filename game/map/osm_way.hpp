// One way of the map: the ordered ids of its nodes and what the game takes from its tags.
#pragma once

#include <cstdint>
#include <vector>

#include <pugixml.hpp>

#include "game/map/base_osm.hpp"

namespace vantorel::game {

class osm_way : public base_osm {
public:
  // Reads a `way` element with its `nd` and `tag` children; throws when an attribute it needs is
  // missing or does not convert (so a "building:levels" of "2;3" fails the whole way).
  explicit osm_way(const pugi::xml_node& node);

  std::uint64_t id() const { return id_; }
  // Closed: more than one node id, and the first equals the last.
  bool is_boundary() const { return is_boundary_; }
  // The last "building" tag says exactly "yes".
  bool is_building() const { return is_building_; }
  // Some "highway" tag, whatever its value.
  bool is_road() const { return is_road_; }
  // 3 times the last "building:levels" value, else 3.
  float height() const { return height_; }
  bool visible() const { return visible_; }
  // The `ref` of each `nd`, in document order; ids may repeat.
  const std::vector<std::uint64_t>& node_ids() const { return node_ids_; }

private:
  std::uint64_t id_ = 0;
  bool is_boundary_ = false;
  bool is_building_ = false;
  bool is_road_ = false;
  float height_ = 3.0f;
  bool visible_ = false;
  std::vector<std::uint64_t> node_ids_;
};

}  // namespace vantorel::game
