/*
 * Runs camera_movement inside a small scene, feeding it touches frame by frame and checking where
 * the camera ends up. The fixture loads the scene but runs no frame, so a test can still change
 * the mover before its start, which builds the rig object that carries the heading. Finger zero
 * turns that rig, two fingers change distance_to_target, and the static camera_state selects how
 * the camera is placed around the player. Positions are compared in world space as offsets from
 * the player.
 */
#include "game/geometry/camera_movement.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/camera.hpp"
#include "engine/runtime.hpp"
#include "tests/support/near.hpp"

namespace {

using namespace vantorel;
using engine::touch;
using engine::touch_phase;
using engine::vector2;
using engine::vector3;
using game::camera_movement;

constexpr float tolerance = 1e-3f;

// A player, and a camera carrying camera_movement under a holder object, heading north, level.
struct camera_rig : ::testing::Test {
  engine::runtime rt;
  engine::scene_object* holder = nullptr;
  engine::scene_object* player = nullptr;
  engine::scene_object* cam_object = nullptr;
  camera_movement* mover = nullptr;

  void SetUp() override {
    // Static, so it outlives the fixture; without this reset a test would inherit whatever mode
    // the one before it left behind.
    camera_movement::camera_state = "low";
    rt.register_scene("world", 0, [this](engine::scene& s, engine::runtime&) {
      holder = &s.create_object("holder");
      // Off the origin, so a rig placed relative to its parent instead of in the world would miss
      // the player.
      holder->set_position({1, 2, 3});
      player = &s.create_object("player");
      player->set_position({100, 0.3f, 200});
      cam_object = &s.create_object("main_camera", holder);
      auto& cam = cam_object->add_component<engine::camera>();
      mover = &cam_object->add_component<camera_movement>();
      mover->cam = &cam;
      mover->player = player;
      mover->distance_to_target = 50;
      mover->zoom_speed = 0.5f;
      mover->min_clamp = 10;
      mover->max_clamp = 100;
    });
    rt.load_scene_now(0);
  }

