/*
 * Runs the two ring painters in one-object scenes and compares the points, widths, colours and
 * material they leave on the line renderer. The painted fixture applies the painter's settings
 * while the scene is being built and then steps once, so a test finds the painter already drawn or
 * already failed. check_ring_shape holds the geometry both painters share, with the height as its
 * parameter; the tests after it cover what differs, which is where the colour goes, and what
 * happens with rejected settings.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/line_renderer.hpp"
#include "engine/runtime.hpp"
#include "tests/support/near.hpp"
#include "game/geometry/radius.hpp"
#include "game/geometry/resource_radius.hpp"

namespace {

using namespace vantorel;
using engine::colour;
using engine::vector3;

constexpr float tolerance = 1e-3f;

// One object at `where` with a line renderer whose colours the scene set to red, and painter P.
template <class P> struct painted {
  engine::runtime rt;
  engine::scene_object* object = nullptr;
  engine::line_renderer* line = nullptr;
  P* painter = nullptr;

  painted(const vector3& where, float size, std::int32_t segments) {
    rt.register_scene("world", 0, [&](engine::scene& s, engine::runtime&) {
      object = &s.create_object("ring");
      object->set_position(where);
      line = &object->add_component<engine::line_renderer>();
      // Red is a marker: neither painter draws in red, so a test can tell a colour the painter
      // wrote from one it left alone.
      line->start_colour = colour::red();
      line->end_colour = colour::red();
      painter = &object->add_component<P>();
      painter->radius_size = size;
      painter->numSegments = segments;
    });
    rt.load_scene_now(0);
    // The settings must be in place before this step, because the painter's start runs in it and
    // reads them.
    rt.step(0.02f);
  }
};

template <class P> void check_ring_shape(float height) {
  const vector3 p{5, 7, -3};
  struct row {
    float size;
    std::int32_t segments;
    std::vector<std::pair<std::size_t, vector3>> points;  // index, offset from (p.x, h, p.z)
  };
  // Point i sits at the angle 2π·i / segments, turning from +x towards +z. With 128 segments point
  // 32 is a quarter turn, so its offset is (0, 0, 10); with 3 segments point 1 is at 2π/3 =
  // 2.0943951.
  const std::vector<row> rows{
      {10, 128, {{0, {10, 0, 0}}, {32, {0, 0, 10}}, {64, {-10, 0, 0}}, {96, {0, 0, -10}}, {128, {10, 0, 0}}}},
      {2, 3, {{0, {2, 0, 0}}, {1, {2 * std::cos(2.0943951f), 0, 2 * std::sin(2.0943951f)}},
              {2, {2 * std::cos(4.1887902f), 0, 2 * std::sin(4.1887902f)}}, {3, {2, 0, 0}}}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.segments);
    painted<P> world(p, r.size, r.segments);
    // A closed ring of n segments needs n + 1 points, as the last repeats the first: 128 segments
    // give 129 points. The check is fatal because the loop below indexes by row.
    ASSERT_EQ(world.line->position_count(), r.segments + 1);
    EXPECT_TRUE(world.line->use_world_space);
    EXPECT_FLOAT_EQ(world.line->start_width, 0.5f);
    EXPECT_FLOAT_EQ(world.line->end_width, 0.5f);
    for (const auto& [i, offset] : r.points) {
      SCOPED_TRACE(i);
      test::expect_near(world.line->positions[i], vector3{p.x, height, p.z} + offset, tolerance);
    }
    // Every point lies on the circle at the painter's height.
    for (const vector3& q : world.line->positions) {
      EXPECT_FLOAT_EQ(q.y, height);
      EXPECT_NEAR(std::hypot(q.x - p.x, q.z - p.z), r.size, tolerance);
    }
    // The ring stays where it was drawn when the object moves on.
    const vector3 first = world.line->positions[0];
    world.object->translate_world({50, 0, 50});
    // Three more frames would expose a painter that redraws while running, since its points would
    // shift by 50 on x and z.
    world.rt.run_frames(3, 0.02f);
    EXPECT_TRUE(world.line->positions[0].exactly(first));
  }
}

TEST(radius, grey_ring_at_three_tenths) {
  check_ring_shape<game::radius>(0.3f);
  painted<game::radius> world({0, 0, 0}, 10, 128);
  ASSERT_NE(world.line->shared_material, nullptr);
  // This painter writes grey into the line's own colours and leaves the material's tint white.
  EXPECT_EQ(world.line->start_colour, colour::grey());
  EXPECT_EQ(world.line->end_colour, colour::grey());
  EXPECT_EQ(world.line->shared_material->tint, colour::white());
}

TEST(resource_radius, cyan_ring_at_one_tenth) {
  check_ring_shape<game::resource_radius>(0.1f);
  painted<game::resource_radius> world({0, 0, 0}, 10, 128);
  ASSERT_NE(world.line->shared_material, nullptr);
  // Here the colour sits in the material's tint instead, and the line keeps the red it was given.
  EXPECT_EQ(world.line->shared_material->tint, colour::cyan());
  EXPECT_EQ(world.line->start_colour, colour::red());
  EXPECT_EQ(world.line->end_colour, colour::red());
}

TEST(ring_painters, each_ring_gets_a_material_of_its_own) {
  painted<game::radius> world({0, 0, 0}, 10, 128);
  auto before = world.line->shared_material;
  // The fixture's step has drawn once already, so this call is a second drawing and must replace
  // the material, not reuse it.
  world.painter->DoRenderer();
  EXPECT_NE(world.line->shared_material, before);
}

TEST(ring_painters, out_of_range_settings_fail_the_start_and_draw_nothing) {
  struct row {
    float size;
    std::int32_t segments;
  };
  // Each row breaks one setting and keeps the other valid: 2, 257 and -1 are bad segment counts,
  // 0.05 and 101 bad sizes. The smallest count accepted above is 3.
  for (const row r : {row{10, 2}, row{10, 257}, row{10, -1}, row{0.05f, 128}, row{101, 128}}) {
    SCOPED_TRACE(r.segments);
    painted<game::resource_radius> world({0, 0, 0}, r.size, r.segments);
    // No points and no material mean the settings are checked before anything is written to the
    // line.
    EXPECT_EQ(world.line->position_count(), 0);
    EXPECT_EQ(world.line->shared_material, nullptr);
    EXPECT_TRUE(world.rt.log().mentions("ring.start"));
    painted<game::radius> grey({0, 0, 0}, r.size, r.segments);
    EXPECT_EQ(grey.line->shared_material, nullptr);
    EXPECT_EQ(grey.line->start_colour, engine::colour::red());
  }
}

}  // namespace
