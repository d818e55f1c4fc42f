// Where screen elements land and which one a touch at a screen point meets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime.hpp"
#include "engine/ui.hpp"

namespace {

using namespace vantorel::engine;

const vector2 phone{450.0f, 800.0f};

TEST(ui_placement, an_element_lies_at_its_anchor_and_offset_and_moves_with_its_object) {
  struct row {
    const char* what;
    ui_rect rect;
    vector3 object_at;
    vector2 min, max;
  };
  const row rows[] = {
      {"centred", {{0.5f, 0.5f}, {0.0f, 0.0f}, {100.0f, 40.0f}}, {}, {175.0f, 380.0f}, {275.0f, 420.0f}},
      {"top right, pulled in", {{1.0f, 1.0f}, {-70.0f, -40.0f}, {110.0f, 50.0f}}, {}, {325.0f, 735.0f}, {435.0f, 785.0f}},
      {"bottom left", {{0.0f, 0.0f}, {50.0f, 20.0f}, {100.0f, 40.0f}}, {}, {0.0f, 0.0f}, {100.0f, 40.0f}},
      // The object's world x and y count as pixels; z does not move it on screen.
      {"slid left", {{0.5f, 0.5f}, {0.0f, 0.0f}, {100.0f, 40.0f}}, {-225.0f, 10.0f, 99.0f}, {-50.0f, 390.0f}, {50.0f, 430.0f}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    runtime rt;
    rt.register_scene("s", 0, [&r](scene& s, runtime&) {
      scene_object& panel = s.create_object("panel");
      panel.set_position(r.object_at);
      s.create_object("box", &panel).add_component<image>().rect = r.rect;
    });
    rt.load_scene_now(0);
    const screen_box box = screen_box_of(*rt.find_object("box")->get_component<image>(), phone);
    EXPECT_FLOAT_EQ(box.min.x, r.min.x);
    EXPECT_FLOAT_EQ(box.min.y, r.min.y);
    EXPECT_FLOAT_EQ(box.max.x, r.max.x);
    EXPECT_FLOAT_EQ(box.max.y, r.max.y);
  }
}

// Two overlapping panels, each with a button at the screen's centre; the second made first but
// parented later, and a label over everything.
struct stacked_panels {
  runtime rt;
  std::vector<std::string> pressed;

  stacked_panels() {
    rt.register_scene("s", 0, [this](scene& s, runtime&) {
      const ui_rect middle{{0.5f, 0.5f}, {0.0f, 0.0f}, {200.0f, 100.0f}};
      scene_object& lower = s.create_object("lower");
      scene_object& upper = s.create_object("upper");
      lower.add_component<image>().rect = middle;
      upper.add_component<image>().rect = middle;
      for (scene_object* panel : {&upper, &lower}) {
        auto& b = s.create_object(panel->name() + "_ok", panel).add_component<button>();
        b.label = "OK";
        b.rect = {{0.5f, 0.5f}, {0.0f, 0.0f}, {80.0f, 40.0f}};
        b.bind([this, name = panel->name()] { pressed.push_back(name); });
      }
      s.create_object("caption").add_component<text_label>().rect = middle;
    });
    rt.load_scene_now(0);
  }
  scene_object& object(const char* name) { return *rt.find_object(name); }
};

TEST(ui_touch, a_touch_meets_the_element_drawn_on_top) {
  stacked_panels p;
  const vector2 centre{225.0f, 400.0f};
  // Children come right after their parent: lower, its button, upper, its button, the label.
  std::vector<ui_element*> order = p.rt.current().find_components<ui_element>();
  sort_for_drawing(order);
  std::vector<std::string> names;
  for (ui_element* e : order) names.push_back(e->owner().name());
  EXPECT_EQ(names, (std::vector<std::string>{"lower", "lower_ok", "upper", "upper_ok", "caption"}));

  // The label takes no touches: the upper panel's button gets it.
  ASSERT_NE(touch_ui(p.rt.current(), phone, centre), nullptr);
  EXPECT_EQ(p.pressed, (std::vector<std::string>{"upper"}));
  // Beside the buttons the upper panel itself takes the touch: nothing is pressed.
  EXPECT_EQ(touch_ui(p.rt.current(), phone, {140.0f, 400.0f}), nullptr);
  EXPECT_EQ(ui_element_at(p.rt.current(), phone, {140.0f, 400.0f})->owner().name(), "upper");
  // Outside every element: nothing.
  EXPECT_EQ(ui_element_at(p.rt.current(), phone, {10.0f, 10.0f}), nullptr);

  // A disabled button still covers what lies under it.
  p.object("upper_ok").get_component<button>()->interactable = false;
  EXPECT_EQ(touch_ui(p.rt.current(), phone, centre), nullptr);
  // Hidden, or faded out to nothing, the upper panel lets the touch through.
  p.object("upper").add_component<canvas_group>().alpha = 0.0f;
  EXPECT_NE(touch_ui(p.rt.current(), phone, centre), nullptr);
  p.object("upper").set_active(false);
  EXPECT_NE(touch_ui(p.rt.current(), phone, centre), nullptr);
  EXPECT_EQ(p.pressed, (std::vector<std::string>{"upper", "lower", "lower"}));
}

TEST(ui_touch, pressing_by_label_presses_the_shown_interactable_buttons) {
  stacked_panels p;
  EXPECT_EQ(press_by_label(p.rt.current(), "OK"), 2);
  EXPECT_EQ(p.pressed, (std::vector<std::string>{"upper", "lower"}));
  p.object("lower_ok").get_component<button>()->interactable = false;
  p.object("upper").set_active(false);
  EXPECT_EQ(press_by_label(p.rt.current(), "OK"), 0);
  EXPECT_EQ(press_by_label(p.rt.current(), "Cancel"), 0);
  EXPECT_EQ(p.pressed.size(), 2u);
}

TEST(ui_touch, a_press_that_hides_a_button_of_the_same_label_keeps_it_from_being_pressed) {
  stacked_panels p;
  // The upper button's press hides the lower panel, made earlier in the scene.
  p.object("upper_ok").get_component<button>()->bind([&p] { p.object("lower").set_active(false); });
  EXPECT_EQ(press_by_label(p.rt.current(), "OK"), 1);
  EXPECT_EQ(p.pressed, (std::vector<std::string>{"upper"}));
}

}  // namespace

// A frame's touches go through the runtime: one that begins on a shown element is the UI's until
// it ends (the button it began on is pressed once); the scene sees only the others.
TEST(ui_touch_routing, a_touch_that_begins_on_a_button_presses_it_and_the_scene_never_sees_that_finger) {
  struct frame {
    std::vector<touch> touches;
    int presses;             // presses of the button so far
    std::vector<int> seen;   // fingers the scene saw this frame
  };
  const vector2 on_button{225.0f, 400.0f}, on_map{225.0f, 100.0f};
  const frame frames[] = {
      {{{1, touch_phase::began, on_button, {}}, {2, touch_phase::began, on_map, {}}}, 1, {2}},
      // Dragged off the button, the finger stays the UI's; the map finger goes on.
      {{{1, touch_phase::moved, on_map, {0.0f, -300.0f}}, {2, touch_phase::moved, on_button, {0.0f, 300.0f}}}, 1, {2}},
      {{{1, touch_phase::ended, on_map, {}}, {2, touch_phase::ended, on_button, {}}}, 1, {2}},
      // The same finger id again, now beginning on the map, is the scene's.
      {{{1, touch_phase::began, on_map, {}}}, 1, {1}},
      {{{1, touch_phase::ended, on_map, {}}, {3, touch_phase::began, on_button, {}}}, 2, {1}},
  };
  runtime rt;
  rt.set_screen({450, 800});
  int presses = 0;
  std::vector<int> seen;
  rt.register_scene("s", 0, [&](scene& s, runtime&) {
    auto& b = s.create_object("button").add_component<button>();
    b.rect = {{0.5f, 0.5f}, {0.0f, 0.0f}, {200.0f, 60.0f}};
    b.bind([&] { ++presses; });
  });
  rt.load_scene_now(0);
  for (std::size_t i = 0; i < std::size(frames); ++i) {
    SCOPED_TRACE(i);
    rt.input().set_touches(frames[i].touches);
    rt.step(0.02f);
    seen.clear();
    for (const touch& t : rt.input().touches()) seen.push_back(t.finger_id);
    EXPECT_EQ(presses, frames[i].presses);
    EXPECT_EQ(seen, frames[i].seen);
  }
}

TEST(ui_touch_routing, a_hidden_or_faded_out_panel_lets_the_touch_through_to_the_scene) {
  for (const bool hidden : {true, false}) {
    SCOPED_TRACE(hidden);
    runtime rt;
    rt.set_screen({450, 800});
    int presses = 0;
    rt.register_scene("s", 0, [&](scene& s, runtime&) {
      scene_object& panel = s.create_object("panel");
      auto& b = s.create_object("button", &panel).add_component<button>();
      b.rect = {{0.5f, 0.5f}, {0.0f, 0.0f}, {200.0f, 60.0f}};
      b.bind([&] { ++presses; });
      if (hidden) panel.set_active(false);
      else panel.add_component<canvas_group>().alpha = 0.0f;
    });
    rt.load_scene_now(0);
    rt.input().set_touches({{1, touch_phase::began, {225.0f, 400.0f}, {}}});
    rt.step(0.02f);
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(rt.input().touch_count(), 1);
  }
}
