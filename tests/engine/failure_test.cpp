/*
 * Checks that an exception from a script hook, a button binding or a guarded call ends up as a
 * line in the runtime's log and does not stop the frame. Scripts that throw on demand are put into
 * a scene, frames are run, and both the journal and the log are compared with what is expected.
 * The later tests cover how a failure repeated in successive frames is condensed, and which lines
 * must stay out of that condensing.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/runtime.hpp"
#include "engine/ui.hpp"
#include "tests/engine/journal.hpp"

namespace {

using namespace vantorel::engine;
using vantorel::test::journal;
using vantorel::test::only;

// Throws from the hooks named in `failing`, after noting how far it got.
struct brittle : component {
  journal* out = nullptr;
  std::string failing;
  int calls = 0;
  void hook(const std::string& name) {
    if (!out) return;  // the early call of an object made by a test comes before the test sets it up
    out->push_back(owner().name() + "." + name + " begins");
    // This is a substring search, so an empty `failing` matches no hook and the script runs
    // through without throwing.
    if (failing.find(name) != std::string::npos) {
      ++calls;
      throw std::runtime_error("missing member " + std::to_string(calls));
    }
    out->push_back(owner().name() + "." + name + " ends");
  }
  void awake() override { hook("awake"); }
  void start() override { hook("start"); }
  void update() override { hook("update"); }
  void late_update() override { hook("late"); }
};

struct failures : testing::Test {
  runtime rt;
  journal out;
  // The scene is already live here, so awake runs inside add_component while `out` is still null
  // and does nothing. A failing awake therefore has to be set up in a scene builder, as the test
  // of the single hooks does.
  brittle* make(const std::string& name, const std::string& failing) {
    auto& b = rt.current().create_object(name).add_component<brittle>();
    b.out = &out;
    b.failing = failing;
    return &b;
  }
  void SetUp() override {
    rt.register_scene("s", 0, [](scene&, runtime&) {});
    rt.load_scene_now(0);
  }
};

TEST_F(failures, a_throwing_update_is_logged_skips_the_rest_and_runs_again_next_frame) {
  make("bad", "update");
  make("good", "");
  // Both scripts wrote nothing so far, since their awake came before the journal was set; the
  // clear just makes the starting point plain.
  out.clear();
  rt.run_frames(2, 0.02f);
  EXPECT_EQ(only(out, "update begins"), (journal{"bad.update begins", "good.update begins", "bad.update begins",
                                                  "good.update begins"}));
  // The throw leaves the hook at once, so the line after it is not reached in either frame.
  EXPECT_TRUE(only(out, "bad.update ends").empty());
  EXPECT_EQ(only(out, "good.late ends").size(), 2u);
  EXPECT_EQ(only(out, "bad.late ends").size(), 2u);  // the other hooks of the failing script still run
  EXPECT_TRUE(rt.log().contains("bad.update: missing member 1"));
  EXPECT_TRUE(rt.log().contains("bad.update: missing member 2"));
  EXPECT_EQ(rt.log().lines().size(), 2u);
  EXPECT_EQ(rt.log().lines()[0].kind, log_line::level::error);
}

// The prefix of the log line comes from the runtime, not from the script: the script calls its
// hook "late", but the line says "late_update".
TEST_F(failures, every_hook_is_guarded_with_its_own_name) {
  struct row {
    const char* failing;
    const char* line;
  };
  const row rows[] = {
      {"awake", "o.awake: missing member 1"},
      {"start", "o.start: missing member 1"},
      {"late", "o.late_update: missing member 1"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.failing);
    runtime fresh;
    journal log;
    // The builder sets the fields before the early calls run, so a throw from awake can be tested
    // here. The captured row and journal are still alive, because the scene is loaded within the
    // same turn of the loop.
    fresh.register_scene("s", 0, [&](scene& s, runtime&) {
      auto& b = s.create_object("o").add_component<brittle>();
      b.out = &log;
      b.failing = r.failing;
    });
    fresh.load_scene_now(0);
    EXPECT_NO_THROW(fresh.run_frames(2, 0.02f));
    EXPECT_TRUE(fresh.log().contains(r.line)) << testing::PrintToString(fresh.log().texts());
    // Updates go on whatever the early and start calls did.
    EXPECT_EQ(only(log, "o.update ends").size(), 2u);
  }
}

TEST_F(failures, a_button_binding_that_throws_does_not_stop_the_next) {
  scene_object& o = rt.current().create_object("menu_button");
  auto& b = o.add_component<button>();
  journal pressed;
  b.bind([&] { pressed.push_back("first"); });
  b.bind([] { throw std::runtime_error("Failed to Load."); });
  b.bind([&] { pressed.push_back("third"); });
  b.press();
  EXPECT_EQ(pressed, (journal{"first", "third"}));
  EXPECT_TRUE(rt.log().contains("menu_button.button: Failed to Load."));
  b.interactable = false;
  // A press on a button that is not interactable runs no binding, so it adds neither a journal
  // entry nor a log line. Of the three presses, two count: 2 * 2 entries and 2 failures.
  b.press();
  EXPECT_EQ(pressed.size(), 2u);
  b.interactable = true;
  b.press();
  EXPECT_EQ(pressed.size(), 4u);
  EXPECT_EQ(rt.log().count("menu_button.button: Failed to Load."), 2u);
}

// A call that succeeds writes nothing. A thrown value that is not a standard exception has no text
// to show, so it is logged as "unknown failure".
TEST_F(failures, guarded_reports_whether_the_call_threw) {
  EXPECT_TRUE(rt.guarded("a", "b", [] {}));
  EXPECT_FALSE(rt.guarded("a", "b", [] { throw std::out_of_range("key"); }));
  EXPECT_FALSE(rt.guarded("a", "c", [] { throw 42; }));
  EXPECT_EQ(rt.log().texts(), (std::vector<std::string>{"a.b: key", "a.c: unknown failure"}));
}

// Fails in the frames listed, always with the same text.
struct every_so_often : component {
  std::vector<std::uint64_t> frames;
  void update() override {
    const std::uint64_t now = rt().time().frame;
    for (const auto f : frames)
      if (f == now) throw std::runtime_error("no save file");
  }
};

// The first failure is written at once and those in the frames directly after it are counted. A
// frame without the failure ends the run and writes the count; a later failure then starts anew. A
// long run also reports on the way: twelve failures are one line, a report at 10 repeats and a
// closing one at 11, which is the total and not the number since the last report. A run still
// going has no closing line yet.
TEST_F(failures, a_failure_repeated_frame_after_frame_is_written_once_then_counted) {
  const std::string text = "clock.update: no save file";
  struct row {
    const char* name;
    std::vector<std::uint64_t> failing;
    int frames;
    std::vector<std::string> lines;
  };
  const row rows[] = {
      {"once", {1}, 5, {text}},
      {"in frames apart", {1, 3, 5}, 6, {text, text, text}},
      {"three frames in a row", {1, 2, 3}, 5, {text, text + " (repeated 2 more times)"}},
      {"still failing", {1, 2, 3, 4}, 4, {text}},
      {"twelve in a row",
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
       14,
       {text, text + " (repeated 10 more times)", text + " (repeated 11 more times)"}},
      {"a run, a pause, a run", {1, 2, 4, 5}, 7,
       {text, text + " (repeated 1 more time)", text, text + " (repeated 1 more time)"}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    runtime fresh;
    fresh.register_scene("s", 0, [&](scene& s, runtime&) {
      s.create_object("clock").add_component<every_so_often>().frames = r.failing;
    });
    fresh.load_scene_now(0);
    fresh.run_frames(r.frames, 0.02f);
    EXPECT_EQ(fresh.log().texts(), r.lines);
  }
}

// Only failures repeated across frames are condensed. Lines written straight to the log, and equal
// failures inside a single frame, each keep their own line.
TEST_F(failures, plain_lines_and_two_failures_in_one_frame_are_all_written) {
  // The game's own fixed lines are never counted away.
  for (int i = 0; i < 3; ++i) {
    rt.log().log("Failed to Load.");
    rt.step(0.02f);
  }
  EXPECT_EQ(rt.log().count("Failed to Load."), 3u);
  // The same failure twice within one frame (two presses) is two lines.
  rt.guarded("x", "button", [] { throw std::runtime_error("boom"); });
  rt.guarded("x", "button", [] { throw std::runtime_error("boom"); });
  EXPECT_EQ(rt.log().count("x.button: boom"), 2u);
}

}  // namespace
