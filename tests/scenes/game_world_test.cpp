/*
 * Runs the start-up scene and the game world end to end against a scripted map server and a
 * simulated location. A position fix chooses a box, the box becomes one request, the reply is
 * saved as a file, and the world is built from it. The fixture first clears the static state that
 * scenes leave behind; begin() then registers both scenes and loads the start-up. Time passes only
 * through rt.step and rt.run_frames, so waits are counted in frames.
 */
#include "scenes/game_world.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <fmt/format.h>

#include "engine/camera.hpp"
#include "engine/scene.hpp"
#include "engine/scene_object.hpp"
#include "engine/scripted_http_client.hpp"
#include "engine/simulated_location.hpp"
#include "engine/ui.hpp"
#include "game/geometry/building_maker.hpp"
#include "game/geometry/camera_movement.hpp"
#include "game/geometry/road_maker.hpp"
#include "game/map/local_map_data.hpp"
#include "game/map/map_download.hpp"
#include "game/map/map_reader.hpp"
#include "scenes/location_startup.hpp"
#include "tests/support/paths.hpp"

namespace vantorel::scenes {
namespace {

// The map server's reply for a box "west,south,east,north": the box as bounds, a square block in
// its middle and a road crossing it.
std::string map_of(const std::string& bbox) {
  // The request lists west, south, east, north, while the bounds below want south, west, north,
  // east, hence the reordered arguments. For 13.4,52.515,13.41,52.525 the middle is 52.52, 13.405;
  // the block spans latitudes 52.5195 to 52.5205 and the road runs from 52.519, 13.403 to 52.521,
  // 13.407.
  double w = 0, so = 0, e = 0, n = 0;
  if (std::sscanf(bbox.c_str(), "%lf,%lf,%lf,%lf", &w, &so, &e, &n) != 4) return "";
  const double lat = (so + n) / 2, lon = (w + e) / 2;
  return fmt::format(R"(<?xml version="1.0" encoding="UTF-8"?>
<osm version="0.6" generator="test">
 <bounds minlat="{}" minlon="{}" maxlat="{}" maxlon="{}"/>
 <node id="1" visible="true" lat="{}" lon="{}"/>
 <node id="2" visible="true" lat="{}" lon="{}"/>
 <node id="3" visible="true" lat="{}" lon="{}"/>
 <node id="4" visible="true" lat="{}" lon="{}"/>
 <node id="5" visible="true" lat="{}" lon="{}"/>
 <node id="6" visible="true" lat="{}" lon="{}"/>
 <way id="10" visible="true"><nd ref="1"/><nd ref="2"/><nd ref="3"/><nd ref="4"/><nd ref="1"/><tag k="building" v="yes"/></way>
 <way id="11" visible="true"><nd ref="5"/><nd ref="6"/><tag k="highway" v="residential"/></way>
</osm>
)",
                     so, w, n, e, lat - 0.0005, lon - 0.0005, lat - 0.0005, lon + 0.0005, lat + 0.0005, lon + 0.0005,
                     lat + 0.0005, lon - 0.0005, lat - 0.001, lon - 0.002, lat + 0.001, lon + 0.002);
}

// Members are built in order: rt must stand before http, which is a reference to the client handed
// to rt, and dir outlives rt.
class game_world_test : public ::testing::Test {
protected:
  void SetUp() override {
    // These are statics shared by all tests in the process; a roads_built left true by an earlier
    // test would end a wait for the roads at once.
    game::map_reader::centre = {};
    game::map_download::forget();
    game::local_map_data::base_url = "https://maps.test/api/0.6/map?bbox=";
    game::building_maker::buildings_built = false;
    game::road_maker::roads_built = false;
    game::camera_movement::camera_state = "low";
    rt.set_data_dir(dir / "data");
    location().set_position(52.52f, 13.405f);
    // The rule reads refusing at each request, so a test can change the server's answer midway.
    // The 5 skips the letters of bbox= and leaves the four numbers for map_of.
    http.set_rule([this](const std::string& url) -> std::optional<engine::http_reply> {
      if (refusing) return engine::http_reply{400, "", "HTTP 400"};
      return engine::http_reply{200, map_of(url.substr(url.find("bbox=") + 5)), ""};
    });
  }
  void TearDown() override {
    game::camera_movement::camera_state = "low";
    game::map_download::forget();
  }

  engine::simulated_location& location() { return rt.location_as<engine::simulated_location>(); }
  void begin() {
    register_location_startup(rt);
    register_game_world(rt);
    rt.load_scene_now(location_startup_index);
  }
  // Steps until the named scene is active, for at most `frames` frames.
  bool reach(const std::string& name, int frames = 200) {
    // The name is tested before each step, so a scene already active costs no frame. The default
    // of 200 frames is 4 seconds of game time.
    for (int i = 0; i < frames && rt.current().name() != name; ++i) rt.step(0.02f);
    return rt.current().name() == name;
  }
  std::string text_of(const std::string& name) {
    engine::scene_object* o = rt.find_object(name);
    // The placeholder lets a loop poll for a text while the scene that holds it is not loaded.
    return o ? o->get_component<engine::text_label>()->text : "(none)";
  }

