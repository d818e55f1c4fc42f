/*
 * Pins down the order in which a scene calls its scripts: early calls after building, then for
 * each frame start, update, timers, routines, late update, drawing and steps asked for at the
 * frame's end. Most tests build a scene through the fixture, step the runtime and compare the
 * shared journal with an exact list, so a change in order fails as clearly as a missing call.
 * Other tests cover hiding and showing, copying object trees, lookup by name and type, and the
 * counts that show idle objects cost no frame work. Fields set in a builder are in place before
 * awake; objects made in a live scene wake inside add_component and need the journal passed to the
 * constructor.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/runtime.hpp"
#include "engine/ui.hpp"
#include "tests/engine/journal.hpp"
#include "tests/support/near.hpp"

namespace {

using namespace vantorel::engine;
using vantorel::test::journal;
using vantorel::test::near;
using vantorel::test::only;
using vantorel::test::recorder;

// Every kind of frame work at once: a timer and a routine set up in the early call.
struct busy : recorder {
  void awake() override {
    recorder::awake();
    invoke_repeating([this] { note("timer"); }, 0.0f, 1.0f);
    start_routine(run());
  }
  routine run() {
    co_await next_frame{};
    note("routine");
  }
};

// Makes an object with a recorder on its first update.
struct spawner : recorder {
  bool made = false;
  void update() override {
    recorder::update();
    if (made) return;
    made = true;
    note("spawn");
    // The journal goes through the constructor because a field set after add_component would come
    // too late for awake.
    owner_scene().create_object("late").add_component<recorder>(out);
    note("spawned");
  }
};

// Reads what an early call of the scene may rely on.
struct looker : component {
  journal* out = nullptr;
  vector3 seen;
  looker() = default;
  explicit looker(journal* j) : out(j) {}
  void awake() override {
    seen = owner().position();
    out->push_back(owner().name() + ".awake sees " + (owner_scene().find_object("last") ? "last" : "nothing") +
                   ", " + std::to_string(owner().children().size()) + " children");
  }
};

// Overrides no hooks, so it stands for pure data: it is used to check copied values and to fill a
// scene with objects that need no frame work.
struct plain : component {
  int value = 0;
};

struct lifecycle : testing::Test {
  runtime rt;
  journal out;

  // Loading runs the builder at once, so tests may capture locals by reference and read them as
  // soon as this returns. The awake lines are then already in the journal.
  void build(scene_builder b) {
    rt.register_scene("s", 0, std::move(b));
    rt.load_scene_now(0);
  }
};

TEST_F(lifecycle, one_frame_runs_start_update_timers_routines_late_update_in_order) {
  build([this](scene& s, runtime&) {
    s.create_object("a").add_component<busy>().out = &out;
    s.create_object("b").add_component<recorder>().out = &out;
  });
  EXPECT_EQ(out, (journal{"a.awake", "b.awake"}));
  out.clear();
  rt.step(0.1f);
  EXPECT_EQ(out, (journal{"a.start", "b.start", "a.update", "b.update", "a.timer", "a.routine", "a.late_update",
                          "b.late_update"}));
  out.clear();
  rt.step(0.1f);
  // There is no second start, the timer is not due again and the routine has finished.
  EXPECT_EQ(out, (journal{"a.update", "b.update", "a.late_update", "b.late_update"}));
}

// Notes each frame it draws, after the frame's scripts.
struct drawing_log : renderer {
  journal* out = nullptr;
  void render(scene& s, runtime&) override { out->push_back("render " + s.name()); }
};

TEST_F(lifecycle, the_renderer_draws_last_and_sees_changes_counted) {
  drawing_log draw;
  draw.out = &out;
  rt.set_renderer(&draw);
  build([this](scene& s, runtime&) { s.create_object("a").add_component<recorder>().out = &out; });
  out.clear();
  rt.step(0.02f);
  EXPECT_EQ(out, (journal{"a.start", "a.update", "a.late_update", "render s"}));
  // A renderer that caches can tell when objects or components come and go or are shown and hidden.
  scene& s = rt.current();
  const auto before = s.structure_version();
  rt.step(0.02f);
  // A plain frame leaves the version alone; otherwise a renderer would rebuild its cache each
  // time.
  EXPECT_EQ(s.structure_version(), before);
  scene_object& b = s.create_object("b");
  EXPECT_GT(s.structure_version(), before);
  const auto made = s.structure_version();
  b.set_active(false);
  EXPECT_GT(s.structure_version(), made);
  // The renderer is a local of this test while the runtime belongs to the fixture and outlives it,
  // so it is detached before it goes out of scope.
  rt.set_renderer(nullptr);
}

TEST_F(lifecycle, every_early_call_in_creation_order_before_any_start) {
  build([this](scene& s, runtime&) {
    scene_object& a = s.create_object("a");
    a.add_component<recorder>().out = &out;
    s.create_object("b").add_component<recorder>().out = &out;
    s.create_object("c", &a).add_component<recorder>().out = &out;
    s.create_object("last").add_component<looker>().out = &out;
    // Added last of all, yet it wakes straight after the object's recorder: the order goes by
    // object first and then by component within the object.
    a.add_component<looker>().out = &out;
  });
  rt.step(0.02f);
  // Both lookers find "last" although it was created after "a", because no early call runs until
  // the whole builder is done. They have no further hooks and so leave no other lines.
  const journal want{"a.awake", "a.awake sees last, 1 children", "b.awake", "c.awake",
                     "last.awake sees last, 0 children", "a.start", "b.start", "c.start",
                     "a.update", "b.update", "c.update", "a.late_update", "b.late_update", "c.late_update"};
  EXPECT_EQ(out, want);
}

TEST_F(lifecycle, objects_made_during_a_frame_wake_at_once_and_start_next_frame) {
  build([this](scene& s, runtime&) { s.create_object("maker").add_component<spawner>().out = &out; });
  rt.step(0.02f);
  // The new object wakes in the middle of its maker's update but gets no start, update or late
  // update in that frame.
  EXPECT_EQ(out, (journal{"maker.awake", "maker.start", "maker.update", "maker.spawn", "late.awake", "maker.spawned",
                          "maker.late_update"}));
  out.clear();
  rt.step(0.02f);
  // The pending start comes before any update of the frame, so the new object is started by the
  // time its first update runs.
  EXPECT_EQ(out, (journal{"late.start", "maker.update", "late.update", "maker.late_update", "late.late_update"}));
  // A component added to a live object wakes at once too.
  out.clear();
  rt.current().find_object("late")->add_component<looker>(&out);
  EXPECT_EQ(out, (journal{"late.awake sees nothing, 0 children"}));
}

// Being hidden is inherited: the child keeps its own active flag but counts as inactive while its
// parent is hidden.
TEST_F(lifecycle, hidden_objects_get_no_calls_until_shown) {
  scene_object* hidden = nullptr;
  scene_object* child = nullptr;
  build([&](scene& s, runtime&) {
    hidden = &s.create_object("hidden");
    hidden->set_active(false);
    hidden->add_component<recorder>().out = &out;
    child = &s.create_object("child", hidden);
    child->add_component<recorder>().out = &out;
    s.create_object("shown").add_component<recorder>().out = &out;
  });
  rt.run_frames(3, 0.02f);
  EXPECT_TRUE(only(out, "hidden.awake").empty());
  EXPECT_TRUE(only(out, "child.update").empty());
  // The suffix includes the dot, so ".late_update" entries do not match. The three entries are the
  // visible object's, one for each frame.
  EXPECT_EQ(only(out, ".update").size(), 3u);
  EXPECT_FALSE(child->active_in_hierarchy());
  EXPECT_TRUE(child->active_self());
  EXPECT_EQ(rt.current().start_queue_size(), 0u);  // hidden objects are not looked at each frame

  out.clear();
  hidden->set_active(true);
  // Waking happens inside set_active, parent before child, without waiting for the next frame.
  EXPECT_EQ(out, (journal{"hidden.awake", "child.awake"}));
  rt.step(0.02f);
  EXPECT_EQ(only(out, ".start"), (journal{"hidden.start", "child.start"}));
  EXPECT_EQ(only(out, ".update"), (journal{"hidden.update", "child.update", "shown.update"}));

  // Hiding again stops the updates; showing again does not repeat awake or start.
  out.clear();
  hidden->set_active(false);
  rt.step(0.02f);
  hidden->set_active(true);
  rt.step(0.02f);
  // The first of the two frames has only the visible object; in the second all three are back in
  // creation order.
  EXPECT_EQ(out, (journal{"shown.update", "shown.late_update", "hidden.update", "child.update", "shown.update",
                          "hidden.late_update", "child.late_update", "shown.late_update"}));
}

// The start that was due is held back while the object is hidden and is not lost: it runs in the
// first frame after showing, and awake is not repeated.
TEST_F(lifecycle, an_object_hidden_before_its_start_starts_once_shown) {
  scene_object* o = nullptr;
  build([&](scene& s, runtime&) {
    o = &s.create_object("o");
    o->add_component<recorder>().out = &out;
  });
  o->set_active(false);
  rt.run_frames(2, 0.02f);
  EXPECT_EQ(out, (journal{"o.awake"}));
  o->set_active(true);
  rt.step(0.02f);
  EXPECT_EQ(out, (journal{"o.awake", "o.start", "o.update", "o.late_update"}));
}

TEST_F(lifecycle, a_copy_carries_fields_and_children_and_wakes_where_it_is_placed) {
  scene_object* original = nullptr;
  build([&](scene& s, runtime&) {
    original = &s.create_object("house");
    original->set_local_scale({2, 2, 2});
    original->add_component<plain>().value = 7;
    scene_object& roof = s.create_object("roof", original);
    roof.set_local_position({0, 1, 0});
    roof.add_component<plain>().value = 9;
    original->add_component<looker>().out = &out;
  });
  out.clear();
  scene& s = rt.current();
  scene_object& copy = s.copy(*original, {100, 0, 50}, quaternion::euler(0, 90, 0));
  // The child is counted, so the whole tree is copied before the early call runs. "nothing" only
  // means that this scene has no object named "last".
  EXPECT_EQ(out, (journal{"house.awake sees nothing, 1 children"}));
  // The position was read in awake, so the copy must be placed before it wakes.
  EXPECT_TRUE(near(copy.get_component<looker>()->seen, {100, 0, 50}));
  EXPECT_EQ(copy.name(), "house");
  EXPECT_EQ(copy.parent(), nullptr);
  EXPECT_TRUE(near(copy.forward(), {1, 0, 0}));
  EXPECT_TRUE(near(copy.local_scale(), {2, 2, 2}));
  EXPECT_EQ(copy.get_component<plain>()->value, 7);
  ASSERT_EQ(copy.children().size(), 1u);
  scene_object& roof = *copy.children()[0];
  EXPECT_EQ(roof.name(), "roof");
  EXPECT_EQ(roof.get_component<plain>()->value, 9);
  // The roof's local height of 1 is doubled by the house's scale of 2. It sits on the turning
  // axis, so the 90 degree turn does not move it sideways.
  EXPECT_TRUE(near(roof.position(), {100, 2, 50}));
  EXPECT_NE(roof.get_component<plain>(), original->children()[0]->get_component<plain>());
  // A copied component must refer to its new object, or its script would go on moving and reading
  // the original.
  EXPECT_EQ(&copy.get_component<plain>()->owner(), &copy);
  // The copy is a separate object: changing it leaves the original alone.
  copy.get_component<plain>()->value = 1;
  EXPECT_EQ(original->get_component<plain>()->value, 7);
  EXPECT_EQ(s.find_object("house"), original);  // the first of that name
  // The original and its copy are roots; the two roofs are children and do not count.
  EXPECT_EQ(s.root_objects().size(), 2u);
}

// A building's script: points at a label on its own child and at things elsewhere in the scene.
struct labelled : component {
  text_label* count = nullptr;     // on a child of the building
  scene_object* flag = nullptr;    // a child of the building
  plain* own = nullptr;            // a sibling component
  scene_object* player = nullptr;  // outside the building
  text_label* left_alone = nullptr;
  std::string seen_in_awake;
  // Remapping turns a pointer into the original tree into its counterpart in the copy and leaves
  // pointers to things outside the tree alone, such as the player. `left_alone` is deliberately
  // not passed, to show that nothing is repointed without asking.
  void copied(const copy_map& map) override {
    map.remap(count);
    map.remap(flag);
    map.remap(own);
    map.remap(player);
  }
  // The label sits two levels down, building to "labels" to "count", so its grandparent tells
  // whose label it is. Were the early call to come before the remapping, a copy would still find
  // the original's label here.
  void awake() override { seen_in_awake = count->owner().parent()->parent() == &owner() ? "own label" : "another's"; }
};

TEST_F(lifecycle, a_copy_points_its_fields_at_its_own_tree_before_it_wakes) {
  scene_object* tmpl = nullptr;
  build([&](scene& s, runtime&) {
    scene_object& player = s.create_object("player");
    tmpl = &s.create_object("farm");
    auto& script = tmpl->add_component<labelled>();
    script.own = &tmpl->add_component<plain>();
    scene_object& labels = s.create_object("labels", tmpl);
    script.count = &s.create_object("count", &labels).add_component<text_label>();
    script.left_alone = script.count;
    script.flag = &labels;
    script.player = &player;
  });
  scene& s = rt.current();
  const auto& original = *tmpl->get_component<labelled>();
  scene_object& copy = s.copy(*tmpl, {5, 0, 5}, quaternion::identity());
  // Renaming the copy does not disturb the fields, since they are pointers and not names.
  copy.set_name("farm 1");
  const auto& made = *copy.get_component<labelled>();
  scene_object& labels = *copy.children().at(0);
  EXPECT_EQ(made.count, labels.children().at(0)->get_component<text_label>());
  EXPECT_EQ(made.flag, &labels);
  EXPECT_EQ(made.own, copy.get_component<plain>());
  EXPECT_EQ(made.player, rt.find_object("player"));
  EXPECT_EQ(made.left_alone, original.count);  // a field the script did not repoint stays as copied
  EXPECT_EQ(made.seen_in_awake, "own label");
  EXPECT_EQ(original.seen_in_awake, "own label");
  // The original is untouched.
  EXPECT_EQ(original.count->owner().parent()->parent(), tmpl);
  EXPECT_EQ(original.own, tmpl->get_component<plain>());
}

// Makes a copy of another object when it is itself copied.
struct breeder : component {
  scene_object* other = nullptr;
  scene_object* made = nullptr;
  // Starts a second copy while the first is still under way, so the two sets of objects waiting to
  // wake must not get in each other's way.
  void copied(const copy_map&) override { made = &owner_scene().copy(*other, {}, quaternion::identity()); }
};

TEST_F(lifecycle, a_copy_made_while_copying_wakes_too) {
  scene_object* parent = nullptr;
  build([&](scene& s, runtime&) {
    parent = &s.create_object("parent");
    scene_object& child = s.create_object("child");
    child.add_component<recorder>().out = &out;
    parent->add_component<breeder>().other = &child;
  });
  out.clear();
  scene_object& copy = rt.current().copy(*parent, {}, quaternion::identity());
  ASSERT_NE(copy.get_component<breeder>()->made, nullptr);
  // One line only: the original child woke during loading, before the clear, and the parent has no
  // recorder.
  EXPECT_EQ(out, (journal{"child.awake"}));
  rt.step(0.02f);
  // Two starts, because no frame has run yet and the original child's own start is still due.
  EXPECT_EQ(only(out, ".start"), (journal{"child.start", "child.start"}));
}

TEST_F(lifecycle, a_copy_of_a_hidden_template_stays_hidden_and_asleep) {
  scene_object* tmpl = nullptr;
  build([&](scene& s, runtime&) {
    tmpl = &s.create_object("farm");
    tmpl->add_component<recorder>().out = &out;
    // Hidden within the builder, so the template is already inactive when the early calls would
    // run and it never wakes.
    tmpl->set_active(false);
  });
  rt.step(0.02f);
  scene_object& copy = rt.current().copy(*tmpl, {1, 0, 1}, quaternion::identity());
  EXPECT_FALSE(copy.active_self());
  EXPECT_EQ(rt.find_object("farm"), nullptr);
  rt.step(0.02f);
  EXPECT_TRUE(out.empty());
  copy.set_active(true);
  rt.step(0.02f);
  EXPECT_EQ(out, (journal{"farm.awake", "farm.start", "farm.update", "farm.late_update"}));
  // The template still exists under the same name and was made first, but it is hidden, so the
  // search passes over it and gives the copy.
  EXPECT_EQ(rt.find_object("farm"), &copy);
}

// The original has woken but not started when it is copied. The copy needs a start of its own, and
// must not take over the original's place in the queue.
TEST_F(lifecycle, a_copy_made_before_its_original_started_starts_too) {
  build([](scene&, runtime&) {});
  scene_object& original = rt.current().create_object("fresh");
  original.add_component<recorder>(&out);
  scene_object& copy = rt.current().copy(original, {}, quaternion::identity());
  EXPECT_EQ(&copy.get_component<recorder>()->owner(), &copy);
  rt.step(0.02f);
  EXPECT_EQ(only(out, ".start"), (journal{"fresh.start", "fresh.start"}));
  EXPECT_EQ(only(out, ".update").size(), 2u);
}

TEST_F(lifecycle, find_object_gives_the_first_active_object_of_a_name) {
  build([](scene& s, runtime&) {
    s.create_object("twin");
    s.create_object("twin");
    s.create_object("other");
  });
  scene& s = rt.current();
  scene_object* first = s.objects()[0].get();
  scene_object* second = s.objects()[1].get();
  scene_object* other = s.objects()[2].get();
  EXPECT_EQ(rt.find_object("twin"), first);
  EXPECT_EQ(rt.find_object("none"), nullptr);
  first->set_active(false);
  EXPECT_EQ(rt.find_object("twin"), second);
  // The second twin is itself still active; it drops out of the search because its new parent is
  // hidden.
  second->set_parent(other);
  other->set_active(false);
  EXPECT_EQ(rt.find_object("twin"), nullptr);
  other->set_active(true);
  first->set_active(true);
  EXPECT_EQ(rt.find_object("twin"), first);
  // A renamed object is found by its new name only, and keeps its place among objects of that name.
  first->set_name("player");
  EXPECT_EQ(rt.find_object("player"), first);
  EXPECT_EQ(rt.find_object("twin"), second);
  second->set_name("player");
  EXPECT_EQ(rt.find_object("player"), first);
  // Renaming away and back again does not send the object behind the other one: the order is that
  // of creation, not of taking the name.
  first->set_name("twin");
  first->set_name("player");
  EXPECT_EQ(rt.find_object("player"), first);
  // The second twin was placed under "other" above, so it is no longer a root.
  EXPECT_EQ(s.root_objects(), (std::vector<scene_object*>{first, other}));
}

TEST_F(lifecycle, components_are_found_by_type_on_their_object) {
  build([](scene& s, runtime&) {
    scene_object& o = s.create_object("o");
    o.add_component<plain>().value = 1;
    o.add_component<recorder>();
    o.add_component<plain>().value = 2;
    s.create_object("p").add_component<plain>().value = 3;
  });
  scene_object& o = *rt.find_object("o");
  ASSERT_NE(o.get_component<plain>(), nullptr);
  EXPECT_EQ(o.get_component<plain>()->value, 1);
  ASSERT_EQ(o.get_components<plain>().size(), 2u);
  EXPECT_EQ(o.get_components<plain>()[1]->value, 2);
  // Asking for the base type gives all three components, as the lookup matches derived types too.
  EXPECT_EQ(o.get_components<component>().size(), 3u);
  // A component can search its siblings directly; as on the object, the one added first is
  // returned.
  EXPECT_EQ(o.get_component<recorder>()->get_component<plain>()->value, 1);
  EXPECT_EQ(o.get_component<looker>(), nullptr);
  EXPECT_EQ(rt.current().find_components<plain>().size(), 3u);
  rt.find_object("p")->set_active(false);
  // The scene-wide search leaves out components on inactive objects.
  EXPECT_EQ(rt.current().find_components<plain>().size(), 2u);
}

TEST_F(lifecycle, objects_without_per_frame_work_are_not_walked) {
  build([this](scene& s, runtime&) {
    for (int i = 0; i < 2000; ++i) {
      scene_object& way = s.create_object("way");
      way.add_component<plain>();
      s.create_object("node", &way);
    }
    s.create_object("a").add_component<recorder>().out = &out;  // update and late_update
    s.create_object("b").add_component<spawner>().out = &out;   // both, through recorder
  });
  scene& s = rt.current();
  // Each object counts once for update and once for late update: two recorders make 4. The 4000
  // objects for ways and nodes add nothing, because they have no such hooks.
  EXPECT_EQ(s.per_frame_component_count(), 4u);
  rt.run_frames(2, 0.02f);
  EXPECT_EQ(s.per_frame_component_count(), 6u);  // the spawned object's recorder
  // The object spawned in the first frame was started in the second, so nothing is left waiting.
  EXPECT_EQ(s.start_queue_size(), 0u);
}

// Asks for a frame-end step in its update, then hides itself; the step still runs.
struct asker : recorder {
  void update() override {
    recorder::update();
    owner_scene().at_frame_end([this] {
      note("frame_end");
      // Asked during the end of a frame: it runs at the end of the next one.
      owner_scene().at_frame_end([this] { note("next_frame_end"); });
    });
    owner().set_active(false);
  }
};

// Its step throws at the end of the frame, outside any hook, so the failure is logged under "frame
// end" and not under the object's name.
struct thrower : component {
  void update() override {
    owner_scene().at_frame_end([] { throw std::runtime_error("no disk"); });
    owner().set_active(false);
  }
};

TEST(frame_end, steps_run_once_after_late_update_even_for_a_hidden_object) {
  runtime rt;
  journal out;
  rt.register_scene("a", 0, [&](scene& s, runtime&) {
    s.create_object("asker").add_component<asker>().out = &out;
    s.create_object("late").add_component<recorder>().out = &out;
    s.create_object("bad").add_component<thrower>();
  });
  rt.load_scene(0);
  rt.step(0.02f);
  // The awake lines appear only after the step, as load_scene leaves the loading to the next
  // frame, unlike load_scene_now.
  EXPECT_EQ(out, (journal{"asker.awake", "late.awake", "asker.start", "late.start", "asker.update", "late.update",
                          "late.late_update", "asker.frame_end"}));
  EXPECT_TRUE(rt.log().mentions("frame end: no disk"));
  out.clear();
  rt.step(0.02f);
  // A step asked for while the steps are running waits for the next frame's end, so a step that
  // keeps asking cannot hold up a frame forever.
  EXPECT_EQ(out, (journal{"late.update", "late.late_update", "asker.next_frame_end"}));
  out.clear();
  rt.step(0.02f);
  // Each step is dropped once it has run, and the hidden object asks for no more.
  EXPECT_EQ(out, (journal{"late.update", "late.late_update"}));
}

}  // namespace
