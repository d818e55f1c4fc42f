// The shared base of the outline and road builders: finds the map reader on its own object in the
// early call and computes a way's centre from the world model.
#pragma once

#include "engine/component.hpp"
#include "engine/vector.hpp"
#include "game/map/map_reader.hpp"
#include "game/map/osm_way.hpp"

namespace vantorel::game {

class infrastructure_behaviour : public engine::component {
public:
  ~infrastructure_behaviour() override = 0;

  // Finds `map`: every early call of a scene comes before any start, so the builders' routines
  // find it set.
  void awake() override;

  // The mean of the ground points of the way's node ids, each repeat counted again (so a closed
  // way's first node counts twice); y is 0. Throws when a node is not in the map, or the way has none.
  engine::vector3 GetCentre(const osm_way& way) const;

protected:
  infrastructure_behaviour() = default;
  infrastructure_behaviour(const infrastructure_behaviour&) = default;
  infrastructure_behaviour& operator=(const infrastructure_behaviour&) = default;

  // The map reader on the same object; throws when there is none.
  map_reader& world() const;
  // The ground point of a node of the map; throws naming the way when the map lacks it.
  engine::vector3 ground_point(std::uint64_t node_id, const osm_way& way) const;

  map_reader* map = nullptr;
};

}  // namespace vantorel::game
