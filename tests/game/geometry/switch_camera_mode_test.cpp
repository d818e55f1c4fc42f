/*
 * Presses the view button in a small world with a player and a camera_movement rig, and checks the
 * mode, the counter, the click and the camera's place. A press moves the camera at once to a fixed
 * starting place, and the next step lets camera_movement put it relative to the player, so the
 * tests look both before and after a step. The mode and the counter are static and carry over
 * between tests.
 */
#include "game/geometry/switch_camera_mode.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/audio.hpp"
#include "engine/camera.hpp"
#include "engine/runtime.hpp"
#include "tests/support/near.hpp"
#include "game/geometry/camera_movement.hpp"

namespace {

using namespace vantorel;
using engine::vector3;
using game::camera_movement;
using game::switch_camera_mode;

constexpr float tolerance = 1e-3f;

// The game world's camera set-up: a player, the camera with camera_movement, and the view button.
struct view_switch : ::testing::Test {
  engine::runtime rt;
  engine::scene_object* player = nullptr;
  engine::scene_object* cam_object = nullptr;
  camera_movement* mover = nullptr;
  switch_camera_mode* button = nullptr;

  void SetUp() override {
    // The mode is reset before the scene loads, because another test may have left it at high or
    // at an unknown word.
    camera_movement::camera_state = "low";
    rt.register_scene("world", 0, [this](engine::scene& s, engine::runtime&) {
      player = &s.create_object("player");
      player->set_position({30, 0.3f, -40});
      cam_object = &s.create_object("main_camera");
      cam_object->set_euler_angles({25, 0, 0});
      auto& cam = cam_object->add_component<engine::camera>();
      mover = &cam_object->add_component<camera_movement>();
      mover->cam = &cam;
      mover->player = player;
      mover->distance_to_target = 50;
      auto& holder = s.create_object("view_button");
      holder.add_component<engine::audio_source>().clip = {"click", ""};
      button = &holder.add_component<switch_camera_mode>();
      button->main_camera = cam_object;
    });
    rt.load_scene_now(0);
    // The rig gets its first frame here, so a press starts from a camera that is already placed.
    rt.step(0.02f);
  }

  // The null output records the names of the clips it is asked to play, which is how a click can
  // be counted.
  const std::vector<std::string>& played() { return rt.audio_as<engine::null_audio_output>().played(); }
};

TEST_F(view_switch, first_press_looks_straight_down_from_high_above_the_player) {
  // The counter keeps its value from earlier tests, so the check is on the difference.
  const int before = switch_camera_mode::achievement_camera;
  button->switching_camera_mode();
  EXPECT_EQ(camera_movement::camera_state, "high");
  EXPECT_EQ(switch_camera_mode::achievement_camera, before + 1);
  EXPECT_EQ(played(), std::vector<std::string>{"click"});
  // The height is 700 itself, not 700 above the player, whose y is 0.3; x and z are the player's.
  test::expect_near(cam_object->position(), {30, 700, -40}, tolerance);
  test::expect_near(cam_object->forward(), {0, -1, 0}, tolerance);
  test::expect_near(cam_object->up(), {0, 0, 1}, tolerance);
  // The next placement puts the camera d above a point 20 north of the player.
  rt.step(0.02f);
  // With the player at (30, 0.3, -40) this is (30, 50.3, -20).
  test::expect_near(cam_object->position(), player->position() + vector3{0, 50, 20}, tolerance);
}

TEST_F(view_switch, second_press_returns_to_the_low_view_heading_north) {
  const int before = switch_camera_mode::achievement_camera;
  // Turn the rig first: the switch brings the heading back to north.
  mover->camera_parent->rotate_about_up(70);
  button->switching_camera_mode();
  button->switching_camera_mode();
  EXPECT_EQ(camera_movement::camera_state, "low");
  EXPECT_EQ(switch_camera_mode::achievement_camera, before + 2);
  EXPECT_EQ(played().size(), 2u);
  // This is a fixed place that ignores the player; the step below brings the camera back to them.
  test::expect_near(cam_object->position(), {0, 50, -50}, tolerance);
  const vector3 angles = cam_object->euler_angles();
  EXPECT_NEAR(angles.x, 25, tolerance);
  // Folds the angle into the range around zero, so that a yaw of 359.999 counts as -0.001 and not
  // as a full turn away.
  EXPECT_NEAR(std::fmod(angles.y + 180.0f, 360.0f) - 180.0f, 0, tolerance);
  rt.step(0.02f);
  // The camera sits 20 along its own up and 50 behind its own forward, tilted by the pitch of 25°.
  // That comes to about 39.26 above the player and 36.86 south of them.
  const float a = 25 * std::numbers::pi_v<float> / 180;
  test::expect_near(cam_object->position(),
              player->position() + vector3{0, 20 * std::cos(a) + 50 * std::sin(a), 20 * std::sin(a) - 50 * std::cos(a)}, tolerance);
}

TEST_F(view_switch, unknown_mode_only_clicks_and_counts) {
  camera_movement::camera_state = "sideways";
  const vector3 where = cam_object->position();
  const int before = switch_camera_mode::achievement_camera;
  button->switching_camera_mode();
  // The step shows that camera_movement, too, leaves the camera alone in a mode it does not know.
  rt.step(0.02f);
  EXPECT_EQ(camera_movement::camera_state, "sideways");
  EXPECT_EQ(switch_camera_mode::achievement_camera, before + 1);
  EXPECT_EQ(played().size(), 1u);
  test::expect_near(cam_object->position(), where, tolerance);
}

}  // namespace
