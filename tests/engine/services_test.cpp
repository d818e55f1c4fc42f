/*
 * Exercises the services around the engine: log, clock, random numbers, touches, location,
 * transfers, buttons and sound. The simulated services are reached through the runtime's typed
 * getters, scripted by the test, and then read through the general interface that game code would
 * use. Location start-up and scripted replies move on when the runtime is stepped, so those tests
 * alternate between setting something up and stepping. The log, clock and random source need no
 * runtime and are driven directly.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>

#include "engine/audio.hpp"
#include "engine/runtime.hpp"
#include "engine/scripted_http_client.hpp"
#include "engine/simulated_location.hpp"
#include "engine/ui.hpp"
#include "tests/support/paths.hpp"

namespace {

using namespace vantorel::engine;
using namespace std::chrono_literals;

TEST(debug_log_capture, keeps_every_line_with_its_kind) {
  debug_log log;
  log.log("Deleted File.");
  log.error("o.update: missing node");
  log.log("Deleted File.");
  ASSERT_EQ(log.lines().size(), 3u);
  EXPECT_EQ(log.lines()[1].kind, log_line::level::error);
  EXPECT_EQ(log.lines()[0].kind, log_line::level::info);
  EXPECT_EQ(log.texts(), (std::vector<std::string>{"Deleted File.", "o.update: missing node", "Deleted File."}));
  // Repeated lines are kept apart and not merged, so the count is 2.
  EXPECT_EQ(log.count("Deleted File."), 2u);
  EXPECT_TRUE(log.contains("o.update: missing node"));
  EXPECT_FALSE(log.contains("Deleted File"));  // whole lines only
  EXPECT_TRUE(log.mentions("missing"));
  EXPECT_FALSE(log.mentions("Built Roads."));
  log.clear();
  EXPECT_TRUE(log.lines().empty());

  // A long run keeps only the recent lines.
  log.set_capacity(3);
  for (int i = 0; i < 20; ++i) log.log("line " + std::to_string(i));
  ASSERT_GE(log.lines().size(), 3u);
  EXPECT_LE(log.lines().size(), 6u);
  EXPECT_EQ(log.lines().back().text, "line 19");
  EXPECT_TRUE(log.contains("line 17"));
  EXPECT_FALSE(log.contains("line 0"));
}

TEST(local_clock_setting, a_set_clock_stays_until_advanced) {
  local_clock clock;
  EXPECT_FALSE(clock.is_fixed());
  // The last argument is the offset from UTC, and the seconds may have a fraction.
  clock.set_local(2024, 3, 5, 14, 7, 9.1234567, 60min);
  const local_date_time t = clock.now();
  EXPECT_EQ(t.utc_offset, 60min);
  // 14:07:09.1234567 at +01:00 is 13:07:09.1234567 UTC.
  const auto want_utc = std::chrono::sys_days{2024y / 3 / 5} + 13h + 7min + 9s + ticks{1234567};
  EXPECT_EQ(t.utc, want_utc);
  EXPECT_EQ(t.local_date(), 2024y / 3 / 5);
  // A second reading is equal because a set clock does not run by itself.
  EXPECT_EQ(clock.now(), t);
  // 14:07 plus ten hours is 00:07 on the next local day, while UTC is still at 23:07 on the fifth.
  clock.advance(std::chrono::duration_cast<ticks>(10h));  // past local midnight
  EXPECT_EQ(clock.now().local_date(), 2024y / 3 / 6);
  EXPECT_EQ(clock.now().utc - t.utc, std::chrono::duration_cast<ticks>(10h));
  // Local dates turn at local midnight, not at UTC midnight.
  clock.set_local(2024, 1, 1, 0, 30, 0, -300min);
  EXPECT_EQ(clock.now().local_date(), 2024y / 1 / 1);
  EXPECT_EQ(std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(clock.now().utc)), 2024y / 1 / 1);
  // 23:30 at the same offset is 04:30 UTC on the next day, so the two dates differ.
  clock.set_local(2024, 1, 1, 23, 30, 0, -300min);
  EXPECT_EQ(clock.now().local_date(), 2024y / 1 / 1);
  EXPECT_EQ(std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(clock.now().utc)), 2024y / 1 / 2);
  clock.release();
  EXPECT_FALSE(clock.is_fixed());
  const auto system_now = std::chrono::system_clock::now();
  // The margin of an hour just shows that the clock follows the system again; it is not a test of
  // precision.
  EXPECT_LT(std::chrono::abs(clock.now().utc - std::chrono::time_point_cast<ticks>(system_now)),
            std::chrono::duration_cast<ticks>(1h));
}

TEST(random_draws, seeded_ranges_and_queued_values) {
  // Two sources share a seed and must give equal sequences; the third has another seed and must
  // differ.
  random_source a(42), b(42), c(7);
  std::vector<float> from_a, from_b, from_c;
  for (int i = 0; i < 20; ++i) {
    from_a.push_back(a.value());
    from_b.push_back(b.value());
    from_c.push_back(c.value());
  }
  EXPECT_EQ(from_a, from_b);
  EXPECT_NE(from_a, from_c);
  // Seeding again restarts the sequence, no matter how many values were drawn before.
  a.seed(7);
  EXPECT_EQ(a.value(), from_c[0]);

  bool low = false, high = false;
  // With five possible whole numbers, this many draws make it practically certain that both ends
  // come up.
  for (int i = 0; i < 2000; ++i) {
    const float v = b.value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    // The upper end is left out for whole numbers, while the float form below may return it.
    const int n = b.range(-2, 3);  // -2 .. 2
    ASSERT_GE(n, -2);
    ASSERT_LT(n, 3);
    low |= n == -2;
    high |= n == 2;
    const float f = b.range(10.0f, 20.0f);
    ASSERT_GE(f, 10.0f);
    ASSERT_LE(f, 20.0f);
  }
  EXPECT_TRUE(low && high);
  EXPECT_EQ(b.range(5, 5), 5);
  // An empty or reversed range gives its lower bound instead of an error.
  EXPECT_EQ(b.range(5, 2), 5);
  EXPECT_EQ(b.range(4, 5), 4);

  // Queued floats and whole numbers are kept apart: the draws below switch between the two kinds
  // and each still gets its own next value.
  b.queue_values({0.25f, 1.0f});
  b.queue_ints({3, 0});
  EXPECT_EQ(b.value(), 0.25f);
  EXPECT_EQ(b.range(0, 6), 3);
  // The queued 1.0 is scaled to the range: 2 + 1.0 * (4 - 2) = 4.
  EXPECT_EQ(b.range(2.0f, 4.0f), 4.0f);  // draws the queued 1.0
  EXPECT_EQ(b.range(0, 6), 0);
  // A queued draw must be one the generator could give.
  b.queue_ints({6, -1});
  EXPECT_THROW(b.range(0, 6), std::out_of_range);
  EXPECT_THROW(b.range(0, 6), std::out_of_range);
}

// Copies the frame's touches in its update.
struct touch_reader : component {
  // Gets one entry per update, so the index is the number of the step, counted from zero.
  std::vector<std::vector<touch>> seen;
  void update() override { seen.push_back(rt().input().touches()); }
};

TEST(frame_touches, hold_for_the_one_frame_after_they_are_set) {
  runtime rt;
  rt.register_scene("s", 0, [](scene& s, runtime&) { s.create_object("r").add_component<touch_reader>(); });
  rt.load_scene_now(0);
  const touch down{3, touch_phase::began, {100, 200}, {0, 0}};
  const touch drag{3, touch_phase::moved, {110, 190}, {10, -10}};
  const touch second{4, touch_phase::stationary, {500, 600}, {0, 0}};
  rt.input().set_touches({down});
  rt.step(0.02f);
  rt.input().set_touches({drag, second});
  rt.step(0.02f);
  // No touches are set before this step, so the component must see an empty list and not the
  // previous one.
  rt.step(0.02f);
  const auto& seen = rt.find_object("r")->get_component<touch_reader>()->seen;
  ASSERT_EQ(seen.size(), 3u);
  ASSERT_EQ(seen[0].size(), 1u);
  EXPECT_EQ(seen[0][0].phase, touch_phase::began);
  ASSERT_EQ(seen[1].size(), 2u);
  EXPECT_EQ(seen[1][0].finger_id, 3);
  EXPECT_TRUE(seen[1][0].delta_position == vector2(10, -10));
  EXPECT_TRUE(seen[1][1].position == vector2(500, 600));
  EXPECT_TRUE(seen[2].empty());
  EXPECT_EQ(rt.input().touch_count(), 0);
  EXPECT_THROW(rt.input().get_touch(0), std::out_of_range);
}

TEST(simulated_location_service, start_up_time_failure_and_stop) {
  runtime rt;
  auto& loc = rt.location_as<simulated_location>();
  // The typed getter and the general one give the same object, so settings made through one show
  // in the other.
  EXPECT_EQ(&rt.location(), &loc);
  // Asking for a type the service does not have throws.
  EXPECT_THROW(rt.http_as<null_audio_output>(), std::logic_error);
  EXPECT_EQ(loc.status(), location_status::stopped);
  EXPECT_TRUE(loc.is_enabled_by_user());
  loc.set_enabled_by_user(false);
  EXPECT_FALSE(rt.location().is_enabled_by_user());

  // 48.1374°N 11.5755°E kept as 32-bit floats; the time stamp as a double.
  loc.set_fix({48.1374f, 11.5755f, 519.0f, 4.5f, 1709644029.25});
  // Compared exactly with a float literal, so a detour that lost precision would fail.
  EXPECT_EQ(rt.location().last_data().latitude, 48.1374f);
  EXPECT_EQ(rt.location().last_data().timestamp, 1709644029.25);
  loc.set_position(52.52f, 13.405f);
  EXPECT_EQ(rt.location().last_data().longitude, 13.405f);
  // Setting the position changes latitude and longitude and keeps the altitude of the earlier fix.
  EXPECT_EQ(rt.location().last_data().altitude, 519.0f);

  loc.set_startup_seconds(1.0);
  rt.step(0.25f);
  rt.location().start();
  EXPECT_EQ(rt.location().status(), location_status::initializing);
  // Three quarters of the second have passed since the start, so it is still starting up; the next
  // step completes it.
  rt.run_frames(3, 0.25f);
  EXPECT_EQ(rt.location().status(), location_status::initializing);
  rt.step(0.25f);
  EXPECT_EQ(rt.location().status(), location_status::running);
  rt.location().stop();
  EXPECT_EQ(rt.location().status(), location_status::stopped);

  loc.set_fails(true);
  // With no start-up time the outcome is there as soon as start returns, without a step.
  loc.set_startup_seconds(0.0);
  rt.location().start();
  EXPECT_EQ(rt.location().status(), location_status::failed);
  // Counts the failed start as well as the successful one.
  EXPECT_EQ(loc.start_calls(), 2);
  EXPECT_EQ(loc.stop_calls(), 1);
}

TEST(scripted_http, replies_land_in_files_and_outlive_the_scene) {
  vantorel::test::scratch_dir dir("http");
  runtime rt;
  rt.register_scene("a", 0, [](scene&, runtime&) {});
  rt.register_scene("b", 1, [](scene&, runtime&) {});
  rt.load_scene_now(0);
  auto& http = rt.http_as<scripted_http_client>();
  const auto ok = rt.http().get("https://api.example.invalid/api/0.6/map?bbox=1,2,3,4", dir / "map.osm");
  const auto refused = rt.http().get("https://api.example.invalid/refused", dir / "refused.osm");
  const auto broken = rt.http().get("https://api.example.invalid/broken", dir / "broken.osm");
  // Nothing answers yet: with no rule set, requests stay pending until a test completes them.
  EXPECT_EQ(http.pending().size(), 3u);
  rt.load_scene(1);
  rt.step(0.02f);  // the scene that asked is gone; the transfers go on
  EXPECT_FALSE(ok->is_done());
  // Tried on the waiting requests in the next step. The request for broken gets no reply here and
  // is completed by hand further down.
  http.set_rule([](const std::string& url) -> std::optional<http_reply> {
    if (url.find("bbox") != std::string::npos) return http_reply{200, "<osm version=\"0.6\"/>", ""};
    if (url.ends_with("refused")) return http_reply{509, "Bandwidth limit exceeded", ""};
    return std::nullopt;
  });
  rt.step(0.02f);
  EXPECT_TRUE(ok->succeeded());
  EXPECT_EQ(ok->response_code(), 200);
  EXPECT_EQ(ok->progress(), 1.0f);
  EXPECT_EQ(vantorel::test::read_text(dir / "map.osm"), "<osm version=\"0.6\"/>");
  EXPECT_TRUE(refused->is_done());
  EXPECT_FALSE(refused->succeeded());
  EXPECT_EQ(refused->response_code(), 509);
  // The reply carried no error text, so the client has to supply one for the 509 status.
  EXPECT_FALSE(refused->error().empty());
  // The body of a refused reply is not written to the target file.
  EXPECT_FALSE(std::filesystem::exists(dir / "refused.osm"));
  EXPECT_FALSE(broken->is_done());
  // Stands for a transfer that got no response at all: the status is 0 and the error text says
  // why.
  http.complete(broken, {0, "", "Could not resolve host"});
  EXPECT_TRUE(broken->is_done());
  EXPECT_EQ(broken->error(), "Could not resolve host");
  EXPECT_FALSE(std::filesystem::exists(dir / "broken.osm"));
  EXPECT_TRUE(http.pending().empty());
  // Finished requests leave the pending list but stay in this one.
  EXPECT_EQ(http.requests().size(), 3u);
  // A file that cannot be written fails the transfer.
  const auto nowhere = rt.http().get("https://api.example.invalid/x", dir / "no" / "such" / "dir.osm");
  // The status is 200, yet the transfer must fail, because the target's folders do not exist.
  http.complete(nowhere, {200, "body", ""});
  EXPECT_TRUE(nowhere->is_done());
  EXPECT_FALSE(nowhere->succeeded());
}

// Binds its press to a method.
struct counter_panel : component {
  int presses = 0;
  void on_press() { ++presses; }
};

TEST(ui_and_sound, buttons_call_their_bindings_in_order_and_sources_play_their_clips) {
  runtime rt;
  rt.register_scene("s", 0, [](scene& s, runtime&) {
    scene_object& panel = s.create_object("panel");
    auto& group = panel.add_component<canvas_group>();
    group.alpha = 0.5f;
    auto& fill = s.create_object("bar", &panel).add_component<image>();
    fill.fill_amount = 0.25f;
    auto& entry = s.create_object("name", &panel).add_component<text_entry>();
    entry.placeholder = "Empire name";
    entry.character_limit = 20;
    s.create_object("level", &panel).add_component<text_label>().text = "1";
    // Added before the button is bound, since the binding below looks this component up.
    panel.add_component<counter_panel>();
    auto& sound = panel.add_component<audio_source>();
    sound.clip = {"coins", "sounds/coins.wav"};
    auto& b = s.create_object("ok", &panel).add_component<button>();
    // Bound as a component and a method, which lets a copied panel direct the press to its own
    // component, as checked at the end of this test.
    b.bind(panel.get_component<counter_panel>(), &counter_panel::on_press);
    b.bind([&sound] { sound.play(); });
  });
  rt.load_scene_now(0);
  auto& b = *rt.find_object("ok")->get_component<button>();
  EXPECT_EQ(b.binding_count(), 2u);
  b.press();
  b.press();
  EXPECT_EQ(rt.find_object("panel")->get_component<counter_panel>()->presses, 2);
  EXPECT_EQ(rt.find_object("panel")->get_component<audio_source>()->play_count(), 2);
  // Two presses play the clip twice, and the output lists it by its name, not its path.
  EXPECT_EQ(rt.audio_as<null_audio_output>().played(), (std::vector<std::string>{"coins", "coins"}));
  EXPECT_EQ(rt.find_object("level")->get_component<text_label>()->text, "1");
  EXPECT_EQ(rt.find_object("bar")->get_component<image>()->fill_amount, 0.25f);
  // A copied panel keeps its values and children, and its button calls the copy's own script.
  scene_object& copy = rt.current().copy(*rt.find_object("panel"), {}, quaternion::identity());
  EXPECT_EQ(copy.get_component<canvas_group>()->alpha, 0.5f);
  ASSERT_EQ(copy.children().size(), 4u);
  // Children keep the order in which they were created: bar, name, level, ok. The button is
  // therefore at index 3.
  copy.children()[3]->get_component<button>()->press();
  EXPECT_EQ(copy.get_component<counter_panel>()->presses, 3);  // copied at 2
  // The original's count stays at 2, so the copied button did not call the old panel's script.
  EXPECT_EQ(rt.find_object("panel")->get_component<counter_panel>()->presses, 2);
}

TEST(runtime_settings, data_directory_and_screen) {
  runtime rt;
  EXPECT_TRUE(rt.data_dir().empty());
  rt.set_data_dir("saves");
  EXPECT_EQ(rt.data_dir(), std::filesystem::path("saves"));
  rt.set_screen({1080, 2340});
  EXPECT_EQ(rt.screen().width, 1080);
  EXPECT_EQ(rt.screen().height, 2340);
  // A runtime has no renderer unless it is given one, so these tests run without drawing.
  EXPECT_EQ(rt.renderer(), nullptr);
}

}  // namespace
