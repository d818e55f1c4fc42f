/*
 * Places sphere and box colliders in a bare scene and checks what overlap_sphere and raycast
 * report. The table tests build a new world for each row, let the row's function add or reshape a
 * collider, then run one query against it. The other tests use the fixture's own scene and check
 * result order, hidden objects, disabled colliders and the choice of the nearest hit. No frame is
 * stepped, so the queries must see changes to position, turn and scale at once.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/runtime.hpp"
#include "tests/support/near.hpp"

namespace {

using namespace vantorel::engine;
using vantorel::test::near;

// A scene to put colliders in.
struct world {
  // Declared before the scene, which is built with a reference to it; the scene is then also
  // destroyed first.
  runtime rt;
  scene s{rt, "physics", 0};

  // Returns the collider so that a caller can go on to change its centre or reach its object
  // through owner().
  sphere_collider& ball(const vector3& at, float radius) {
    auto& c = s.create_object("ball").add_component<sphere_collider>();
    c.owner().set_position(at);
    c.radius = radius;
    return c;
  }
  box_collider& box(const vector3& at, const vector3& size) {
    auto& c = s.create_object("box").add_component<box_collider>();
    c.owner().set_position(at);
    c.size = size;
    return c;
  }
};

// Inheriting from world lets the tests below call ball, box and s directly, while the table tests
// can still create separate worlds.
struct physics : testing::Test, world {};

TEST_F(physics, overlap_sphere_with_turned_scaled_and_offset_colliders) {
  struct row {
    const char* what;
    std::function<void(world&)> make;
    vector3 centre;
    float radius;
    bool touches;
  };
  // Surfaces that just touch count as an overlap: radii 0.5 and 0.5 meet at distance 1 but not at
  // 1.01. A sphere grows by its largest scale, so 0.5 scaled by 3 is 1.5 and reaches a query of
  // radius 0.5 up to distance 2. For the box edge, the query at (1.3, 1.3) is 0.42 from the edge
  // at (1, 1) and touches; from (1.4, 1.4) it is 0.57 away and does not. Turned by 45 degrees, the
  // same box reaches 1.41 east, which leaves 0.39 to the query at 1.8.
  const row rows[] = {
      {"sphere, surfaces touching", [](world& p) { p.ball({0, 0, 0}, 0.5f); }, {1, 0, 0}, 0.5f, true},
      {"sphere, just apart", [](world& p) { p.ball({0, 0, 0}, 0.5f); }, {1.01f, 0, 0}, 0.5f, false},
      {"query inside the sphere", [](world& p) { p.ball({0, 0, 0}, 5.0f); }, {1, 1, 1}, 0.1f, true},
      {"sphere scaled by its largest axis",
       [](world& p) { p.ball({0, 0, 0}, 0.5f).owner().set_local_scale({1, 3, 1}); }, {0, 0, 1.9f}, 0.5f, true},
      {"sphere scaled, out of reach",
       [](world& p) { p.ball({0, 0, 0}, 0.5f).owner().set_local_scale({1, 3, 1}); }, {0, 0, 2.1f}, 0.5f, false},
      {"sphere centre turned with the object",
       [](world& p) {
         auto& c = p.ball({0, 0, 0}, 0.2f);
         // A quarter turn about y carries this offset from north to east, so the collider ends up
         // around (1, 0, 0).
         c.centre = {0, 0, 1};
         c.owner().set_euler_angles({0, 90, 0});
       },
       {1, 0, 0}, 0.1f, true},
      {"sphere centre turned, not where it was",
       [](world& p) {
         auto& c = p.ball({0, 0, 0}, 0.2f);
         c.centre = {0, 0, 1};
         // After the turn the sphere lies about 1.41 from the query point, far beyond the summed
         // radii of 0.3.
         c.owner().set_euler_angles({0, 90, 0});
       },
       {0, 0, 1}, 0.1f, false},
      {"sphere under a scaled parent",
       [](world& p) {
         scene_object& parent = p.s.create_object("parent");
         // The parent's scale doubles the ball's radius to 1, so with the query's 0.5 it reaches
         // 1.5 and touches at 1.4. Unscaled, it would reach just 1.
         parent.set_local_scale({2, 2, 2});
         p.ball({0, 0, 0}, 0.5f).owner().set_parent(&parent, false);
       },
       {1.4f, 0, 0}, 0.5f, true},
      {"box face", [](world& p) { p.box({0, 0, 0}, {2, 1, 4}); }, {1.5f, 0, 0}, 0.5f, true},
      {"box face, apart", [](world& p) { p.box({0, 0, 0}, {2, 1, 4}); }, {1.6f, 0, 0}, 0.5f, false},
      {"box long side", [](world& p) { p.box({0, 0, 0}, {2, 1, 4}); }, {0, 0, 2.4f}, 0.5f, true},
      {"box turned: long side east",
       [](world& p) { p.box({0, 0, 0}, {2, 1, 4}).owner().set_euler_angles({0, 90, 0}); }, {2.4f, 0, 0}, 0.5f, true},
      {"box turned: short side north",
       [](world& p) { p.box({0, 0, 0}, {2, 1, 4}).owner().set_euler_angles({0, 90, 0}); }, {0, 0, 2.4f}, 0.5f, false},
      {"box edge", [](world& p) { p.box({0, 0, 0}, {2, 2, 2}); }, {1.3f, 1.3f, 0}, 0.5f, true},
      {"box edge, apart", [](world& p) { p.box({0, 0, 0}, {2, 2, 2}); }, {1.4f, 1.4f, 0}, 0.5f, false},
      {"box corner turned towards the query",
       [](world& p) { p.box({0, 0, 0}, {2, 2, 2}).owner().set_euler_angles({0, 45, 0}); }, {1.8f, 0, 0}, 0.5f, true},
      {"box scaled flat", [](world& p) { p.box({0, 0, 0}, {2, 2, 4}).owner().set_local_scale({1, 1, 0.5f}); },
       {0, 0, 1.6f}, 0.5f, false},
      {"box scaled flat, touching",
       [](world& p) { p.box({0, 0, 0}, {2, 2, 4}).owner().set_local_scale({1, 1, 0.5f}); }, {0, 0, 1.4f}, 0.5f, true},
      {"box centre scaled and turned",
       [](world& p) {
         auto& c = p.box({0, 0, 0}, {0.2f, 0.2f, 0.2f});
         // The offset is scaled to 4 north and then turned to 4 east, where the query is made.
         c.centre = {0, 0, 2};
         c.owner().set_local_scale({2, 2, 2});
         c.owner().set_euler_angles({0, 90, 0});
       },
       {4, 0, 0}, 0.1f, true},
      {"box far away", [](world& p) { p.box({100, 0, 100}, {2, 2, 2}); }, {0, 0, 0}, 10.0f, false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    // A new world for each row keeps colliders of earlier rows out of the count.
    world p;
    r.make(p);
    EXPECT_EQ(p.s.overlap_sphere(r.centre, r.radius).size(), r.touches ? 1u : 0u);
  }
}

TEST_F(physics, overlap_sphere_skips_hidden_objects_and_disabled_colliders) {
  auto& a = ball({0, 0, 0}, 1);
  auto& b = box({1, 0, 0}, {1, 1, 1});
  auto& c = ball({0, 0, 1}, 1);
  // The whole vector is compared, so the order counts too: colliders come back in the order they
  // were created.
  EXPECT_EQ(s.overlap_sphere({0, 0, 0}, 1), (std::vector<collider*>{&a, &b, &c}));
  // The box is hidden through its object and the second ball is switched off by its own flag;
  // either is enough to leave a collider out.
  b.owner().set_active(false);
  c.enabled = false;
  EXPECT_EQ(s.overlap_sphere({0, 0, 0}, 1), (std::vector<collider*>{&a}));
  EXPECT_TRUE(s.overlap_sphere({50, 0, 0}, 1).empty());
}

TEST_F(physics, raycast_gives_the_nearest_hit) {
  auto& near_ball = ball({0, 0, 5}, 1);
  auto& far_ball = ball({0, 0, 10}, 1);
  const ray forward{{0, 0, 0}, {0, 0, 1}};
  auto hit = s.raycast(forward);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->hit, &near_ball);
  // The near ball's centre is 5 away and its radius is 1, so its surface is met at 4.
  EXPECT_FLOAT_EQ(hit->distance, 4.0f);
  EXPECT_TRUE(near(hit->point, {0, 0, 4}));
  // Distances are metres along the ray even for a long direction.
  hit = s.raycast({{0, 0, 0}, {0, 0, 5}});
  ASSERT_TRUE(hit);
  EXPECT_FLOAT_EQ(hit->distance, 4.0f);
  EXPECT_TRUE(near(hit->point, {0, 0, 4}));
  // The distance limit is inclusive: 3.9 stops short of the surface at 4, and 4.0 just reaches it.
  EXPECT_FALSE(s.raycast(forward, 3.9f));
  EXPECT_TRUE(s.raycast(forward, 4.0f));
  EXPECT_FALSE(s.raycast({{0, 0, 0}, {0, 0, -1}}));
  // Passes 0.1 outside the ball's radius of 1.
  EXPECT_FALSE(s.raycast({{1.1f, 0, 0}, {0, 0, 1}}));
  // A ray without a direction gives no hit instead of an error.
  EXPECT_FALSE(s.raycast({{0, 0, 0}, {0, 0, 0}}));
  // From inside the near ball the ray passes out of it to the far one.
  hit = s.raycast({{0, 0, 5}, {0, 0, 1}});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->hit, &far_ball);
  EXPECT_FLOAT_EQ(hit->distance, 4.0f);
  near_ball.owner().set_active(false);
  hit = s.raycast(forward);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->hit, &far_ball);
  EXPECT_FLOAT_EQ(hit->distance, 9.0f);
}

TEST_F(physics, raycast_against_turned_and_scaled_boxes) {
  struct row {
    const char* what;
    std::function<void(box_collider&)> shape;
    ray r;
    float want;  // negative: no hit
  };
  // The box is centred 10 away with half sizes of 1, so the plain near face is at 9. Scaling by 4
  // moves that face to 10 - 4 = 6, and a size of 6 moves it to 10 - 3 = 7. The slanting ray needs
  // 9 * sqrt(101) / 10 = 9.0449 to get to z = 9, where its height of 0.9 is still on the face. A
  // ray that starts inside the box does not hit it.
  const row rows[] = {
      {"plain", [](box_collider&) {}, {{0, 0, 0}, {0, 0, 1}}, 9.0f},
      {"turned 45 degrees: the corner first", [](box_collider& b) { b.owner().set_euler_angles({0, 45, 0}); },
       {{0, 0, 0}, {0, 0, 1}}, 10.0f - 1.4142136f},
      {"scaled long", [](box_collider& b) { b.owner().set_local_scale({1, 1, 4}); }, {{0, 0, 0}, {0, 0, 1}}, 6.0f},
      {"bigger size", [](box_collider& b) { b.size = {2, 2, 6}; }, {{0, 0, 0}, {0, 0, 1}}, 7.0f},
      {"from above", [](box_collider&) {}, {{0, 10, 10}, {0, -1, 0}}, 9.0f},
      {"slanting", [](box_collider&) {}, {{0, 0, 0}, vector3(0, 1, 10).normalized()}, 9.0448880f},
      {"beside, parallel", [](box_collider&) {}, {{1.5f, 0, 0}, {0, 0, 1}}, -1.0f},
      {"from inside", [](box_collider&) {}, {{0, 0, 10}, {0, 0, 1}}, -1.0f},
      {"turned, passing the corner", [](box_collider& b) { b.owner().set_euler_angles({0, 45, 0}); },
       {{1.45f, 0, 0}, {0, 0, 1}}, -1.0f},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    world p;
    auto& b = p.box({0, 0, 10}, {2, 2, 2});
    r.shape(b);
    const auto hit = p.s.raycast(r.r);
    if (r.want < 0) {
      EXPECT_FALSE(hit);
      continue;
    }
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->hit, &b);
    EXPECT_NEAR(hit->distance, r.want, 1e-4f);
    // Checks that the reported point and distance describe the same place on the ray.
    EXPECT_TRUE(near(hit->point, r.r.point_at(r.want)));
  }
}

}  // namespace
