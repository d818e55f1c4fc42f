#include "game/geometry/road_maker.hpp"

#include <string>
#include <vector>

#include "engine/default_object_name.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "game/geometry/road_strip.hpp"
#include "game/geometry/strip_mesh.hpp"

namespace vantorel::game {

void road_maker::start() { start_routine(build()); }

engine::routine road_maker::build() {
  co_await engine::wait_until{[this] { return world().is_ready(); }};
  // Our own copy of the road ways: a later read of the map cannot pull them from under us.
  std::vector<osm_way> roads;
  for (const osm_way& way : world().ways)
    if (way.is_road()) roads.push_back(way);
  for (const osm_way& way : roads) {
    make_road(way);
    co_await engine::next_frame{};
  }
  roads_built = true;
  rt().log().log("Built Roads.");
}

engine::scene_object& road_maker::make_road(const osm_way& way) {
  engine::scene_object& road = owner_scene().create_object(std::string(engine::default_object_name));
  const auto& ids = way.node_ids();
  // A road without nodes has no centre; its object stays at the origin with an empty mesh and the
  // roads after it are still laid.
  const engine::vector3 c = ids.empty() ? engine::vector3::zero() : GetCentre(way);
  if (!ids.empty()) road.set_position(c - world().bounds.centre());
  auto& filter = road.add_component<engine::mesh_filter>();
  auto& renderer = road.add_component<engine::mesh_renderer>();
  renderer.shared_material = road_material;
  renderer.is_static = true;  // laid once, never moved
  strip_mesh lists;
  lists.reserve_quads(road_quads(ids.size()));
  lay_road(lists, ids.size(), [&](std::size_t k) { return ground_point(ids[k], way) - c; });
  lists.hand_to(filter.mesh());
  return road;
}

}  // namespace vantorel::game
