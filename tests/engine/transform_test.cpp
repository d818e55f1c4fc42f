#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/runtime.hpp"
#include "tests/support/near.hpp"

namespace {

using namespace vantorel::engine;
using vantorel::test::near;

struct transform : testing::Test {
  runtime rt;
  scene s{rt, "transforms", 0};
};

TEST_F(transform, euler_angles_turn_the_own_axes) {
  // Roll first, then pitch, then yaw; positive yaw turns north towards east, positive pitch tilts down.
  struct row {
    vector3 euler;
    vector3 forward, up, right;
  };
  const float h = 0.70710678f;
  const row rows[] = {
      {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}},
      {{0, 90, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
      {{0, -90, 0}, {-1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {{0, 180, 0}, {0, 0, -1}, {0, 1, 0}, {-1, 0, 0}},
      {{0, 45, 0}, {h, 0, h}, {0, 1, 0}, {h, 0, -h}},
      {{90, 0, 0}, {0, -1, 0}, {0, 0, 1}, {1, 0, 0}},  // straight down, top of the view north
      {{-90, 0, 0}, {0, 1, 0}, {0, 0, -1}, {1, 0, 0}},
      {{45, 0, 0}, {0, -h, h}, {0, h, h}, {1, 0, 0}},
      {{0, 0, 90}, {0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
      {{90, 90, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, -1}},    // looking down, top of the view east
      {{30, 90, 0}, {0.8660254f, -0.5f, 0}, {0.5f, 0.8660254f, 0}, {0, 0, -1}},  // pitch before yaw
      {{90, 0, 90}, {0, -1, 0}, {-1, 0, 0}, {0, 0, 1}},     // roll before pitch
  };
  scene_object& o = s.create_object("o");
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << "euler " << r.euler);
    o.set_euler_angles(r.euler);
    EXPECT_TRUE(near(o.forward(), r.forward));
    EXPECT_TRUE(near(o.up(), r.up));
    EXPECT_TRUE(near(o.right(), r.right));
  }
}

TEST_F(transform, euler_angles_read_back_in_0_to_360) {
  struct row {
    vector3 set;
    vector3 want;
  };
  const row rows[] = {
      {{10, 20, 30}, {10, 20, 30}},
      {{-10, -20, -30}, {350, 340, 330}},
      {{370, 380, 390}, {10, 20, 30}},
      {{0, 360, 0}, {0, 0, 0}},
      {{0, -360, 0}, {0, 0, 0}},
      {{0, 0, 180}, {0, 0, 180}},
      {{100, 0, 0}, {80, 180, 180}},  // past straight down: the same turn the other way round
      {{180, 0, 0}, {0, 180, 180}},
      {{90, 0, 0}, {90, 0, 0}},
      {{90, 45, 0}, {90, 45, 0}},
      {{270, 30, 0}, {270, 30, 0}},
      {{-90, 200, 0}, {270, 200, 0}},
      {{90, 40, 10}, {90, 30, 0}},   // looking straight down yaw and roll turn alike: all in yaw
      {{-90, 40, 10}, {270, 50, 0}},
      {{89.5f, 10, 0}, {89.5f, 10, 0}},
  };
  scene_object& o = s.create_object("o");
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << "set " << r.set);
    o.set_euler_angles(r.set);
    const vector3 got = o.euler_angles();
    EXPECT_TRUE(near(got, r.want, 2e-3f));
    EXPECT_TRUE(quaternion::euler(got) == quaternion::euler(r.set));
  }
}

TEST_F(transform, euler_read_back_never_reaches_360) {
  scene_object& o = s.create_object("o");
  const float tiny[] = {-1e-7f, -1e-5f, -1e-3f, 1e-7f};
  for (float t : tiny) {
    SCOPED_TRACE(t);
    o.set_euler_angles({t, t, t});
    const vector3 e = o.euler_angles();
    for (float a : {e.x, e.y, e.z}) {
      EXPECT_GE(a, 0.0f);
      EXPECT_LT(a, 360.0f);
    }
  }
}

TEST_F(transform, re_parenting_keeps_the_world_pose) {
  scene_object& rig = s.create_object("rig");
  rig.set_position({10, 0, 5});
  rig.set_euler_angles({0, 90, 0});
  rig.set_local_scale({2, 2, 2});
  scene_object& cam = s.create_object("cam");
  cam.set_position({11, 3, 5});
  cam.set_euler_angles({30, 0, 0});

  cam.set_parent(&rig);
  EXPECT_EQ(cam.parent(), &rig);
  ASSERT_EQ(rig.children().size(), 1u);
  EXPECT_TRUE(near(cam.position(), {11, 3, 5}));
  EXPECT_TRUE(near(cam.euler_angles(), {30, 0, 0}, 1e-3f));
  EXPECT_TRUE(near(cam.lossy_scale(), {1, 1, 1}));
  // One metre east of the rig is half a metre along the rig's own forward (it faces east, scale 2).
  EXPECT_TRUE(near(cam.local_position(), {0, 1.5f, 0.5f}));
  EXPECT_TRUE(near(cam.local_euler_angles(), {30, 270, 0}, 1e-3f));

  // The child follows the rig.
  rig.set_position({0, 0, 0});
  EXPECT_TRUE(near(cam.position(), {1, 3, 0}));
  rig.rotate_about_up(90);  // now faces south
  EXPECT_TRUE(near(cam.position(), {0, 3, -1}));
  EXPECT_TRUE(near(cam.euler_angles(), {30, 90, 0}, 1e-3f));

  // Back to the root, still where it was.
  cam.set_parent(nullptr);
  EXPECT_TRUE(rig.children().empty());
  EXPECT_TRUE(near(cam.position(), {0, 3, -1}));
  EXPECT_TRUE(near(cam.local_position(), {0, 3, -1}));
  EXPECT_TRUE(near(cam.euler_angles(), {30, 90, 0}, 1e-3f));
}

TEST_F(transform, re_parenting_without_keeping_the_pose_keeps_the_local_values) {
  scene_object& rig = s.create_object("rig");
  rig.set_position({10, 0, 0});
  rig.set_euler_angles({0, 90, 0});
  scene_object& o = s.create_object("o");
  o.set_position({0, 0, 1});
  o.set_parent(&rig, false);
  EXPECT_TRUE(near(o.local_position(), {0, 0, 1}));
  EXPECT_TRUE(near(o.position(), {11, 0, 0}));
  EXPECT_TRUE(near(o.forward(), {1, 0, 0}));
  // A child made under a parent starts at the parent's origin.
  scene_object& c = s.create_object("c", &rig);
  EXPECT_TRUE(near(c.position(), {10, 0, 0}));
}

TEST_F(transform, an_object_cannot_go_under_itself) {
  scene_object& a = s.create_object("a");
  scene_object& b = s.create_object("b", &a);
  scene_object& c = s.create_object("c", &b);
  EXPECT_THROW(a.set_parent(&c), std::invalid_argument);
  EXPECT_THROW(a.set_parent(&a), std::invalid_argument);
  EXPECT_EQ(a.parent(), nullptr);
  EXPECT_EQ(c.parent(), &b);
}

TEST_F(transform, translate_moves_along_the_own_axes_unscaled) {
  scene_object& rig = s.create_object("rig");
  rig.set_euler_angles({0, 90, 0});
  scene_object& o = s.create_object("o", &rig);
  o.set_local_scale({3, 3, 3});
  o.translate({0, 0, 2});  // forward is east
  EXPECT_TRUE(near(o.position(), {2, 0, 0}));
  o.translate({1, 0, 0});  // right is south
  EXPECT_TRUE(near(o.position(), {2, 0, -1}));
  o.translate_world({0, 0, 5});
  EXPECT_TRUE(near(o.position(), {2, 0, 4}));
}

TEST_F(transform, rotations_about_own_and_world_axes) {
  scene_object& o = s.create_object("o");
  o.set_euler_angles({90, 0, 0});  // looking down, top of the view north
  o.rotate_about_up(90);           // about its own up axis (north): forward swings to east
  EXPECT_TRUE(near(o.forward(), {1, 0, 0}));
  EXPECT_TRUE(near(o.up(), {0, 0, 1}));

  scene_object& p = s.create_object("p");
  p.set_euler_angles({0, 90, 0});
  p.rotate({90, 0, 0});  // pitch about its own right axis, which points south
  EXPECT_TRUE(near(p.forward(), {0, -1, 0}));
  EXPECT_TRUE(near(p.up(), {1, 0, 0}));

  scene_object& q = s.create_object("q");
  q.set_position({0, 1, 10});
  q.rotate_around({0, 0, 0}, vector3::up(), 90);
  EXPECT_TRUE(near(q.position(), {10, 1, 0}));
  EXPECT_TRUE(near(q.forward(), {1, 0, 0}));
}

TEST_F(transform, points_go_to_the_world_and_back) {
  scene_object& a = s.create_object("a");
  a.set_position({5, 0, 0});
  a.set_euler_angles({0, 90, 0});
  a.set_local_scale({2, 1, 1});
  scene_object& b = s.create_object("b", &a);
  b.set_local_position({0, 0, 3});
  b.set_local_euler_angles({90, 0, 0});
  EXPECT_TRUE(near(a.transform_point({1, 0, 0}), {5, 0, -2}));
  EXPECT_TRUE(near(b.position(), {8, 0, 0}));
  const vector3 points[] = {{0, 0, 0}, {1, 2, 3}, {-4, 0.5f, 7}};
  for (const auto& p : points) {
    SCOPED_TRACE(testing::Message() << p);
    EXPECT_TRUE(near(b.inverse_transform_point(b.transform_point(p)), p));
  }
  b.set_position({1, 1, 1});
  EXPECT_TRUE(near(b.position(), {1, 1, 1}));
}

TEST(quaternion_rules, look_rotation_and_angle_axis_agree_with_euler) {
  EXPECT_TRUE(quaternion::look_rotation({1, 0, 0}) == quaternion::euler(0, 90, 0));
  EXPECT_TRUE(quaternion::look_rotation({0, -1, 0}, {0, 0, 1}) == quaternion::euler(90, 0, 0));
  EXPECT_TRUE(quaternion::look_rotation({0, -1, 1}) == quaternion::euler(45, 0, 0));
  // Straight down with the default up: the top of the view goes north.
  EXPECT_TRUE(quaternion::look_rotation({0, -5, 0}) == quaternion::euler(90, 0, 0));
  EXPECT_TRUE(quaternion::look_rotation({0, 0, 0}) == quaternion::identity());
  EXPECT_TRUE(quaternion::angle_axis(90, vector3::up()) == quaternion::euler(0, 90, 0));
  EXPECT_TRUE(quaternion::angle_axis(90, vector3::right()) == quaternion::euler(90, 0, 0));
  EXPECT_TRUE(quaternion::euler(0, 90, 0) * quaternion::euler(0, 90, 0) == quaternion::euler(0, 180, 0));
  // q and -q are the same turn.
  EXPECT_TRUE(quaternion(glm::quat(-1, 0, 0, 0)) == quaternion::identity());
  EXPECT_FALSE(quaternion::euler(0, 1, 0) == quaternion::identity());
  EXPECT_TRUE(near(quaternion::euler(0, 90, 0).inverse() * vector3(1, 0, 0), {0, 0, 1}));
}

}  // namespace
