/*
 * Loads small map texts into a map_world, lets the road builder run, and checks the objects and
 * meshes it leaves. The builder lays one road per frame, so tests with a single road step once and
 * the test with two roads runs longer. Vertices are relative to their road object, so world
 * positions come from adding the object's position.
 */
#include "game/geometry/road_maker.hpp"

#include <gtest/gtest.h>

#include "engine/quaternion.hpp"
#include "tests/game/geometry/map_world.hpp"
#include "tests/game/geometry/strip_checks.hpp"

namespace {

using namespace vantorel;
using engine::vector3;
using test::map_world;
using test::map_xml;
using test::six_nodes;
using test::way_xml;

TEST(road_maker, each_road_way_becomes_one_object_at_its_centre) {
  struct row {
    const char* name;
    std::vector<int> refs;
    std::size_t vertices;
  };
  // A quad has four vertices. Three nodes make two quads and five make four, but two nodes also
  // make two, because the closing quad is laid even when it has no length. A single node makes
  // none.
  const std::vector<row> rows{
      {"three nodes", {1, 2, 3}, 8},
      {"two nodes", {1, 2}, 8},
      {"closed", {1, 2, 3, 4, 1}, 16},
      {"one node: an empty mesh", {6}, 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    map_world w;
    // The building tag is there to show that it does not stop a way with a highway tag from
    // becoming a road.
    w.load(map_xml(six_nodes + way_xml(30, r.refs, {"highway=footway", "building=yes"})));
    w.rt.step(0.02f);
    const auto roads = w.road_objects();
    ASSERT_EQ(roads.size(), 1u);
    const engine::scene_object& o = *roads[0];
    EXPECT_EQ(o.name(), "New Game Object");
    EXPECT_EQ(o.parent(), nullptr);
    EXPECT_TRUE(o.rotation() == engine::quaternion::identity());
    // The object stands at the way's centre measured from the centre of the map's bounds, which
    // puts the middle of the map at the world's origin.
    EXPECT_TRUE(o.position().exactly(w.roads->GetCentre(w.map->ways[0]) - w.map->bounds.centre()));
    const engine::mesh& m = map_world::mesh_of(o);
    EXPECT_EQ(m.vertices.size(), r.vertices);
    EXPECT_EQ(m.triangles.size(), r.vertices / 4 * 6);
    test::expect_strip_layout(m.vertices, m.normals, m.uv, m.triangles, 0.1f, {0, 1, 2, 2, 1, 3});
  }
}

TEST(road_maker, a_road_without_nodes_gets_an_empty_mesh_and_the_next_road_is_still_laid) {
  map_world w;
  w.load(map_xml(six_nodes + way_xml(40, {}, {"highway=path"}) + way_xml(41, {1, 2, 3}, {"highway=primary"})));
  // Two frames lay the two roads, the third logs the end, and the fourth is spare.
  w.rt.run_frames(4, 0.02f);
  const auto roads = w.road_objects();
  ASSERT_EQ(roads.size(), 2u);
  // With no nodes there is no centre to take, so the object stays at the origin and the bounds'
  // centre is not subtracted.
  EXPECT_TRUE(roads[0]->position().exactly(vector3::zero()));
  EXPECT_TRUE(map_world::mesh_of(*roads[0]).vertices.empty());
  EXPECT_EQ(map_world::mesh_of(*roads[1]).vertices.size(), 8u);
  EXPECT_TRUE(w.rt.log().contains("Built Roads."));
}

TEST(road_maker, strip_ends_square_on_its_first_and_last_nodes) {
  // 1 → 2 runs due east, 2 → 3 due north: the strip starts 2 either side of node 1 and ends 2
  // either side of node 3, and passes the bend at node 2 at 2·cos 45°.
  map_world w;
  w.load(map_xml(six_nodes + way_xml(31, {1, 2, 3}, {"highway=primary"})));
  w.rt.step(0.02f);
  const auto roads = w.road_objects();
  ASSERT_EQ(roads.size(), 1u);
  const engine::scene_object& o = *roads[0];
  const engine::mesh& m = map_world::mesh_of(o);
  ASSERT_EQ(m.vertices.size(), 8u);
  const vector3 lift{0, 0.1f, 0};
  // Turns a mesh vertex into a point on the ground: the object's position is added and the strip's
  // lift of 0.1 taken off, so it can be compared with a node directly.
  const auto world = [&](std::size_t i) { return o.position() + m.vertices[i] - lift; };
  // First quad: front pair at the bend, back pair at the start.
  test::expect_near(world(2), w.world_point(1) + vector3{0, 0, 2}, 1e-3f);
  test::expect_near(world(3), w.world_point(1) + vector3{0, 0, -2}, 1e-3f);
  EXPECT_NEAR(vector3::distance(world(0), w.world_point(2)), 2 * std::cos(0.7853982f), 1e-3f);
  EXPECT_NEAR(vector3::distance(world(1), w.world_point(2)), 2 * std::cos(0.7853982f), 1e-3f);
  // Closing quad: front pair at the end, across the way going north.
  test::expect_near(world(4), w.world_point(3) + vector3{-2, 0, 0}, 1e-3f);
  // Going north the left side is west, so vertex 4 lies at x - 2 and vertex 5 at x + 2.
  test::expect_near(world(5), w.world_point(3) + vector3{2, 0, 0}, 1e-3f);
  EXPECT_EQ(o.get_component<engine::mesh_renderer>()->shared_material, w.road_material);
}

}  // namespace
