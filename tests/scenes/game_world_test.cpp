#include "scenes/game_world.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/camera.hpp"
#include "engine/scene.hpp"
#include "engine/scene_object.hpp"
#include "engine/simulated_location.hpp"
#include "engine/ui.hpp"
#include "game/geometry/building_maker.hpp"
#include "game/geometry/camera_movement.hpp"
#include "game/geometry/road_maker.hpp"
#include "game/map/map_reader.hpp"
#include "scenes/bundled_start.hpp"
#include "tests/support/paths.hpp"

namespace vantorel::scenes {
namespace {

// A square block and a road crossing it, in a box of 0.01 degrees around 52.52 N 13.405 E.
const char* small_map = R"(<?xml version="1.0" encoding="UTF-8"?>
<osm version="0.6" generator="test">
 <bounds minlat="52.5150000" minlon="13.4000000" maxlat="52.5250000" maxlon="13.4100000"/>
 <node id="1" visible="true" lat="52.5195" lon="13.4045"/>
 <node id="2" visible="true" lat="52.5195" lon="13.4055"/>
 <node id="3" visible="true" lat="52.5205" lon="13.4055"/>
 <node id="4" visible="true" lat="52.5205" lon="13.4045"/>
 <node id="5" visible="true" lat="52.5190" lon="13.4030"/>
 <node id="6" visible="true" lat="52.5210" lon="13.4070"/>
 <way id="10" visible="true"><nd ref="1"/><nd ref="2"/><nd ref="3"/><nd ref="4"/><nd ref="1"/><tag k="building" v="yes"/></way>
 <way id="11" visible="true"><nd ref="5"/><nd ref="6"/><tag k="highway" v="residential"/></way>
</osm>
)";

class game_world_test : public ::testing::Test {
protected:
  void SetUp() override {
    game::map_reader::centre = {};
    game::building_maker::buildings_built = false;
    game::road_maker::roads_built = false;
    game::camera_movement::camera_state = "low";
    std::ofstream(dir / "map.osm") << small_map;
    map = bundled_map::read(dir / "map.osm");
    rt.set_data_dir(dir / "data");
    location().set_position(52.52f, 13.405f);
  }
  void TearDown() override { game::camera_movement::camera_state = "low"; }

  engine::simulated_location& location() { return rt.location_as<engine::simulated_location>(); }
  void begin(bool movable) {
    std::function<void(double, double)> move;
    if (movable)
      move = [this](double lat, double lon) {
        ++moves;
        location().set_position(static_cast<float>(lat), static_cast<float>(lon));
      };
    register_bundled_start(rt, map, move);
    register_game_world(rt);
    rt.load_scene_now(bundled_start_index);
  }
  // Steps until the named scene is active, for at most `frames` frames.
  bool reach(const std::string& name, int frames = 10) {
    for (int i = 0; i < frames && rt.current().name() != name; ++i) rt.step(0.02f);
    return rt.current().name() == name;
  }
  engine::text_label* status() { return rt.find_object("start")->get_component<engine::text_label>(); }

  test::scratch_dir dir{"world"};
  engine::runtime rt;
  bundled_map map;
  int moves = 0;
};

TEST_F(game_world_test, lays_the_bundled_map_around_the_player_with_credit_and_view_switch) {
  begin(true);
  ASSERT_TRUE(reach("game_world"));
  EXPECT_TRUE(std::filesystem::exists(dir / "data" / "key.52.525,,13.410.txt"));
  rt.run_frames(60, 0.02f);
  EXPECT_TRUE(game::building_maker::buildings_built);
  EXPECT_TRUE(game::road_maker::roads_built);
  EXPECT_EQ(moves, 0);

  engine::scene_object* player = rt.find_object("player");
  ASSERT_NE(player, nullptr);
  EXPECT_NEAR(player->position().x, 0.0f, 0.5f);
  EXPECT_NEAR(player->position().z, 0.0f, 0.5f);

  const engine::scene_object* credit = rt.find_object("map_attribution");
  ASSERT_NE(credit, nullptr);
  EXPECT_EQ(credit->get_component<engine::text_label>()->text, "\xC2\xA9 OpenStreetMap contributors");

  // The camera sees the player near the middle of the screen.
  const engine::camera* eye = rt.current().main_camera();
  ASSERT_NE(eye, nullptr);
  EXPECT_EQ(eye->owner().name(), "main_camera");
  const engine::vector3 seen = eye->world_to_screen_point(player->position());
  EXPECT_GT(seen.z, 0.0f);
  EXPECT_NEAR(seen.x, static_cast<float>(rt.screen().width) / 2.0f, 2.0f);
  EXPECT_GT(seen.y, 0.0f);
  EXPECT_LT(seen.y, static_cast<float>(rt.screen().height) / 2.0f);

  engine::button* view = nullptr;
  for (engine::button* b : rt.current().find_components<engine::button>())
    if (b->label == "View") view = b;
  ASSERT_NE(view, nullptr);
  view->press();
  EXPECT_EQ(game::camera_movement::camera_state, "high");
  rt.step(0.02f);
  const engine::vector3 below = eye->world_to_screen_point(player->position());
  EXPECT_NEAR(eye->owner().euler_angles().x, 90.0f, 0.01f);
  EXPECT_GT(below.z, 0.0f);
  view->press();
  EXPECT_EQ(game::camera_movement::camera_state, "low");
  EXPECT_EQ(rt.audio_as<engine::null_audio_output>().played().size(), 2u);
}

TEST_F(game_world_test, walking_out_of_the_box_comes_back_to_the_middle_of_the_bundled_map) {
  begin(true);
  ASSERT_TRUE(reach("game_world"));
  rt.run_frames(5, 0.02f);
  location().set_position(52.5235f, 13.405f);  // within 0.002 degrees of the north edge
  ASSERT_TRUE(reach("bundled_start", 3));
  EXPECT_TRUE(rt.log().contains("Reseting World."));
  EXPECT_EQ(rt.location_as<engine::simulated_location>().stop_calls(), 1);
  ASSERT_TRUE(reach("game_world"));
  EXPECT_EQ(moves, 1);
  EXPECT_TRUE(rt.log().contains("Back to the middle of the bundled map."));
  EXPECT_FLOAT_EQ(location().last_data().latitude, static_cast<float>(map.centre_latitude));
  // The reset deleted the map file; it is stored again.
  EXPECT_TRUE(std::filesystem::exists(dir / "data" / "key.52.525,,13.410.txt"));
  rt.run_frames(30, 0.02f);
  EXPECT_EQ(rt.current().name(), "game_world");
  EXPECT_TRUE(game::map_reader::centre != engine::vector3{});
}

TEST_F(game_world_test, a_fix_outside_the_map_that_cannot_move_stays_at_the_start_and_says_why) {
  location().set_position(48.85f, 2.35f);
  begin(false);
  rt.run_frames(10, 0.02f);
  EXPECT_EQ(rt.current().name(), "bundled_start");
  EXPECT_NE(status()->text.find("outside the bundled map"), std::string::npos) << status()->text;
}

TEST_F(game_world_test, a_location_service_that_fails_stays_at_the_start) {
  location().set_startup_seconds(0.5);
  location().set_fails(true);
  begin(true);
  rt.step(0.02f);
  EXPECT_EQ(status()->text, "Starting location");
  rt.run_frames(40, 0.02f);
  EXPECT_EQ(rt.current().name(), "bundled_start");
  EXPECT_EQ(status()->text, "The location service did not start.");
}

}  // namespace
}  // namespace vantorel::scenes