  test::scratch_dir dir{"world"};
  engine::runtime rt;
  engine::scripted_http_client& http = rt.set_http(std::make_unique<engine::scripted_http_client>());
  bool refusing = false;
};

TEST_F(game_world_test, lays_the_map_around_the_player_with_credit_and_view_switch) {
  begin();
  ASSERT_TRUE(reach("game_world"));
  ASSERT_EQ(http.requests().size(), 1u);
  // The box reaches 0.005 degrees each way from the fix at 52.52, 13.405.
  EXPECT_EQ(http.requests()[0]->url(), "https://maps.test/api/0.6/map?bbox=13.4,52.515,13.41,52.525");
  rt.run_frames(60, 0.02f);
  EXPECT_TRUE(std::filesystem::exists(dir / "data" / "key.52.525,,13.410.txt"));
  EXPECT_TRUE(game::building_maker::buildings_built);
  EXPECT_TRUE(game::road_maker::roads_built);

  engine::scene_object* player = rt.find_object("player");
  ASSERT_NE(player, nullptr);
  // The fix is the middle of the box, and the middle of the box is the origin of the world.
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
  // The press changes camera_state at once; the frame lets the camera itself turn before its angle
  // is read.
  rt.step(0.02f);
  const engine::vector3 below = eye->world_to_screen_point(player->position());
  EXPECT_NEAR(eye->owner().euler_angles().x, 90.0f, 0.01f);
  EXPECT_GT(below.z, 0.0f);
  view->press();
  EXPECT_EQ(game::camera_movement::camera_state, "low");
  EXPECT_EQ(rt.audio_as<engine::null_audio_output>().played().size(), 2u);
}

TEST_F(game_world_test, the_start_up_shows_the_service_and_the_fix_before_moving_on) {
  location().set_fix({52.52f, 13.405f, 41.5f, 3.5f, 1766520000.0});
  begin();
  rt.step(0.02f);
  EXPECT_EQ(text_of("log"), "Input Location");
  // The loop ends on the frame that first shows the running state, so the values are read before
  // the scene gives way, at most two frames later.
  for (int i = 0; i < 200 && text_of("gps_status") != "Running."; ++i) rt.step(0.02f);
  EXPECT_EQ(text_of("gps_status"), "Running.");
  EXPECT_EQ(text_of("latitude_value"), "52.52");
  EXPECT_EQ(text_of("longitude_value"), "13.405");
  EXPECT_EQ(text_of("altitude_value"), "41.5");
  EXPECT_EQ(text_of("horizontal_accuracyValue"), "3.5");
  EXPECT_EQ(text_of("timestamp_value"), "1766520000");
  EXPECT_TRUE(reach("game_world", 2));
}

TEST_F(game_world_test, walking_out_of_the_box_brings_the_next_box_through_the_start_up) {
  begin();
  ASSERT_TRUE(reach("game_world"));
  rt.run_frames(5, 0.02f);
  location().set_position(52.5235f, 13.405f);  // within 0.002 degrees of the north edge
  ASSERT_TRUE(reach("location_startup", 3));
  EXPECT_TRUE(rt.log().contains("Reseting World."));
  EXPECT_EQ(location().stop_calls(), 1);
  EXPECT_FALSE(std::filesystem::exists(dir / "data" / "key.52.525,,13.410.txt")) << "the reset deleted the used map";
  ASSERT_TRUE(reach("game_world"));
  ASSERT_EQ(http.requests().size(), 2u);
  EXPECT_EQ(http.requests()[1]->url(), "https://maps.test/api/0.6/map?bbox=13.4,52.518,13.41,52.528");
  rt.run_frames(30, 0.02f);
  EXPECT_EQ(rt.current().name(), "game_world");
  EXPECT_TRUE(std::filesystem::exists(dir / "data" / "key.52.528,,13.410.txt"));
  EXPECT_TRUE(game::map_reader::centre != engine::vector3{});
  engine::scene_object* player = rt.find_object("player");
  ASSERT_NE(player, nullptr);
  EXPECT_NEAR(player->position().z, 0.0f, 0.5f) << "the new map is centred on the new box";
}

TEST_F(game_world_test, a_refused_map_sends_the_player_back_to_the_start_up_which_shows_the_wait) {
  refusing = true;
  begin();
  ASSERT_TRUE(reach("game_world"));
  ASSERT_TRUE(reach("location_startup"));
  EXPECT_TRUE(rt.log().contains("Error Code: 1001 - HTTP 400"));
  // The failures back off; while the next try waits, the screen says so.
  bool told = false;
  for (int i = 0; i < 1000 && !told; ++i) {
    rt.step(0.02f);
    // The two scenes show the wait under different object names, and the active scene may change
    // between frames, so the name is chosen anew each time.
    told = text_of(rt.current().name() == "game_world" ? "map_data" : "map_progress").starts_with("Fetching the map again in");
  }
  EXPECT_TRUE(told);
  refusing = false;
  // The scene name would not do as the goal here, since game_world is also active while a map is
  // refused; built roads prove that a map arrived.
  for (int i = 0; i < 1000 && !game::road_maker::roads_built; ++i) rt.step(0.02f);
  EXPECT_TRUE(game::road_maker::roads_built);
}

TEST_F(game_world_test, a_location_service_that_fails_says_so_and_offers_to_try_again) {
  location().set_startup_seconds(0.5);
  location().set_fails(true);
  begin();
  // 80 frames are 1.6 seconds, well past the 0.5 seconds set for the service's start, so the
  // failure has been reported by then.
  rt.run_frames(80, 0.02f);
  EXPECT_EQ(rt.current().name(), "location_startup");
  EXPECT_EQ(text_of("gps_status"), "Connection Failed");
  engine::scene_object* again = rt.find_object("try_again");
  ASSERT_NE(again, nullptr);
  // The service must work again before the press, which starts the next attempt.
  location().set_fails(false);
  again->get_component<engine::button>()->press();
  EXPECT_TRUE(reach("game_world"));
}

}  // namespace
}  // namespace vantorel::scenes
