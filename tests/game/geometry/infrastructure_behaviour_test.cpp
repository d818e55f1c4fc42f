#include "game/geometry/infrastructure_behaviour.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "tests/game/geometry/map_world.hpp"

namespace {

using namespace vantorel;
using engine::vector3;
using test::map_world;
using test::map_xml;
using test::six_nodes;
using test::way_xml;

TEST(infrastructure_behaviour, finds_the_map_reader_of_its_own_object) {
  map_world w;
  w.load(map_xml(six_nodes));
  // Both builders found the reader in the early call; the first frame runs their routines on it.
  w.rt.step(0.02f);
  EXPECT_TRUE(w.map->is_ready());
  EXPECT_TRUE(game::building_maker::buildings_built);
  EXPECT_TRUE(game::road_maker::roads_built);
}

TEST(infrastructure_behaviour, centre_is_the_mean_of_every_listed_id) {
  map_world w;
  w.load(map_xml(six_nodes + way_xml(10, {1, 2, 3, 4, 1}) + way_xml(11, {1, 2, 3, 4}) + way_xml(12, {5}) +
                 way_xml(13, {5, 5, 6})));
  w.rt.step(0.02f);
  ASSERT_EQ(w.map->ways.size(), 4u);
  const auto g = [&](std::uint64_t id) { return vector3(w.map->nodes.at(id)); };
  struct row {
    std::size_t way;
    vector3 sum;
    float count;
  };
  // Summed in list order, as the builder sums them; a repeated id counts each time.
  const std::vector<row> rows{
      {0, g(1) + g(2) + g(3) + g(4) + g(1), 5},
      {1, g(1) + g(2) + g(3) + g(4), 4},
      {2, g(5), 1},
      {3, g(5) + g(5) + g(6), 3},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.way);
    const vector3 c = w.buildings->GetCentre(w.map->ways[r.way]);
    EXPECT_TRUE(c.exactly({r.sum.x / r.count, 0.0f, r.sum.z / r.count})) << c;
  }
  // The closed square's centre leans towards its first corner, which it counts twice.
  const vector3 closed = w.buildings->GetCentre(w.map->ways[0]);
  const vector3 open = w.buildings->GetCentre(w.map->ways[1]);
  EXPECT_LT(vector3::distance(closed, g(1)), vector3::distance(open, g(1)) - 5.0f);
}

TEST(infrastructure_behaviour, centre_needs_every_node_and_at_least_one) {
  map_world w;
  w.load(map_xml(six_nodes + way_xml(20, {1, 77, 2}) + way_xml(21, {})));
  w.rt.step(0.02f);
  ASSERT_EQ(w.map->ways.size(), 2u);
  EXPECT_THROW(w.roads->GetCentre(w.map->ways[0]), std::out_of_range);
  EXPECT_THROW(w.roads->GetCentre(w.map->ways[1]), std::domain_error);
}

}  // namespace
