/*
 * Builds the outlines from one routine, which waits for the world model, copies the closed ways
 * that have at least two node ids and passes one per frame to make_outline. Vertices are kept
 * relative to the way's own centre while the object carries that centre's offset from the map
 * centre, so both must use the same centre. An exception in make_outline ends the loop before
 * buildings_built is set.
 */
#include "game/geometry/building_maker.hpp"

#include <string>
#include <vector>

#include "engine/default_object_name.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "game/geometry/outline_strip.hpp"
#include "game/geometry/strip_mesh.hpp"

namespace vantorel::game {

void building_maker::start() { start_routine(build()); }

engine::routine building_maker::build() {
  co_await engine::wait_until{[this] { return world().is_ready(); }};
  // Our own copy of the closed ways: a later read of the map cannot pull them from under us.
  std::vector<osm_way> closed;
  for (const osm_way& way : world().ways)
    if (way.is_boundary() && way.node_ids().size() > 1) closed.push_back(way);
  for (const osm_way& way : closed) {
    make_outline(way);
    co_await engine::next_frame{};
  }
  buildings_built = true;
  rt().log().log("Built Buildings.");
}

engine::scene_object& building_maker::make_outline(const osm_way& way) {
  engine::scene_object& outline = owner_scene().create_object(std::string(engine::default_object_name));
  const engine::vector3 c = GetCentre(way);
  outline.set_position(c - world().bounds.centre());
  auto& filter = outline.add_component<engine::mesh_filter>();
  auto& renderer = outline.add_component<engine::mesh_renderer>();
  renderer.shared_material = building_material;
  renderer.is_static = true;  // laid once, never moved
  const auto& ids = way.node_ids();
  strip_mesh lists;
  // GetCentre has already thrown for an empty way, so this unsigned subtraction cannot wrap; 5 ids
  // give 4 quads.
  lists.reserve_quads(ids.size() - 1);
  lay_outline(lists, ids.size(), [&](std::size_t k) { return ground_point(ids[k], way) - c; });
  lists.hand_to(filter.mesh());
  return outline;
}

}  // namespace vantorel::game
