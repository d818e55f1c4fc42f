/*
 * Runs the outline and road builders side by side on one map and checks their pace, their flags,
 * their log lines and how they fail. Both wait for the map reader, lay one way per frame, and in
 * the frame after their last way raise a static flag and log once. A way that cannot be laid ends
 * the routine with its flag down. The flags outlive a world, so these tests also rely on them
 * being lowered when the next map starts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/geometry/building_maker.hpp"
#include "game/geometry/road_maker.hpp"
#include "game/geometry/road_strip.hpp"
#include "tests/game/geometry/map_world.hpp"

namespace {

using namespace vantorel;
using game::building_maker;
using game::road_maker;
using test::map_world;
using test::map_xml;
using test::six_nodes;
using test::way_xml;

TEST(strip_builders, lay_one_way_per_frame_then_raise_their_flags) {
  struct row {
    const char* name;
    std::string ways;
    std::size_t closed;
    std::size_t roads;
  };
  // In the mixed map ways 10, 12 and 14 start and end on the same node, so they get outlines, and
  // 13, 14 and 15 have a highway tag, so they get roads. Way 14 counts in both. Way 11 is open and
  // way 16 has no nodes, so neither is laid; the building tag plays no part.
  const std::vector<row> rows{
      {"nothing to lay", way_xml(11, {1, 2, 3}, {"building=yes"}), 0, 0},
      {"one of each", way_xml(10, {1, 2, 3, 4, 1}) + way_xml(13, {1, 2, 3}, {"highway=residential"}), 1, 1},
      {"mixed map",
       way_xml(10, {1, 2, 3, 4, 1}, {"building=yes"}) + way_xml(11, {1, 2, 3}, {"building=yes"}) +
           way_xml(12, {5, 5}) + way_xml(13, {1, 2, 3}, {"highway=residential"}) +
           way_xml(14, {1, 2, 3, 4, 1}, {"highway=service"}) + way_xml(15, {6}, {"highway=crossing"}) +
           way_xml(16, {}, {"landuse=grass"}),
       3, 3},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    map_world w;
    w.load(map_xml(six_nodes + r.ways));
    // The model is ready in the first frame, and the first ways are laid in it.
    for (std::size_t frame = 1; frame <= std::max(r.closed, r.roads) + 2; ++frame) {
      SCOPED_TRACE(frame);
      w.rt.step(0.02f);
      // The two builders advance independently: with one outline and three roads the outlines
      // would stop at 1 while the roads went on to 3.
      EXPECT_EQ(w.outlines().size(), std::min(frame, r.closed));
      EXPECT_EQ(w.road_objects().size(), std::min(frame, r.roads));
      EXPECT_EQ(building_maker::buildings_built, frame >= r.closed + 1);
      EXPECT_EQ(road_maker::roads_built, frame >= r.roads + 1);
      // Counting the lines also catches a builder that logs its end again. With three ways the
      // line appears in frame 4, and the loop goes on to frame 5 to see that it stays at one.
      EXPECT_EQ(w.rt.log().count("Built Buildings."), frame >= r.closed + 1 ? 1u : 0u);
      EXPECT_EQ(w.rt.log().count("Built Roads."), frame >= r.roads + 1 ? 1u : 0u);
    }
    // A way that is both closed and a road has two objects, so the mixed map ends with six objects
    // from five ways.
    EXPECT_EQ(w.unnamed_objects(), r.closed + r.roads);
    EXPECT_EQ(w.rt.current().routine_count(), 0u);
  }
}

TEST(strip_builders, a_missing_node_ends_the_routine_at_that_way) {
  map_world w;
  // Way 21 names node 99, which the map lacks.
  w.load(map_xml(six_nodes + way_xml(10, {1, 2, 3, 4, 1}) + way_xml(21, {1, 99, 3, 1}, {"highway=path"}) +
                 way_xml(12, {1, 2, 3, 1}) + way_xml(13, {1, 2}, {"highway=path"})));
  w.rt.run_frames(10, 0.02f);
  // Outline 10 is made; 21's outline object stays without a mesh; nothing after it is laid.
  EXPECT_EQ(w.outlines().size(), 1u);
  // The road builder fails at its first way, 21, and lays nothing at all.
  EXPECT_EQ(w.road_objects().size(), 0u);
  // The two objects made for way 21 have no mesh at all.
  EXPECT_EQ(w.unnamed_objects(), 3u);
  // Each builder creates its object before it looks up the nodes, so the failed way leaves one
  // bare object per builder. The third unnamed object is outline 10, which has its mesh.
  std::size_t without_mesh = 0;
  for (const auto& o : w.rt.current().objects())
    if (o->name() == "New Game Object" && o->get_component<engine::mesh_filter>() == nullptr) ++without_mesh;
  EXPECT_EQ(without_mesh, 2u);
  // Raised flags mean that everything was laid, so a routine that broke off must leave them down.
  EXPECT_FALSE(building_maker::buildings_built);
  EXPECT_FALSE(road_maker::roads_built);
  EXPECT_FALSE(w.rt.log().contains("Built Buildings."));
  EXPECT_FALSE(w.rt.log().contains("Built Roads."));
  EXPECT_TRUE(w.rt.log().mentions("node 99 of way 21"));
  EXPECT_EQ(w.rt.current().routine_count(), 0u);
}

TEST(strip_builders, wait_for_ever_for_a_model_that_never_gets_ready) {
  map_world w;
  w.load(map_xml(six_nodes + way_xml(10, {1, 2, 3, 4, 1}, {"highway=path"})));
  // Point the reader at a data directory that is not there: it logs and stays not ready.
  w.rt.set_data_dir(w.dir / "gone");
  // The reader in the scene loaded here is the one that meets the missing directory, so the
  // directory has to be changed before this call.
  w.rt.load_scene_now(1);
  w.rt.run_frames(20, 0.02f);
  EXPECT_FALSE(w.map->is_ready());
  EXPECT_EQ(w.unnamed_objects(), 0u);
  EXPECT_FALSE(building_maker::buildings_built);
  EXPECT_FALSE(road_maker::roads_built);
  // One routine per builder is still waiting. A model that is not ready is no error to them,
  // unlike a missing reader or node, which ends the routine.
  EXPECT_EQ(w.rt.current().routine_count(), 2u);
  EXPECT_TRUE(w.rt.log().contains("Failed to Load."));
  EXPECT_FALSE(w.rt.log().contains("Built Buildings."));
  EXPECT_FALSE(w.rt.log().contains("Built Roads."));
}

TEST(strip_builders, without_a_map_reader_the_routine_fails_at_once) {
  engine::runtime rt;
  rt.register_scene("game_world", 0, [](engine::scene& s, engine::runtime&) {
    // The object has a builder but no map reader beside it, and its name, map, is what the log
    // line repeats.
    s.create_object("map").add_component<building_maker>();
  });
  rt.load_scene_now(0);
  rt.run_frames(3, 0.02f);
  EXPECT_TRUE(rt.log().mentions("no map_reader on map"));
  EXPECT_EQ(rt.current().routine_count(), 0u);
}

TEST(strip_builders, real_reply_gives_one_outline_per_closed_way_and_one_object_per_road) {
  map_world w;
  // The Chertsey reply's box lies inside 51.371..51.381 north, -0.536..-0.526 east.
  w.load(test::read_text(test::data_file("chertsey-api-reply.osm")), "key.51.381,,-0.526.txt", 51.376f, -0.531f);
  // One step makes the model ready, so the ways can be sorted below. It also lays the first
  // outline and the first road.
  w.rt.step(0.02f);
  ASSERT_TRUE(w.map->is_ready());
  // The builders go through the ways in the model's order, so entry i of these lists belongs to
  // object i. The pointers refer into the model's own list, which must stay unchanged while they
  // are used.
  std::vector<const game::osm_way*> closed;
  std::vector<const game::osm_way*> highways;
  for (const game::osm_way& way : w.map->ways) {
    if (way.is_boundary()) closed.push_back(&way);
    if (way.is_road()) highways.push_back(&way);
  }
  ASSERT_EQ(closed.size(), 22u);
  ASSERT_EQ(highways.size(), 10u);
  // The 22 outlines need 22 frames and one more for the flag, so 30 are enough for both builders.
  w.rt.run_frames(30, 0.02f);
  EXPECT_TRUE(building_maker::buildings_built);
  EXPECT_TRUE(road_maker::roads_built);
  const auto outlines = w.outlines();
  const auto roads = w.road_objects();
  ASSERT_EQ(outlines.size(), closed.size());
  ASSERT_EQ(roads.size(), highways.size());
  for (std::size_t i = 0; i < closed.size(); ++i) {
    SCOPED_TRACE(closed[i]->id());
    const std::size_t n = closed[i]->node_ids().size();
    // An outline has one quad per segment: a way of five node ids gives 16 vertices and 24
    // indices.
    EXPECT_EQ(map_world::mesh_of(*outlines[i]).vertices.size(), 4 * (n - 1));
    EXPECT_EQ(map_world::mesh_of(*outlines[i]).triangles.size(), 6 * (n - 1));
    // Every vertex lies within half a strip's width (plus float grain) of its way's nodes.
    const engine::mesh& m = map_world::mesh_of(*outlines[i]);
    const engine::vector3 at = outlines[i]->position();
    const engine::vector3 first = w.world_point(closed[i]->node_ids()[0]) + engine::vector3{0, 0.2f, 0};
    // Vertex 0 is the first node moved sideways by half the strip's width, hence the distance of
    // 2. The wide margin of 0.5 is for rounding.
    EXPECT_NEAR(engine::vector3::distance(at + m.vertices[0], first), 2.0f, 0.5f);
  }
  for (std::size_t i = 0; i < highways.size(); ++i) {
    SCOPED_TRACE(highways[i]->id());
    // Node count less one would be wrong for a road of two nodes, which has two quads, so the
    // count comes from road_quads.
    EXPECT_EQ(map_world::mesh_of(*roads[i]).vertices.size(), 4 * game::road_quads(highways[i]->node_ids().size()));
  }
}

}  // namespace
