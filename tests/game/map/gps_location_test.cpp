/*
 * Drives the start-up scene through the states of a simulated location service and checks what the
 * player sees and when the map is requested. A test sets the service's state, loads scene 1 and
 * steps frames by hand, so each delay is measured in frame time and not in real time. A request in
 * the scripted client marks the moment a fix was handed to the downloader, and the game world
 * follows one frame later.
 */
#include "game/map/gps_location.hpp"

#include <gtest/gtest.h>

#include "tests/game/map/download_world.hpp"

namespace {

using vantorel::engine::location_fix;
using vantorel::engine::location_status;
using vantorel::test::download_world;

class location_startup : public download_world {
protected:
  void SetUp() override {
    download_world::SetUp();
    // Latitude, longitude, altitude, horizontal accuracy and timestamp, which the label checks
    // read back as text.
    location().set_fix({52.52f, 13.405f, 34.5f, 4.25f, 1766520000.5});
  }
  // Runs frames of 0.05 s until `seconds` of frame time have passed since the scene loaded.
  void run_for(double seconds) {
    // Counted from the moment of the call, so calls add up: run_for(29.5) and then run_for(1.5)
    // cover 31 s. The 1e-9 below keeps rounding in the summed frame times from costing an extra
    // frame.
    const double end = rt.time().time + seconds;
    while (rt.time().time < end - 1e-9) rt.step(0.05f);
  }
  bool try_again_shown() const { return rt.find_object("try_again") != nullptr; }
};

TEST_F(location_startup, a_running_service_downloads_at_once_and_leaves_the_labels) {
  // Set before the load, so the first frame already finds the service running and skips the
  // waiting and its labels.
  location().set_status(location_status::running);
  rt.load_scene_now(1);
  rt.step(0.05f);
  EXPECT_EQ(http.requests().size(), 1u);
  EXPECT_EQ(label("log"), "(scene text)");
  EXPECT_EQ(label("gps_status"), "(scene text)");
  rt.step(0.05f);
  EXPECT_EQ(scene_index(), 2);
}

TEST_F(location_startup, a_service_that_starts_within_three_seconds_shows_the_fix_and_downloads) {
  location().set_startup_seconds(2.5);
  rt.load_scene_now(1);
  rt.step(0.05f);
  EXPECT_EQ(label("log"), "Input Location");
  EXPECT_EQ(location().status(), location_status::initializing);
  // With the first step this ends at 3.05 s, when the service is up but no update has come; the
  // next 0.65 s reach the first one.
  run_for(3.0);
  EXPECT_EQ(label("gps_status"), "Inovke Function");
  EXPECT_TRUE(http.requests().empty());
  run_for(0.65);
  EXPECT_EQ(label("gps_status"), "Running.");
  EXPECT_EQ(label("latitude_value"), "52.52");
  EXPECT_EQ(label("longitude_value"), "13.405");
  EXPECT_EQ(label("altitude_value"), "34.5");
  EXPECT_EQ(label("horizontal_accuracyValue"), "4.25");
  EXPECT_EQ(label("timestamp_value"), "1766520000.5");
  ASSERT_EQ(http.requests().size(), 1u);
  rt.step(0.05f);
  EXPECT_EQ(scene_index(), 2);
}

TEST_F(location_startup, a_service_that_never_comes_up_or_fails_ends_with_its_reason_and_a_way_to_try_again) {
  // The wait is the total time to the final status, checked 1.5 s before its end and again at its
  // end.
  struct row {
    const char* name;
    double startup_seconds;
    bool fails;
    double wait;
    const char* status;
  };
  const row rows[] = {
      {"still initializing after 30 s", 1000.0, false, 31.0, "Timed out."},
      {"up in the last second of waiting", 29.5, false, 31.0, "Timed out."},
      {"failed", 3.5, true, 5.0, "Connection Failed"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    // The service belongs to the runtime and keeps its state across scene loads, so each row has
    // to begin from a stopped one.
    location().stop();
    location().set_startup_seconds(r.startup_seconds);
    location().set_fails(r.fails);
    rt.load_scene_now(1);
    run_for(r.wait - 1.5);
    EXPECT_EQ(label("gps_status"), "(scene text)");
    EXPECT_FALSE(try_again_shown());
    run_for(1.5);
    EXPECT_EQ(label("gps_status"), r.status);
    // Five more seconds show that the start-up does not go on by itself after giving up.
    run_for(5.0);
    EXPECT_EQ(label("gps_status"), r.status) << "final";
    EXPECT_TRUE(http.requests().empty());
    EXPECT_EQ(scene_index(), 1);
    ASSERT_TRUE(try_again_shown());
  }

  // Trying again starts over, and this time the service comes up.
  location().stop();
  location().set_fails(false);
  location().set_startup_seconds(0.5);
  rt.find_object("try_again")->get_component<vantorel::engine::button>()->press();
  rt.step(0.05f);
  EXPECT_FALSE(try_again_shown());
  EXPECT_EQ(label("log"), "Input Location");
  run_for(2.0);
  EXPECT_EQ(http.requests().size(), 1u);
}

TEST_F(location_startup, location_not_enabled_waits_five_seconds_once_then_starts_the_service) {
  location().set_enabled_by_user(false);
  rt.load_scene_now(1);
  rt.step(0.05f);
  EXPECT_EQ(label("log"), "Waiting on user");
  // Ends at 4.95 s and the next run at 5.15 s, one on each side of the five seconds.
  run_for(4.9);
  EXPECT_EQ(location().start_calls(), 0);
  run_for(0.2);
  EXPECT_EQ(location().start_calls(), 1);
  EXPECT_EQ(label("log"), "Input Location");
  run_for(0.3);
  EXPECT_EQ(label("gps_status"), "Inovke Function");
}

TEST_F(location_startup, a_service_stopped_while_updating_says_so_and_keeps_trying) {
  rt.load_scene_now(1);
  rt.step(0.05f);
  EXPECT_EQ(label("gps_status"), "Inovke Function");
  location().stop();
  run_for(1.0);
  EXPECT_EQ(label("gps_status"), "Location Service Not Running");
  EXPECT_TRUE(http.requests().empty());
  location().set_status(location_status::running);
  // The first update that finds it running downloads; the game world follows at the next frame.
  for (int i = 0; i < 10 && http.requests().empty(); ++i) rt.step(0.05f);
  // The loop above ends with the frame that makes the request, so a later update cannot add a
  // second one to the count.
  EXPECT_EQ(label("gps_status"), "Running.");
  EXPECT_EQ(http.requests().size(), 1u);
}

}  // namespace
