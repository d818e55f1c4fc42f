/*
 * Checks a marker that places itself on each step midway between player and camera on x and z, at
 * a fixed height of 0.3. The fixture loads the scene without stepping, so the marker keeps its
 * far-off starting place until a test runs a frame.
 */
#include "game/geometry/walle.hpp"

#include <gtest/gtest.h>

#include "engine/runtime.hpp"

namespace {

using namespace vantorel;
using engine::vector3;

struct marker_world : ::testing::Test {
  engine::runtime rt;
  engine::scene_object* player = nullptr;
  engine::scene_object* cam = nullptr;
  engine::scene_object* marker = nullptr;

  void SetUp() override {
    rt.register_scene("world", 0, [this](engine::scene& s, engine::runtime&) {
      player = &s.create_object("player");
      cam = &s.create_object("main_camera");
      marker = &s.create_object("marker");
      marker->set_position({1000, 1000, 1000});
      marker->add_component<game::walle>();
    });
    rt.load_scene_now(0);
  }
};

TEST_F(marker_world, stands_at_the_midpoint_of_player_and_camera_every_frame) {
  struct row {
    vector3 player;
    vector3 camera;
    vector3 want;
  };
  // In the second row x is (10 + 30) / 2 = 20 and z is (20 + 60) / 2 = 40, while the camera's
  // height of 700 has no effect. The third row has the player at y = 0 and still expects 0.3.
  const row rows[]{
      {{0, 0.3f, 0}, {0, 20, -50}, {0, 0.3f, -25}},
      {{10, 0.3f, 20}, {30, 700, 60}, {20, 0.3f, 40}},
      {{-8, 0, 4}, {-8, 50, 4}, {-8, 0.3f, 4}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.player << " " << r.camera);
    player->set_position(r.player);
    cam->set_position(r.camera);
    // Repeated frames leave it in place: it neither drifts nor climbs.
    rt.run_frames(3, 0.02f);
    EXPECT_TRUE(marker->position() == r.want) << marker->position();
  }
}

TEST_F(marker_world, without_a_player_the_step_fails_and_the_marker_stays) {
  // An inactive player counts as missing. The marker's update then fails before it moves anything,
  // and the runtime logs the failure and carries on.
  player->set_active(false);
  rt.step(0.02f);
  EXPECT_TRUE(marker->position().exactly({1000, 1000, 1000}));
  EXPECT_TRUE(rt.log().mentions("marker.update"));
}

}  // namespace
