/*
 * Checks when a scene change takes effect and what survives it. Requests made by index, by name or
 * asynchronously wait until the next step, which first swaps the scene and then runs a full frame
 * in the new one. Recorder components write their calls to a shared journal, so the tests can
 * compare the exact order and show that nothing of the old scene ran in the loading frame. The
 * rest covers repeated, refused and nested requests, and a runtime with no scene.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "engine/runtime.hpp"
#include "tests/engine/journal.hpp"

namespace {

using namespace vantorel::engine;
using vantorel::test::journal;
using vantorel::test::only;
using vantorel::test::recorder;

// Class-wide values live for the whole run.
struct counter : recorder {
  // Shared by all instances and not reset by a scene load, unlike own below; SetUp sets it back to
  // zero for each test.
  static inline int loads_seen = 0;
  int own = 0;
  void start() override {
    recorder::start();
    ++loads_seen;
    ++own;
  }
};

// Notes its end, and keeps a routine and a timer running.
struct lingering : recorder {
  // Set by the scene builder after construction, hence the null check in the destructor.
  bool* gone = nullptr;
  ~lingering() override {
    if (gone) *gone = true;
  }
  void start() override {
    recorder::start();
    // The interval is shorter than the 0.02 second steps, so a timer that outlived its scene would
    // show up in the journal.
    invoke_repeating([this] { note("timer"); }, 0.0f, 0.01f);
    start_routine(loop());
  }
  routine loop() {
    for (;;) {
      co_await next_frame{};
      note("routine");
    }
  }
};

// Asks for a scene load from a script call.
struct mover : recorder {
  // Empty until a test sets it; then it is called in every update, after the update has been
  // noted.
  std::function<void(runtime&)> go;
  void update() override {
    recorder::update();
    if (go) go(rt());
  }
};

struct scene_loads : testing::Test {
  runtime rt;
  journal out;
  bool gone = false;

  void SetUp() override {
    counter::loads_seen = 0;
    rt.register_scene("menu", 0, [this](scene& s, runtime&) {
      auto& l = s.create_object("old").add_component<lingering>();
      l.out = &out;
      l.gone = &gone;
    });
    rt.register_scene("game_world", 2, [this](scene& s, runtime&) {
      s.create_object("first").add_component<counter>().out = &out;
      s.create_object("second").add_component<recorder>().out = &out;
    });
    rt.load_scene_now(0);
    // Lets the menu's component start its routine and timer, so the tests begin with both running;
    // the entries made so far are then dropped.
    rt.step(0.02f);
    out.clear();
  }
};

TEST_F(scene_loads, every_way_of_loading_takes_effect_at_the_start_of_the_next_frame) {
  struct row {
    const char* how;
    // Gives back the load's handle for the asynchronous forms and null for the plain ones.
    std::function<std::shared_ptr<scene_load>(runtime&)> load;
  };
  const row rows[] = {
      {"by index", [](runtime& r) { r.load_scene(2); return nullptr; }},
      {"by name", [](runtime& r) { r.load_scene(std::string("game_world")); return nullptr; }},
      {"async by index", [](runtime& r) { return r.load_scene_async(2); }},
      {"async by name", [](runtime& r) { return r.load_scene_async("game_world"); }},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.how);
    rt.load_scene_now(0);
    rt.step(0.02f);
    out.clear();
    // Must come after the reload above, because destroying the previous menu sets this flag.
    gone = false;
    const auto op = r.load(rt);
    // The request alone changes nothing: the old scene is still current and its component alive
    // until the next step.
    EXPECT_EQ(rt.current().name(), "menu");
    EXPECT_FALSE(gone);
    if (op) {
      EXPECT_FALSE(op->is_done());
    }
    rt.step(0.02f);
    EXPECT_TRUE(gone);
    EXPECT_EQ(rt.current().name(), "game_world");
    EXPECT_EQ(rt.current().build_index(), 2);
    if (op) {
      EXPECT_TRUE(op->is_done());
      EXPECT_EQ(op->progress(), 1.0f);
    }
    // The old scene's routine and timer did not run in the loading frame; the new scene ran fully.
    EXPECT_EQ(out, (journal{"first.awake", "second.awake", "first.start", "second.start", "first.update",
                            "second.update", "first.late_update", "second.late_update"}));
    EXPECT_EQ(rt.find_object("old"), nullptr);
    EXPECT_NE(rt.find_object("first"), nullptr);
  }
}

TEST_F(scene_loads, the_rest_of_the_frame_runs_in_the_old_scene) {
  auto& m = rt.current().create_object("m").add_component<mover>();
  m.out = &out;
  m.go = [](runtime& r) { r.load_scene("game_world"); };
  rt.step(0.02f);
  EXPECT_EQ(rt.current().name(), "menu");
  // The routine entry shows that the old scene's own work went on in this frame, and the late
  // update comes after the update that asked for the load.
  EXPECT_EQ(only(out, "old.routine").size(), 1u);
  EXPECT_EQ(only(out, "m.late_update").size(), 1u);
  rt.step(0.02f);
  EXPECT_EQ(rt.current().name(), "game_world");
}

// Counts the touches of the frames it sees.
struct touch_counter : component {
  // Starts at -1 so that an update that saw no touches, which stores 0, differs from no update at
  // all.
  static inline int seen = -1;
  void update() override { seen = rt().input().touch_count(); }
};

TEST_F(scene_loads, the_frames_touches_reach_the_scene_loaded_in_that_frame) {
  rt.register_scene("touchy", 3, [](scene& s, runtime&) { s.create_object("t").add_component<touch_counter>(); });
  rt.load_scene(3);
  // Set before the step that also swaps the scene, so the swap must not drop them.
  rt.input().set_touches({touch{0, touch_phase::began, {10, 10}, {}}, touch{1, touch_phase::began, {20, 20}, {}}});
  rt.step(0.02f);
  EXPECT_EQ(touch_counter::seen, 2);
  rt.step(0.02f);
  // The touches belonged to the loading frame and are gone in the next.
  EXPECT_EQ(touch_counter::seen, 0);
}

TEST_F(scene_loads, class_wide_values_survive_and_fields_start_afresh) {
  rt.load_scene(2);
  rt.step(0.02f);
  EXPECT_EQ(counter::loads_seen, 1);
  rt.load_scene(0);
  rt.step(0.02f);
  // The menu has no counter, so going back to it leaves the shared count alone.
  EXPECT_EQ(counter::loads_seen, 1);
  rt.load_scene(2);
  rt.step(0.02f);
  EXPECT_EQ(counter::loads_seen, 2);
  // The shared count has reached 2, but this is a new component that has started once.
  EXPECT_EQ(rt.find_object("first")->get_component<counter>()->own, 1);
}

TEST_F(scene_loads, the_last_request_of_a_frame_wins) {
  rt.register_scene("start_up", 1, [this](scene& s, runtime&) { s.create_object("up").add_component<recorder>().out = &out; });
  rt.load_scene(2);
  rt.load_scene(1);
  rt.step(0.02f);
  EXPECT_EQ(rt.current().name(), "start_up");
  // The scene asked for first is not even built.
  EXPECT_TRUE(only(out, "first.awake").empty());
}

TEST_F(scene_loads, a_scene_may_move_on_from_its_own_early_call) {
  struct skip : component {
    // Called while the scene is being loaded, so the request has to wait for the following frame.
    void awake() override { rt().load_scene(2); }
  };
  rt.register_scene("account", 1, [](scene& s, runtime&) { s.create_object("form").add_component<skip>(); });
  rt.load_scene("account");
  rt.step(0.02f);
  EXPECT_EQ(rt.current().name(), "account");
  rt.step(0.02f);
  EXPECT_EQ(rt.current().name(), "game_world");
}

TEST_F(scene_loads, unknown_and_doubled_scenes_are_refused) {
  EXPECT_THROW(rt.load_scene(7), std::out_of_range);
  EXPECT_THROW(rt.load_scene(std::string("nowhere")), std::out_of_range);
  EXPECT_THROW(rt.load_scene_async("nowhere"), std::out_of_range);
  EXPECT_THROW(rt.register_scene("menu", 5, [](scene&, runtime&) {}), std::invalid_argument);
  EXPECT_THROW(rt.register_scene("new", 0, [](scene&, runtime&) {}), std::invalid_argument);
  // The refused registrations must leave the two scenes from SetUp as they were.
  EXPECT_EQ(rt.scene_count(), 2);
  // A refused load must not leave a request behind for this frame to carry out.
  rt.step(0.02f);
  EXPECT_EQ(rt.current().name(), "menu");
}

TEST_F(scene_loads, loading_at_once_is_refused_inside_a_frame) {
  auto& m = rt.current().create_object("m").add_component<mover>();
  m.go = [](runtime& r) { r.load_scene_now(2); };
  // The exception is caught within the frame: the step returns normally, the scene stays and the
  // error is logged under the object's name and call.
  rt.step(0.02f);
  EXPECT_EQ(rt.current().name(), "menu");
  EXPECT_TRUE(rt.log().mentions("m.update: "));
}

TEST(scene_runtime, no_scene_loaded) {
  runtime rt;
  EXPECT_EQ(rt.active_scene(), nullptr);
  EXPECT_THROW(rt.current(), std::logic_error);
  EXPECT_EQ(rt.find_object("x"), nullptr);
  // Frames and time are counted without a scene too: two steps of 0.5 make 1 second.
  rt.run_frames(2, 0.5f);
  EXPECT_EQ(rt.time().frame, 2u);
  EXPECT_DOUBLE_EQ(rt.time().time, 1.0);
  EXPECT_FLOAT_EQ(rt.delta_time(), 0.5f);
}

}  // namespace
