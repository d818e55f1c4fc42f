/*
 * Drives two objects through four half-second frames and compares one shared log with the exact
 * order of callbacks and routine steps across both.
 */
#include <gtest/gtest.h>

#include "engine/runtime.hpp"

namespace {

using namespace vantorel::engine;

struct recorder : component {
  // Set only after add_component has returned, so awake must run later than that: it dereferences
  // the pointer unchecked.
  std::vector<std::string>* out = nullptr;
  void awake() override { out->push_back(owner().name() + ".awake"); }
  void start() override {
    out->push_back(owner().name() + ".start");
    // The routine runs at once up to its first co_await, so routine1 lands before the next
    // object's start.
    start_routine(run());
  }
  void update() override { out->push_back(owner().name() + ".update"); }
  routine run() {
    out->push_back(owner().name() + ".routine1");
    co_await next_frame{};
    out->push_back(owner().name() + ".routine2");
    // Reached in the second frame, at 1.0 s, so the wait ends at 2.0 s, in the fourth.
    co_await wait_seconds{1.0};
    out->push_back(owner().name() + ".routine3");
  }
};

TEST(engine_smoke, lifecycle_and_routine) {
  runtime rt;
  std::vector<std::string> out;
  rt.register_scene("a", 0, [&](scene& s, runtime&) {
    s.create_object("one").add_component<recorder>().out = &out;
    s.create_object("two").add_component<recorder>().out = &out;
  });
  rt.load_scene(0);
  rt.step(0.5f);
  rt.step(0.5f);
  rt.step(0.5f);
  rt.step(0.5f);
  const std::vector<std::string> want{"one.awake", "two.awake", "one.start", "one.routine1", "two.start", "two.routine1",
                                      "one.update", "two.update", "one.update", "two.update", "one.routine2",
                                      "two.routine2", "one.update", "two.update", "one.update", "two.update",
                                      "one.routine3", "two.routine3"};
  EXPECT_EQ(out, want);
}

}  // namespace
