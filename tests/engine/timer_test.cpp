/*
 * Checks when repeating timers run, using the frame numbers a small component records on each
 * tick. A scene builder places the component and fills in its delay and interval; the start call,
 * made in the first frame, sets up the timer from them, so later changes to those two fields would
 * not reach it. The cases step the runtime by fixed amounts, then compare the recorded frames or
 * the scene's timer count.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/runtime.hpp"

namespace {

using namespace vantorel::engine;

// Sets up a repeating timer on a method in its start call and notes the frames it ran in.
struct ticker : component {
  float first_delay = 0.0f;
  float interval = 1.0f;
  bool fail = false;
  std::vector<std::uint64_t> ticks;
  void start() override { invoke_repeating(&ticker::tick, first_delay, interval); }
  void tick() {
    // Noted before the throw, so a failing tick still counts as one that ran.
    ticks.push_back(rt().time().frame);
    if (fail) throw std::runtime_error("no save file");
  }
};

struct timers : testing::Test {
  runtime rt;
  ticker* make(float first_delay, float interval) {
    rt.register_scene("s", 0, [=](scene& s, runtime&) {
      auto& t = s.create_object("clock").add_component<ticker>();
      t.first_delay = first_delay;
      t.interval = interval;
    });
    rt.register_scene("other", 1, [](scene&, runtime&) {});
    rt.load_scene_now(0);
    return rt.find_object("clock")->get_component<ticker>();
  }
};

TEST(timer_schedule, first_delay_then_every_interval_of_frame_time) {
  struct row {
    float dt, first_delay, interval;
    std::vector<std::uint64_t> want;  // frames with a tick, of the first twelve
  };
  // The times are binary fractions, so their sums are exact in float and rounding cannot push a
  // tick into the next frame. Third row: set up at 0.25 s, due at 2.25 s, which is frame 9, then
  // at 2.75 s, frame 11.
  const row rows[] = {
      {0.5f, 1.0f, 2.0f, {3, 7, 11}},        // set up at 0.5 s: 1.5, 3.5, 5.5
      {0.5f, 0.0f, 1.0f, {1, 3, 5, 7, 9, 11}},  // no delay: in the frame it was set up
      {0.25f, 2.0f, 0.5f, {9, 11}},
      {1.0f, 3.0f, 1.0f, {4, 5, 6, 7, 8, 9, 10, 11, 12}},
      {0.125f, 0.375f, 0.25f, {4, 6, 8, 10, 12}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << "dt " << r.dt << ", delay " << r.first_delay << ", every " << r.interval);
    runtime rt;
    rt.register_scene("s", 0, [&](scene& s, runtime&) {
      auto& t = s.create_object("clock").add_component<ticker>();
      t.first_delay = r.first_delay;
      t.interval = r.interval;
    });
    rt.load_scene_now(0);
    rt.run_frames(12, r.dt);
    EXPECT_EQ(rt.find_object("clock")->get_component<ticker>()->ticks, r.want);
  }
}

TEST_F(timers, cancel_invoke_ends_only_this_components_timers) {
  ticker* t = make(0.0f, 1.0f);
  // Added before the first frame with the default zero delay and one-second interval, so both tick
  // alike until one is cancelled.
  auto& other = rt.current().create_object("other").add_component<ticker>();
  rt.run_frames(2, 1.0f);
  EXPECT_EQ(rt.current().timer_count(), 2u);
  t->cancel_invoke();
  rt.run_frames(2, 1.0f);
  EXPECT_EQ(t->ticks, (std::vector<std::uint64_t>{1, 2}));
  EXPECT_EQ(other.ticks, (std::vector<std::uint64_t>{1, 2, 3, 4}));
  EXPECT_EQ(rt.current().timer_count(), 1u);
}

TEST_F(timers, hiding_the_object_leaves_its_timers_running) {
  ticker* t = make(0.0f, 1.0f);
  rt.step(1.0f);
  t->owner().set_active(false);
  rt.run_frames(2, 1.0f);
  EXPECT_EQ(t->ticks, (std::vector<std::uint64_t>{1, 2, 3}));
}

TEST_F(timers, timers_end_with_the_scene) {
  ticker* t = make(0.0f, 1.0f);
  rt.step(1.0f);
  EXPECT_EQ(t->ticks.size(), 1u);
  rt.load_scene("other");
  rt.run_frames(3, 1.0f);
  // Asked of the new scene, not through t, whose component belonged to the old one.
  EXPECT_EQ(rt.current().timer_count(), 0u);
  EXPECT_EQ(rt.current().name(), "other");
}

TEST_F(timers, a_tick_that_throws_is_logged_and_the_timer_goes_on) {
  ticker* t = make(0.0f, 1.0f);
  t->fail = true;
  rt.run_frames(3, 1.0f);
  EXPECT_EQ(t->ticks, (std::vector<std::uint64_t>{1, 2, 3}));
  // The same failure every frame is written once and counted after that.
  EXPECT_EQ(rt.log().count("clock.timer: no save file"), 1u);
  // Three failures: one written line and two repeats.
  EXPECT_EQ(rt.log().repeats("clock.timer: no save file"), 2u);
}

TEST_F(timers, a_timer_set_up_by_a_tick_first_runs_in_a_later_frame) {
  ticker* t = make(0.0f, 1.0f);
  std::vector<std::uint64_t> inner;
  rt.step(1.0f);
  t->invoke_repeating(
      [&] {
        inner.push_back(rt.time().frame);
        // Only the first run adds the nested timer. Even without a delay it waits for frame 3,
        // recorded as 103; the added 100 tells its ticks from the outer ones, and the ten-second
        // intervals keep both from ticking twice.
        if (inner.size() == 1)
          t->invoke_repeating([&] { inner.push_back(100 + rt.time().frame); }, 0.0f, 10.0f);
      },
      0.0f, 10.0f);
  rt.run_frames(2, 1.0f);
  EXPECT_EQ(inner, (std::vector<std::uint64_t>{2, 103}));
}

}  // namespace
