/*
 * Gives the derived builders ground points and way centres, read from the map_reader that awake
 * finds on the same object. A missing reader is reported by world() on first use, not by awake.
 */
#include "game/geometry/infrastructure_behaviour.hpp"

#include <stdexcept>
#include <string>

#include "engine/scene_object.hpp"

namespace vantorel::game {

// Pure virtual in the class, yet still defined, because every derived destructor calls it.
infrastructure_behaviour::~infrastructure_behaviour() = default;

void infrastructure_behaviour::awake() { map = get_component<map_reader>(); }

map_reader& infrastructure_behaviour::world() const {
  if (map == nullptr) throw std::logic_error("no map_reader on " + owner().name());
  return *map;
}

engine::vector3 infrastructure_behaviour::ground_point(std::uint64_t node_id, const osm_way& way) const {
  const auto& nodes = world().nodes;
  const auto found = nodes.find(node_id);
  if (found == nodes.end())
    throw std::out_of_range("node " + std::to_string(node_id) + " of way " + std::to_string(way.id()) +
                            " is not in the map");
  return found->second;
}

engine::vector3 infrastructure_behaviour::GetCentre(const osm_way& way) const {
  const auto& ids = way.node_ids();
  if (ids.empty()) throw std::domain_error("way " + std::to_string(way.id()) + " has no nodes, so no centre");
  engine::vector3 total;
  // Repeated ids weigh again: a closed way with x values 0, 6, 3, 0 gives 9 / 4 = 2.25, not 3.
  for (const std::uint64_t id : ids) total += ground_point(id, way);
  const auto count = static_cast<float>(ids.size());
  return {total.x / count, total.y / count, total.z / count};
}

}  // namespace vantorel::game
