/*
 * Checks when routines start, resume and end, by having them write steps with the frame number
 * into a journal. A started routine runs at once to its first wait, and the runtime then resumes
 * it as frames are stepped. The tests cover waits for a frame, a time, a predicate and a transfer,
 * and the ways a routine ends: by finishing, throwing, being stopped, its object being hidden or
 * its scene being replaced. Frame numbers in the expected journals depend on how often the runtime
 * was stepped before the start.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "engine/runtime.hpp"
#include "engine/scripted_http_client.hpp"
#include "tests/engine/journal.hpp"
#include "tests/support/paths.hpp"

namespace {

using namespace vantorel::engine;
using vantorel::test::journal;

// Writes "<step> @<frame>" lines; each routine below is one kind of wait.
struct stepper : component {
  // Must be set before a routine of this component runs, since note writes through it unchecked.
  journal* out = nullptr;
  double seconds = 0.0;
  bool flag = false;
  std::shared_ptr<http_request> request;

  void note(const std::string& what) const {
    out->push_back(what + " @" + std::to_string(rt().time().frame));
  }
  // Writes one "begin" and then one "frame" after each of its n waits, so the journal shows the
  // frames in which it was resumed.
  routine frames(int n) {
    note("begin");
    for (int i = 0; i < n; ++i) {
      co_await next_frame{};
      note("frame");
    }
  }
  routine seconds_wait() {
    note("begin");
    co_await wait_seconds{seconds};
    note("end");
  }
  routine until_flag() {
    note("begin");
    // The predicate reads the member through this, so a test can release the wait by setting flag
    // from outside.
    co_await wait_until{[this] { return flag; }};
    note("end");
  }
  routine for_request() {
    note("begin");
    co_await wait_request{request};
    // Reads the member again after the wait, so the request must not be replaced while the routine
    // is waiting.
    note(request->succeeded() ? "got" : "failed");
  }
  routine failing() {
    note("begin");
    co_await next_frame{};
    throw std::runtime_error("no such node");
  }
  routine failing_at_once() {
    throw std::runtime_error("missing file");
    // Never reached, but it makes this function a coroutine. Without it the exception would leave
    // the plain call, before start_routine could handle it.
    co_return;
  }
};

// Starts `frames(1)` in its first update.
struct starter : stepper {
  void update() override {
    // The test on the frame number keeps later updates from starting the routine again.
    if (rt().time().frame == 2) start_routine(frames(1));
  }
};

// Sets `destroyed` when the routine frame holding it goes away.
struct watch {
  bool* destroyed;
  ~watch() { *destroyed = true; }
};
struct holder : component {
  bool* destroyed = nullptr;
  int* steps = nullptr;
  routine hold() {
    // Lives in the suspended routine's frame. The loop below never ends, so the flag is set when
    // the engine destroys that frame.
    watch w{destroyed};
    for (;;) {
      ++*steps;
      co_await next_frame{};
    }
  }
};

struct routines : testing::Test {
  runtime rt;
  journal out;
  stepper* st = nullptr;

  void SetUp() override {
    // Runs whenever scene 0 is built and points st at the new component; st is no longer valid
    // once that scene has been replaced.
    rt.register_scene("s", 0, [this](scene& s, runtime&) {
      st = &s.create_object("r").add_component<stepper>();
      st->out = &out;
    });
    rt.register_scene("other", 1, [](scene& s, runtime&) { s.create_object("else"); });
    // Builds the scene before returning, so st can be used straight away, still in frame 0.
    rt.load_scene_now(0);
  }
};

TEST_F(routines, a_routine_runs_at_once_to_its_first_wait_then_once_per_frame) {
  rt.step(0.02f);
  // One frame has already run, so the first entry is written at frame 1, inside this call.
  st->start_routine(st->frames(2));
  EXPECT_EQ(out, (journal{"begin @1"}));
  EXPECT_EQ(rt.current().routine_count(), 1u);
  // The two waits end in frames 2 and 3; the third frame shows that a finished routine writes
  // nothing more.
  rt.run_frames(3, 0.02f);
  EXPECT_EQ(out, (journal{"begin @1", "frame @2", "frame @3"}));
  EXPECT_EQ(rt.current().routine_count(), 0u);
}

TEST_F(routines, a_routine_started_in_an_update_resumes_next_frame) {
  journal log;
  rt.current().create_object("u").add_component<starter>().out = &log;
  rt.run_frames(4, 0.02f);
  // The start comes from the update of frame 2, and the first wait must not end in that same
  // frame.
  EXPECT_EQ(log, (journal{"begin @2", "frame @3"}));
}

TEST(routine_waits, wait_seconds_counts_frame_time) {
  struct row {
    float dt;
    double seconds;
    journal want;
  };
  // The wait ends in the first frame whose added time reaches the target. With steps of 0.3, three
  // frames give 0.9 and the fourth gives 1.2, so a wait begun at frame 1 ends at frame 5.
  const row rows[] = {
      {0.5f, 1.0, {"begin @1", "end @3"}},
      {0.25f, 1.0, {"begin @1", "end @5"}},
      {0.3f, 1.0, {"begin @1", "end @5"}},
      {1.0f, 0.0, {"begin @1", "end @2"}},  // no time still waits a frame
      {2.0f, 1.0, {"begin @1", "end @2"}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << "dt " << r.dt << ", wait " << r.seconds);
    // A new runtime for each row makes the frame numbers start over.
    runtime fresh;
    journal log;
    fresh.register_scene("s", 0, [&](scene& s, runtime&) {
      auto& c = s.create_object("r").add_component<stepper>();
      c.out = &log;
      c.seconds = r.seconds;
    });
    fresh.load_scene_now(0);
    fresh.step(r.dt);
    auto& c = *fresh.find_object("r")->get_component<stepper>();
    c.start_routine(c.seconds_wait());
    fresh.run_frames(6, r.dt);
    EXPECT_EQ(log, r.want);
  }
}

TEST_F(routines, wait_until_resumes_in_the_first_routine_phase_the_predicate_holds) {
  rt.step(0.02f);
  st->start_routine(st->until_flag());
  // Frames 2 and 3 pass with the flag unset, so the routine must stay silent.
  rt.run_frames(2, 0.02f);
  EXPECT_EQ(out, (journal{"begin @1"}));
  st->flag = true;
  rt.step(0.02f);
  EXPECT_EQ(out, (journal{"begin @1", "end @4"}));
  // A predicate that already holds costs no frame.
  out.clear();
  st->start_routine(st->until_flag());
  EXPECT_EQ(out, (journal{"begin @4", "end @4"}));
}

TEST_F(routines, wait_request_resumes_once_the_transfer_is_done) {
  vantorel::test::scratch_dir dir("routine-http");
  // Gives the scripted client itself, so the test can decide when a transfer finishes.
  auto& http = rt.http_as<scripted_http_client>();
  st->request = http.get("https://example.invalid/a", dir / "a.osm");
  rt.step(0.02f);
  st->start_routine(st->for_request());
  rt.run_frames(2, 0.02f);
  EXPECT_EQ(out, (journal{"begin @1"}));
  // Finishes the transfer between two frames; the routine notices it in the next one, frame 4.
  http.complete(st->request, {200, "<osm/>", ""});
  rt.step(0.02f);
  EXPECT_EQ(out, (journal{"begin @1", "got @4"}));
  EXPECT_EQ(vantorel::test::read_text(dir / "a.osm"), "<osm/>");

  // Finished by the client's rule at the start of a frame: resumed in that frame.
  out.clear();
  // Answers addresses ending in /b and leaves others pending by returning no reply.
  http.set_rule([](const std::string& url) -> std::optional<http_reply> {
    if (url.ends_with("/b")) return http_reply{404, "", ""};
    return std::nullopt;
  });
  st->request = http.get("https://example.invalid/b", dir / "b.osm");
  st->start_routine(st->for_request());
  rt.step(0.02f);
  EXPECT_EQ(out, (journal{"begin @4", "failed @5"}));
  EXPECT_EQ(st->request->response_code(), 404);

  // Already done: no frame.
  out.clear();
  st->start_routine(st->for_request());
  EXPECT_EQ(out, (journal{"begin @5", "failed @5"}));

  // No request at all would wait for ever: the routine ends, logged.
  out.clear();
  st->request = nullptr;
  st->start_routine(st->for_request());
  EXPECT_EQ(out, (journal{"begin @5"}));
  // The log line opens with the object's name, r, followed by the word routine.
  EXPECT_TRUE(rt.log().contains("r.routine: wait_request: no request to wait on"));
  EXPECT_EQ(rt.current().routine_count(), 0u);
}

TEST_F(routines, hiding_the_object_ends_its_routines_and_those_below_it) {
  scene& s = rt.current();
  scene_object& parent = s.create_object("parent");
  scene_object& child = s.create_object("child", &parent);
  journal log;
  auto& a = parent.add_component<stepper>();
  auto& b = child.add_component<stepper>();
  a.out = b.out = &log;
  a.start_routine(a.frames(5));
  b.start_routine(b.frames(5));
  st->start_routine(st->frames(5));
  rt.step(0.02f);
  parent.set_active(false);
  rt.step(0.02f);
  // Showing the parent again must not revive the ended routines, so the journal stays at frame 1.
  parent.set_active(true);
  rt.run_frames(2, 0.02f);
  EXPECT_EQ(log, (journal{"begin @0", "begin @0", "frame @1", "frame @1"}));
  // One "begin" and the four frames stepped so far.
  EXPECT_EQ(out.size(), 5u);  // the other object's routine went on
  // A routine cannot start on a hidden object; it says so in the log.
  parent.set_active(false);
  log.clear();
  a.start_routine(a.frames(1));
  // Not even "begin" is written: the body does not run up to its first wait.
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(rt.log().mentions("parent"));
}

TEST_F(routines, a_routine_ends_with_its_scene_and_its_frame_is_freed) {
  bool destroyed = false;
  int steps = 0;
  auto& h = rt.current().create_object("h").add_component<holder>();
  h.destroyed = &destroyed;
  h.steps = &steps;
  h.start_routine(h.hold());
  rt.run_frames(2, 0.02f);
  // One step when started and one in each of the two frames.
  EXPECT_EQ(steps, 3);
  EXPECT_FALSE(destroyed);
  rt.load_scene(1);
  rt.step(0.02f);
  EXPECT_TRUE(destroyed);
  // The old scene goes before its routines are resumed, so the loading frame adds no step.
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(rt.current().routine_count(), 0u);
}

TEST_F(routines, stopping_ends_only_this_components_routines) {
  auto& other = rt.current().create_object("o").add_component<stepper>();
  journal log;
  other.out = &log;
  other.start_routine(other.frames(3));
  st->start_routine(st->frames(3));
  st->start_routine(st->frames(3));
  st->stop_all_routines();
  rt.run_frames(3, 0.02f);
  // Both routines of this component end before a frame has run; the journal below shows the other
  // component's routine finishing its three frames.
  EXPECT_EQ(out, (journal{"begin @0", "begin @0"}));
  EXPECT_EQ(log, (journal{"begin @0", "frame @1", "frame @2", "frame @3"}));
}

TEST_F(routines, a_routine_that_throws_ends_for_good_and_is_logged) {
  st->start_routine(st->failing());
  st->start_routine(st->frames(3));
  // This one throws before its first wait, while start_routine is still running, and the exception
  // must not reach the caller.
  EXPECT_NO_THROW(st->start_routine(st->failing_at_once()));
  EXPECT_TRUE(rt.log().contains("r.routine: missing file"));
  rt.run_frames(4, 0.02f);
  EXPECT_TRUE(rt.log().contains("r.routine: no such node"));
  // Four frames have run, yet the error appears once, because a failed routine is not resumed.
  EXPECT_EQ(rt.log().count("r.routine: no such node"), 1u);
  EXPECT_EQ(rt.log().lines().back().kind, log_line::level::error);
  EXPECT_EQ(out, (journal{"begin @0", "begin @0", "frame @1", "frame @2", "frame @3"}));
  EXPECT_EQ(rt.current().routine_count(), 0u);
}

}  // namespace
