/*
 * Checks that a picture with the billboard component takes its rotation from the camera on each
 * step, with pitch and yaw copied and roll set to zero. Both tests turn the camera by hand and
 * step before they read the picture's rotation.
 */
#include "game/geometry/sprite_billboard.hpp"

#include <gtest/gtest.h>

#include "engine/camera.hpp"
#include "engine/runtime.hpp"

namespace {

using namespace vantorel;
using engine::vector3;

TEST(sprite_billboard, copies_the_cameras_pitch_and_yaw_but_not_its_roll) {
  struct row {
    vector3 camera;
    vector3 want;
  };
  // The row {10, 200, 45} must give {10, 200, 0}, and a camera that is rolled but not turned must
  // leave the picture upright.
  const row rows[]{
      {{25, 0, 0}, {25, 0, 0}},
      {{90, 0, 0}, {90, 0, 0}},
      {{30, 120, 0}, {30, 120, 0}},
      {{10, 200, 45}, {10, 200, 0}},
      {{0, 0, 90}, {0, 0, 0}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.camera);
    engine::runtime rt;
    engine::scene_object* picture = nullptr;
    engine::scene_object* cam = nullptr;
    rt.register_scene("world", 0, [&](engine::scene& s, engine::runtime&) {
      cam = &s.create_object("main_camera");
      cam->add_component<engine::camera>().main = true;
      picture = &s.create_object("picture");
      // Angles other than zero show that the picture's own rotation is replaced, not added to.
      picture->set_euler_angles({5, 6, 7});
      picture->add_component<game::sprite_billboard>();
    });
    rt.load_scene_now(0);
    // The camera turns after loading, so the component has to read it during the step.
    cam->set_euler_angles(r.camera);
    rt.step(0.02f);
    EXPECT_EQ(picture->rotation(), engine::quaternion::euler(r.want));
  }
}

TEST(sprite_billboard, follows_the_camera_every_frame) {
  engine::runtime rt;
  engine::scene_object* picture = nullptr;
  engine::scene_object* cam = nullptr;
  rt.register_scene("world", 0, [&](engine::scene& s, engine::runtime&) {
    cam = &s.create_object("main_camera");
    cam->add_component<engine::camera>();
    picture = &s.create_object("picture");
    picture->add_component<game::sprite_billboard>();
  });
  rt.load_scene_now(0);
  // This first step sees an unturned camera. A rotation remembered from it would fail the check
  // after the second step.
  rt.step(0.02f);
  cam->set_euler_angles({40, 300, 0});
  rt.step(0.02f);
  EXPECT_EQ(picture->rotation(), engine::quaternion::euler(40, 300, 0));
}

}  // namespace
