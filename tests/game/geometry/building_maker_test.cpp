/*
 * Loads small map texts into a map_world, runs the first frame and checks the outline object that
 * building_maker makes from a way. Object and mesh are checked together: the object sits at the
 * way's centre relative to the map centre, and its vertices are offsets from there, so adding the
 * two must give back the node positions. One way is a closed square, the other a pair without
 * length.
 */
#include "game/geometry/building_maker.hpp"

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

TEST(building_maker, square_of_five_ids_becomes_one_outline_object) {
  map_world w;
  w.load(map_xml(six_nodes + way_xml(10, {1, 2, 3, 4, 1}, {"building=yes", "building:levels=4"})));
  w.rt.step(0.02f);
  const auto outlines = w.outlines();
  ASSERT_EQ(outlines.size(), 1u);
  const engine::scene_object& o = *outlines[0];
  EXPECT_EQ(o.name(), "New Game Object");
  EXPECT_EQ(o.parent(), nullptr);
  EXPECT_TRUE(o.rotation() == engine::quaternion::identity());
  EXPECT_TRUE(o.local_scale().exactly(vector3::one()));
  // Placed at the mean of the five ground points (the first corner twice) less the map centre.
  const game::osm_way& way = w.map->ways[0];
  const vector3 c = w.buildings->GetCentre(way);
  EXPECT_TRUE(o.position().exactly(c - w.map->bounds.centre()));
  EXPECT_EQ(o.position().y, 0.0f);

  const engine::mesh& m = map_world::mesh_of(o);
  // Five ids make four segments, and each has its own quad of 4 vertices and 6 indices, hence 16
  // and 24; neighbouring quads share no vertices.
  EXPECT_EQ(m.vertices.size(), 16u);
  EXPECT_EQ(m.normals.size(), 16u);
  EXPECT_EQ(m.uv.size(), 16u);
  EXPECT_EQ(m.triangles.size(), 24u);
  test::expect_strip_layout(m.vertices, m.normals, m.uv, m.triangles, 0.2f, {0, 2, 1, 2, 3, 1});
  // Flat, whatever the levels: each quad's corners lie 2 to the left and right of its nodes.
  const std::uint64_t corners[5]{1, 2, 3, 4, 1};
  for (std::size_t q = 0; q < 4; ++q) {
    SCOPED_TRACE(q);
    const vector3 p1 = w.world_point(corners[q]);
    const vector3 p2 = w.world_point(corners[q + 1]);
    // For a segment running east, (1,0,0) cross up is (0,0,1), so left is north and the strip is 4
    // wide.
    const vector3 left = vector3::cross((p2 - p1).normalized(), vector3::up()) * 2.0f;
    const vector3 lift{0, 0.2f, 0};
    test::expect_near(o.position() + m.vertices[4 * q], p1 + left + lift, 1e-3f);
    test::expect_near(o.position() + m.vertices[4 * q + 1], p1 - left + lift, 1e-3f);
    test::expect_near(o.position() + m.vertices[4 * q + 2], p2 + left + lift, 1e-3f);
    test::expect_near(o.position() + m.vertices[4 * q + 3], p2 - left + lift, 1e-3f);
  }
  ASSERT_NE(o.get_component<engine::mesh_renderer>(), nullptr);
  EXPECT_EQ(o.get_component<engine::mesh_renderer>()->shared_material, w.building_material);
}

// Both ids name node 5, so the segment has no direction: the sideways offset is zero and all four
// vertices meet 0.2 above the object's origin.
TEST(building_maker, closed_pair_gives_one_collapsed_quad) {
  map_world w;
  w.load(map_xml(six_nodes + way_xml(12, {5, 5})));
  w.rt.step(0.02f);
  const auto outlines = w.outlines();
  ASSERT_EQ(outlines.size(), 1u);
  const engine::mesh& m = map_world::mesh_of(*outlines[0]);
  ASSERT_EQ(m.vertices.size(), 4u);
  for (const vector3& v : m.vertices) EXPECT_TRUE(v.exactly({0, 0.2f, 0}));
}

}  // namespace
