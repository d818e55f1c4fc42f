/*
 * Checks that the camera's two conversions, screen point to ray and world point to screen point,
 * follow the same picture: y grows upwards, x to the right, and z is the depth in front of the
 * camera. The first test compares rays with directions worked out by hand, the second sends points
 * to the screen and back, and the third carries a touch through to a raycast on a collider. The
 * last test covers how a scene picks its main camera.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera.hpp"
#include "engine/runtime.hpp"
#include "tests/support/near.hpp"

namespace {

using namespace vantorel::engine;
using vantorel::test::near;

struct cameras : testing::Test {
  runtime rt;
  scene s{rt, "view", 0};
  // Each call adds another camera object to the same scene, so tests must use the returned
  // reference and not look the camera up by name.
  camera& make(const vector3& at, const vector3& euler) {
    auto& c = s.create_object("main_camera").add_component<camera>();
    c.owner().set_position(at);
    c.owner().set_euler_angles(euler);
    return c;
  }
};

TEST_F(cameras, screen_points_become_rays_from_the_near_plane) {
  rt.set_screen({720, 1280});
  const float t = std::tan(30.0f * 3.14159265f / 180.0f);  // half of the 60 degree view
  struct row {
    const char* what;
    vector3 euler;
    vector2 point;
    vector3 direction;
  };
  // The width factor is 720 / 1280 = 0.5625. With t about 0.577, the left edge lies 0.577 *
  // 0.5625, or about 0.325, sideways for each unit forward.
  const row rows[] = {
      {"centre, level", {0, 0, 0}, {360, 640}, {0, 0, 1}},
      {"top, level", {0, 0, 0}, {360, 1280}, vector3(0, t, 1).normalized()},
      {"bottom left, level", {0, 0, 0}, {0, 0}, vector3(-t * 0.5625f, -t, 1).normalized()},
      {"centre, looking down", {90, 0, 0}, {360, 640}, {0, -1, 0}},
      {"top, looking down: north", {90, 0, 0}, {360, 1280}, vector3(0, -1, t).normalized()},
      {"right, looking down: east", {90, 0, 0}, {720, 640}, vector3(t * 0.5625f, -1, 0).normalized()},
      {"top, looking down turned east: east", {90, 90, 0}, {360, 1280}, vector3(t, -1, 0).normalized()},
      {"centre, facing east", {0, 90, 0}, {360, 640}, {1, 0, 0}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    camera& c = make({5, 10, -3}, r.euler);
    const ray got = c.screen_point_to_ray(r.point);
    EXPECT_TRUE(near(got.direction, r.direction));
    EXPECT_NEAR(got.direction.magnitude(), 1.0f, 1e-5f);
    // The origin lies on the near plane, on the ray through the camera's position.
    const vector3 along = got.origin - c.owner().position();
    // The distance is measured along the forward axis, so it equals near_clip for corner points
    // too, although their origins are farther from the camera itself.
    EXPECT_NEAR(vector3::dot(along, c.owner().forward()), c.near_clip, 1e-4f);
    EXPECT_TRUE(near(vector3::cross(along.normalized(), got.direction), {0, 0, 0}));
  }
}

TEST_F(cameras, a_world_point_and_its_screen_point_agree) {
  rt.set_screen({1080, 1920});
  camera& c = make({0, 40, -20}, {60, 20, 0});
  c.field_of_view = 45.0f;
  const vector3 points[] = {{0, 0, 0}, {8, 0, 10}, {-5, 1, 3}, {3, 0.3f, -2}};
  for (const auto& p : points) {
    SCOPED_TRACE(testing::Message() << p);
    const vector3 screen = c.world_to_screen_point(p);
    EXPECT_GT(screen.z, 0.0f);
    const ray r = c.screen_point_to_ray({screen.x, screen.y});
    // The ray passes through the point.
    const float along = vector3::dot(p - r.origin, r.direction);
    EXPECT_TRUE(near(r.point_at(along), p, 1e-3f));
  }
  // A point 10 units straight ahead lands in the middle of the 1080 by 1920 screen, and its z is
  // the depth of 10.
  EXPECT_TRUE(near(c.world_to_screen_point(c.owner().position() + c.owner().forward() * 10.0f), {540, 960, 10}, 1e-2f));
}

TEST_F(cameras, a_touch_on_a_marker_hits_it) {
  camera& c = make({0, 100, 0}, {90, 0, 0});
  auto& marker = s.create_object("enemy").add_component<sphere_collider>();
  marker.owner().set_position({12, 0.3f, 30});
  marker.radius = 2.0f;
  const vector3 on_screen = c.world_to_screen_point({12, 0.3f, 30});
  EXPECT_GT(on_screen.y, 640.0f);  // north of the camera: upper half
  EXPECT_GT(on_screen.x, 360.0f);  // east: right half
  const auto hit = s.raycast(c.screen_point_to_ray({on_screen.x, on_screen.y}));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->hit, &marker);
  // The marker is 99.7 below the camera, where one unit covers about 11 pixels. Moving 100 pixels
  // left is about 9 units, well beyond the radius of 2.
  EXPECT_FALSE(s.raycast(c.screen_point_to_ray({on_screen.x - 100, on_screen.y})));
}

TEST_F(cameras, the_main_camera_is_the_first_active_one_marked_main) {
  EXPECT_EQ(s.main_camera(), nullptr);
  camera& plain = make({}, {});
  EXPECT_EQ(s.main_camera(), &plain);
  camera& marked = make({}, {});
  marked.main = true;
  // The mark wins over creation order, and an unmarked camera serves only as the fallback.
  // Inactive cameras are passed over in both cases.
  EXPECT_EQ(s.main_camera(), &marked);
  marked.owner().set_active(false);
  EXPECT_EQ(s.main_camera(), &plain);
  plain.owner().set_active(false);
  EXPECT_EQ(s.main_camera(), nullptr);
}

}  // namespace
