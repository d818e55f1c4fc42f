/*
 * Gives hand-written points to lay_outline and lay_road, with no map or scene, and compares the
 * vertices with positions worked out by hand. Outlines are separate quads, one per segment, which
 * do not join at corners. Roads are one ribbon whose quads share their corners at the joints.
 * check compares positions, while expect_strip_layout covers normals, texture corners, index order
 * and winding.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "game/geometry/outline_strip.hpp"
#include "game/geometry/road_strip.hpp"
#include "tests/game/geometry/strip_checks.hpp"

namespace {

using namespace vantorel;
using engine::vector3;
using test::expect_near;

// The orders differ because the vertices do: an outline quad lists its back pair first, a road
// quad its front pair. Each order makes the triangles clockwise seen from above; swapping the two
// would turn the strips face down.
const std::vector<std::int32_t> outline_order{0, 2, 1, 2, 3, 1};
const std::vector<std::int32_t> road_order{0, 1, 2, 2, 1, 3};

game::strip_mesh outline_of(const std::vector<vector3>& points) {
  game::strip_mesh m;
  // The builder fetches points by index through this function, and at() throws if it asks for one
  // beyond the count.
  game::lay_outline(m, points.size(), [&](std::size_t k) { return points.at(k); });
  return m;
}

game::strip_mesh road_of(const std::vector<vector3>& points) {
  game::strip_mesh m;
  game::lay_road(m, points.size(), [&](std::size_t k) { return points.at(k); });
  return m;
}

struct strip_case {
  const char* name;
  std::vector<vector3> points;
  // Every vertex, without the lift.
  std::vector<vector3> want;
};

// The expected points are written at ground level and the lift is added here, so both kinds of
// strip can use the same sort of table.
void check(const strip_case& c, const game::strip_mesh& m, float lift) {
  ASSERT_EQ(m.vertices.size(), c.want.size());
  for (std::size_t i = 0; i < c.want.size(); ++i) {
    SCOPED_TRACE(i);
    expect_near(m.vertices[i], c.want[i] + vector3{0, lift, 0});
  }
}

// Going east the left side is +z, so w is (0, 0, 2); going north it is -x, so w is (-2, 0, 0). The
// second quad therefore starts at x = 8 and 12, not at the corners where the first ended. A
// segment without length has no side, w is zero, and its four vertices fall on the node but are
// still laid.
TEST(outline_strip, one_stand_alone_quad_per_segment) {
  // Each quad: A = P1 + w, B = P1 − w, C = P2 + w, D = P2 − w, with w twice the left-hand side.
  const std::vector<strip_case> cases{
      {"east then north", {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}},
       {{0, 0, 2}, {0, 0, -2}, {10, 0, 2}, {10, 0, -2}, {8, 0, 0}, {12, 0, 0}, {8, 0, 10}, {12, 0, 10}}},
      {"closed pair collapses", {{3, 0, 4}, {3, 0, 4}}, {{3, 0, 4}, {3, 0, 4}, {3, 0, 4}, {3, 0, 4}}},
      {"repeated node collapses one segment only", {{0, 0, 0}, {0, 0, 0}, {0, 0, 5}},
       {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {-2, 0, 0}, {2, 0, 0}, {-2, 0, 5}, {2, 0, 5}}},
      {"one point lays nothing", {{1, 0, 1}}, {}},
      {"no point lays nothing", {}, {}},
  };
  for (const strip_case& c : cases) {
    SCOPED_TRACE(c.name);
    const game::strip_mesh m = outline_of(c.points);
    check(c, m, 0.2f);
    test::expect_strip_layout(m, 0.2f, outline_order);
  }
}

TEST(outline_strip, square_of_five_ids_closes_the_ring) {
  const game::strip_mesh m = outline_of({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}, {-5, 0, -5}});
  EXPECT_EQ(m.vertices.size(), 16u);
  EXPECT_EQ(m.triangles.size(), 24u);
  test::expect_strip_layout(m, 0.2f, outline_order);
  // The last quad runs from the fourth corner back to the first.
  expect_near(m.vertices[14], {-5 + 2, 0.2f, -5});
  // The last side runs south, so its left is east: vertex 14 is at x = -3 and vertex 15 at x = -7.
  expect_near(m.vertices[15], {-5 - 2, 0.2f, -5});
}

// The offset at a joint is the sum of the unit left sides of the two segments that meet there.
// North then east gives (-1, 0, 0) + (0, 0, 1) = (-1, 0, 1); straight on gives the full (0, 0, 2);
// doubling back cancels to zero; a segment without length adds nothing, which leaves (0, 0, 1).
// The first and last nodes use twice their single side, even in a closed way, so its two ends do
// not blend into each other.
TEST(road_strip, continuous_ribbon_with_averaged_joints) {
  // At a right angle the joint offset is (±1, 0, ±1): the half-width there is 2·cos 45°.
  const float k = 1;
  // Each quad: FL, FR (front pair), BL, BR (back pair).
  const std::vector<strip_case> cases{
      {"straight three nodes", {{-10, 0, 0}, {0, 0, 0}, {10, 0, 0}},
       {{0, 0, 2}, {0, 0, -2}, {-10, 0, 2}, {-10, 0, -2}, {10, 0, 2}, {10, 0, -2}, {0, 0, 2}, {0, 0, -2}}},
      {"two nodes: the closing quad collapses on the end", {{-5, 0, 0}, {5, 0, 0}},
       {{5, 0, 2}, {5, 0, -2}, {-5, 0, 2}, {-5, 0, -2}, {5, 0, 2}, {5, 0, -2}, {5, 0, 2}, {5, 0, -2}}},
      {"right-angle bend narrows to 2 cos 45", {{0, 0, -10}, {0, 0, 0}, {10, 0, 0}},
       {{-k, 0, k}, {k, 0, -k}, {-2, 0, -10}, {2, 0, -10}, {10, 0, 2}, {10, 0, -2}, {-k, 0, k}, {k, 0, -k}}},
      {"doubling back pinches to the node", {{0, 0, 0}, {10, 0, 0}, {0, 0, 0}},
       {{10, 0, 0}, {10, 0, 0}, {0, 0, 2}, {0, 0, -2}, {0, 0, -2}, {0, 0, 2}, {10, 0, 0}, {10, 0, 0}}},
      {"repeated node halves the joints beside it", {{0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {20, 0, 0}},
       {{10, 0, 1}, {10, 0, -1}, {0, 0, 2}, {0, 0, -2},
        {10, 0, 1}, {10, 0, -1}, {10, 0, 1}, {10, 0, -1},
        {20, 0, 2}, {20, 0, -2}, {10, 0, 1}, {10, 0, -1}}},
      {"closed square ends square at the shared node", {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}, {0, 0, 0}},
       {{10 - k, 0, k}, {10 + k, 0, -k}, {0, 0, 2}, {0, 0, -2},
        {10 - k, 0, 10 - k}, {10 + k, 0, 10 + k}, {10 - k, 0, k}, {10 + k, 0, -k},
        {k, 0, 10 - k}, {-k, 0, 10 + k}, {10 - k, 0, 10 - k}, {10 + k, 0, 10 + k},
        {2, 0, 0}, {-2, 0, 0}, {k, 0, 10 - k}, {-k, 0, 10 + k}}},
      {"one node lays nothing", {{4, 0, 4}}, {}},
  };
  for (const strip_case& c : cases) {
    SCOPED_TRACE(c.name);
    const game::strip_mesh m = road_of(c.points);
    check(c, m, 0.1f);
    // One node gives no quads, two and three nodes give two, four give three and five give four.
    // Two nodes are the odd case, as the closing quad then starts and ends on the last node.
    EXPECT_EQ(m.vertices.size(), 4 * game::road_quads(c.points.size()));
    test::expect_strip_layout(m, 0.1f, road_order);
  }
}

TEST(road_strip, sides_pass_a_right_angle_bend_at_two_cos_45) {
  const game::strip_mesh m = road_of({{0, 0, -10}, {0, 0, 0}, {10, 0, 0}});
  const vector3 bend{0, 0.1f, 0};
  // The half-width at a joint is 2·cos of half the turn. A turn of 90° gives 2·cos 45° = 1.414,
  // and a full reversal gives 0.
  EXPECT_NEAR(vector3::distance(m.vertices[0], bend), 2 * std::cos(std::numbers::pi_v<float> / 4), 1e-5f);
  EXPECT_NEAR(vector3::distance(m.vertices[1], bend), 2 * std::cos(std::numbers::pi_v<float> / 4), 1e-5f);
}

TEST(road_strip, every_quad_starts_where_the_one_before_ended) {
  const game::strip_mesh m = road_of({{0, 0, 0}, {7, 0, 3}, {9, 0, 12}, {2, 0, 20}, {-6, 0, 18}, {-6, 0, 30}});
  // Six nodes make five quads of four vertices.
  ASSERT_EQ(m.vertices.size(), 20u);
  for (std::size_t q = 1; q < 5; ++q) {
    SCOPED_TRACE(q);
    // A quad's back pair, 2 and 3, must equal the front pair, 0 and 1, of the quad before it. The
    // comparison is exact because even a rounding difference would open a seam in the ribbon.
    EXPECT_TRUE(m.vertices[4 * q + 2].exactly(m.vertices[4 * (q - 1)]));
    EXPECT_TRUE(m.vertices[4 * q + 3].exactly(m.vertices[4 * (q - 1) + 1]));
  }
}

TEST(strip_mesh, hands_its_lists_to_the_mesh) {
  game::strip_mesh m = road_of({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
  engine::mesh target;
  // Taken before the hand-over, because filling the mesh must also raise its version.
  const auto version = target.version();
  m.hand_to(target);
  EXPECT_EQ(target.vertices.size(), 8u);
  EXPECT_EQ(target.normals.size(), 8u);
  EXPECT_EQ(target.uv.size(), 8u);
  EXPECT_EQ(target.triangles.size(), 12u);
  EXPECT_GT(target.version(), version);
}

}  // namespace