  // In degrees. camera_parent is set by the mover's start, so at least one frame must have run
  // before this is called.
  float heading() const { return mover->camera_parent->euler_angles().y; }
  void frame(std::vector<touch> touches) {
    rt.input().set_touches(std::move(touches));
    rt.step(0.02f);
  }
};

TEST_F(camera_rig, start_hangs_the_camera_under_a_rig_and_places_it_behind_the_player) {
  rt.step(0.02f);
  ASSERT_NE(mover->camera_parent, nullptr);
  EXPECT_EQ(mover->camera_parent->name(), "camera");
  EXPECT_EQ(cam_object->parent(), mover->camera_parent);
  EXPECT_EQ(mover->camera_parent->parent(), holder);
  test::expect_near(mover->camera_parent->position(), player->position(), tolerance);
  test::expect_near(cam_object->position(), player->position() + vector3{0, 20, -50}, tolerance);
}

TEST_F(camera_rig, swipe_turns_the_heading_by_pixels_over_distance_in_radians) {
  frame({{0, touch_phase::began, {100, 300}, {}}});
  frame({{0, touch_phase::moved, {200, 300}, {100, 0}}});
  // 100 px at distance 50 is 2 radians, clockwise seen from above.
  EXPECT_NEAR(heading(), 100 * 57.29578f / 50, tolerance);
  // At 2 radians the offset is about (-45.5, 20, 20.8): the camera has swung round to the
  // north-west of the player and still looks towards them.
  const float a = 2.0f;
  test::expect_near(cam_object->position(), player->position() + vector3{-50 * std::sin(a), 20, -50 * std::cos(a)}, tolerance);
  EXPECT_EQ(mover->previous_position.x, 200);
  EXPECT_EQ(mover->previous_position.y, 300);
}

TEST_F(camera_rig, touch_without_horizontal_change_keeps_the_heading_but_updates_the_position) {
  frame({{0, touch_phase::began, {100, 300}, {}}});
  frame({{0, touch_phase::moved, {100, 420}, {0, 120}}});
  EXPECT_NEAR(heading(), 0.0f, tolerance);
  EXPECT_EQ(mover->previous_position.x, 100);
  EXPECT_EQ(mover->previous_position.y, 420);
  // The ending touch has moved 30 px sideways, yet the heading stays: lifting the finger records
  // the position but does not turn the view.
  frame({{0, touch_phase::ended, {130, 400}, {30, -20}}});
  EXPECT_NEAR(heading(), 0.0f, tolerance);
  EXPECT_EQ(mover->previous_position.x, 130);
  EXPECT_EQ(mover->previous_position.y, 400);
}

TEST_F(camera_rig, other_fingers_do_not_turn_the_view) {
  frame({{1, touch_phase::began, {100, 300}, {}}});
  frame({{1, touch_phase::moved, {300, 300}, {200, 0}}});
  EXPECT_NEAR(heading(), 0.0f, tolerance);
}

// Each run of the pinch subtracts the change in finger separation times zoom_speed. In the spread
// row the gap grows from 100 to 110, so one run takes off 10 * 0.5 = 5; a stationary finger counts
// as well as a moving one, giving two runs and 40, while a finger that has just begun does not,
// giving 45. Clamping belongs to an accepted change, which is why 500 survives a tiny one but
// falls to 100 after a change of 1 px.
TEST_F(camera_rig, pinch_changes_the_distance_within_the_clamps) {
  struct row {
    const char* name;
    float start;
    std::vector<touch> touches;
    float want;
  };
  // Fingers one above the other keep x still, so only the pinch acts. Both fingers moving run the
  // pinch twice per frame, with the same change each time.
  const std::vector<row> rows{
      {"tiny change is ignored", 50, {{0, touch_phase::moved, {100, 100}, {}}, {1, touch_phase::moved, {100, 200.005f}, {0, 0.005f}}}, 50},
      {"tiny change leaves an outside value", 500, {{0, touch_phase::moved, {100, 100}, {}}, {1, touch_phase::moved, {100, 200.005f}, {0, 0.005f}}}, 500},
      {"spread brings the camera closer", 50, {{0, touch_phase::stationary, {100, 100}, {}}, {1, touch_phase::moved, {100, 210}, {0, 10}}}, 40},
      {"squeeze backs it off", 50, {{0, touch_phase::moved, {100, 104}, {0, 4}}, {1, touch_phase::moved, {100, 196}, {0, -4}}}, 58},
      {"only a moving touch runs the pinch", 50, {{0, touch_phase::began, {100, 100}, {}}, {1, touch_phase::moved, {100, 210}, {0, 10}}}, 45},
      {"clamped at the minimum", 50, {{0, touch_phase::moved, {100, 100}, {}}, {1, touch_phase::moved, {100, 300}, {0, 100}}}, 10},
      {"clamped at the maximum", 50, {{0, touch_phase::moved, {100, 100}, {}}, {1, touch_phase::moved, {100, 120}, {0, -100}}}, 100},
      {"an outside start is brought in", 500, {{0, touch_phase::began, {100, 100}, {}}, {1, touch_phase::moved, {100, 201}, {0, 1}}}, 100},
      {"three fingers never pinch", 50, {{0, touch_phase::moved, {100, 100}, {}}, {1, touch_phase::moved, {100, 300}, {0, 100}}, {2, touch_phase::moved, {300, 300}, {0, 100}}}, 50},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    // The rows share one rig, so the distance is set afresh instead of carrying over from the row
    // before.
    mover->distance_to_target = r.start;
    frame(r.touches);
    EXPECT_FLOAT_EQ(mover->distance_to_target, r.want);
  }
}

TEST_F(camera_rig, three_fingers_still_let_finger_zero_turn) {
  frame({{0, touch_phase::began, {100, 300}, {}}, {1, touch_phase::began, {400, 300}, {}}, {2, touch_phase::began, {600, 300}, {}}});
  // Finger zero's 50 px at distance 50 is 1 radian; the vertical moves of the other two must not
  // alter the distance.
  frame({{0, touch_phase::moved, {150, 300}, {50, 0}}, {1, touch_phase::moved, {400, 500}, {0, 200}}, {2, touch_phase::moved, {600, 100}, {0, -200}}});
  EXPECT_FLOAT_EQ(mover->distance_to_target, 50);
  EXPECT_NEAR(heading(), 50 * 57.29578f / 50, tolerance);
}

TEST_F(camera_rig, the_mode_decides_whether_and_how_the_camera_is_placed) {
  struct row {
    const char* state;
    vector3 want_offset;  // from the player's new position, after it moved 10 east in one frame
  };
  // The low mode places twice, so the rig's move does not carry the camera; the high mode places
  // once, after the rig has carried the camera 10 further; an unknown mode leaves it where it was.
  const std::vector<row> rows{{"low", {0, 20, -50}}, {"high", {10, 20, -50}}, {"neither", {-10, 20, -50}}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.state);
    // A frame in low mode puts the camera back behind the player before each row. Without it the
    // last row would start from the high row's leftover 10: the player goes from x 120 to 130, and
    // a camera left at 130 would show an offset of 0 instead of the expected -10.
    camera_movement::camera_state = "low";
    rt.step(0.02f);
    camera_movement::camera_state = r.state;
    player->translate_world({10, 0, 0});
    rt.step(0.02f);
    test::expect_near(cam_object->position(), player->position() + r.want_offset, tolerance);
  }
}

// The player is cleared after the scene loads but before the first frame, so start is what meets
// the null. The error does not escape from step; it is logged under the object's name and the
// method that failed.
TEST_F(camera_rig, missing_player_fails_the_step) {
  mover->player = nullptr;
  rt.step(0.02f);
  EXPECT_TRUE(rt.log().mentions("main_camera.start"));
}

}  // namespace
