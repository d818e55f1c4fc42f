/*
 * Steps a headless game through simulated time and checks when the periodic map refresh starts a
 * download and which stored files it keeps. Each test puts files and a fix in place, calls enter
 * to attach the component, then run_for to advance the clock. The outcome is read from
 * http.requests(), resource_file and the data directory, and a request stays open until the test
 * completes it.
 */
#include "game/map/map_update.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/game/map/download_world.hpp"

namespace {

namespace fs = std::filesystem;
using vantorel::test::download_world;

// The refresh alone on an object of the account scene, so no map reader resets anything.
class map_refresh : public download_world {
protected:
  vantorel::game::map_update* refresh = nullptr;

  // gps_off is set before the first step, so the first pass already sees it.
  void enter(bool gps_off) {
    rt.load_scene_now(0);
    vantorel::engine::scene_object& o = rt.current().create_object("refresh");
    refresh = &o.add_component<vantorel::game::map_update>();
    refresh->gps_off = gps_off;
    o.add_component<vantorel::game::local_map_data>();
  }
  // Steps are 0.1 s, so 0.85 takes nine of them. The 1e-9 keeps rounding in the summed time from
  // adding one more.
  void run_for(double seconds) {
    const double end = rt.time().time + seconds;
    while (rt.time().time < end - 1e-9) rt.step(0.1f);
  }
};

TEST_F(map_refresh, a_stored_box_holding_the_fix_asks_for_nothing_and_one_it_left_asks_for_the_next) {
  // The text has no bounds, so the box can only come from the file name.
  std::ofstream(data / "key.52.525,,13.405.txt") << "<osm/>";
  location().set_position(52.52f, 13.40f);
  enter(false);
  run_for(1.05);
  EXPECT_EQ(refresh->resource_file, std::vector<std::string>{(data / "key.52.525,,13.405.txt").string()});
  EXPECT_TRUE(http.requests().empty());

  // Just north of the stored edge 52.525. The next name is the fix plus 0.005 on both axes: 52.531
  // and 13.405.
  location().set_position(52.526f, 13.40f);
  run_for(10.0);
  ASSERT_EQ(http.requests().size(), 1u);
  EXPECT_EQ(http.requests()[0]->file(), data / "key.52.531,,13.405.txt");
  EXPECT_FALSE(fs::exists(data / "key.52.525,,13.405.txt"));
}

TEST_F(map_refresh, without_a_map_the_first_pass_downloads_and_the_stored_box_then_covers_the_fix) {
  location().set_position(52.52f, 13.405f);
  enter(false);
  run_for(0.85);
  EXPECT_TRUE(http.requests().empty()) << "the first pass is 1 s in";
  run_for(0.2);
  ASSERT_EQ(http.requests().size(), 1u);
  http.complete(http.requests()[0], {200, vantorel::test::berlin_reply(), ""});
  run_for(40.0);
  EXPECT_EQ(http.requests().size(), 1u);
}

TEST_F(map_refresh, a_pass_during_the_download_of_the_fix_lets_it_run) {
  location().set_position(52.52f, 13.405f);
  enter(false);
  run_for(25.0);
  ASSERT_EQ(http.requests().size(), 1u);
  EXPECT_FALSE(http.requests()[0]->is_done());
}

TEST_F(map_refresh, gps_off_never_runs_a_pass) {
  location().set_position(52.52f, 13.405f);
  enter(true);
  run_for(30.0);
  EXPECT_TRUE(http.requests().empty());
  EXPECT_TRUE(refresh->resource_file.empty());
}

TEST_F(map_refresh, a_txt_file_of_the_players_own_holds_no_box_and_is_left_alone) {
  std::ofstream(data / "notes.txt") << "mine";
  location().set_position(52.52f, 13.405f);
  enter(false);
  run_for(1.05);
  ASSERT_EQ(http.requests().size(), 1u) << "no stored box holds the fix";
  http.complete(http.requests()[0], {200, vantorel::test::berlin_reply(), ""});
  run_for(20.0);
  EXPECT_EQ(http.requests().size(), 1u);
  EXPECT_TRUE(fs::exists(data / "notes.txt"));
}

}  // namespace
