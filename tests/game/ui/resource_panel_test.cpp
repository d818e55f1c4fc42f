// The resource panel's button: the panel slides by a share of the screen width and back.
#include <gtest/gtest.h>

#include "engine/ui.hpp"
#include "game/ui/resource_ui_select.hpp"
#include "tests/game/ui/ui_world.hpp"

namespace vantorel::game {
namespace {

using test_support::button_object;
using test_support::ui_world;

// Presses a button that slides a panel left by the screen width divided by `increment`, and back
// on the next press. Each world loads one panel at x 100 and keeps pointers to it and to the
// button's script, so a test can press by label and then read position, state and sounds. An
// unknown state string and an increment of zero or below must leave the panel where it is.
struct panel_world : ui_world {
  engine::scene_object* panel = nullptr;
  resource_ui_select* select = nullptr;

  explicit panel_world(float increment, int screen_width = 450) {
    // Set before `load`, whose one frame runs the start calls, so they already see this width.
    rt.set_screen({screen_width, 800});
    load([this, increment](engine::scene& s) {
      panel = &s.create_object("resource_panel");
      panel->set_position({100.0f, 5.0f, 2.0f});
      engine::scene_object& b = button_object(s, "resource_button");
      select = &b.add_component<resource_ui_select>();
      select->resource_ui = panel;
      select->increment = increment;
      auto& press = b.add_component<engine::button>();
      press.label = "Stock";
      press.bind(select, &resource_ui_select::switching_ui_state);
    });
  }
  void press() { engine::press_by_label(rt.current(), "Stock"); }
};

TEST(resource_panel, slides_left_by_the_screen_width_over_the_increment_and_back) {
  struct row {
    float increment;
    int width;
    float slide;
  };
  // 450 / 2 = 225 takes the panel from x 100 to -125, and the second press brings it back to 100.
  const row rows[] = {{2.0f, 450, 225.0f}, {1.0f, 1280, 1280.0f}, {3.0f, 1280, 1280.0f / 3.0f}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.width);
    panel_world w(r.increment, r.width);
    w.press();
    EXPECT_EQ(w.select->resource_ui_state, "open");
    EXPECT_FLOAT_EQ(w.panel->position().x, 100.0f - r.slide);
    EXPECT_FLOAT_EQ(w.panel->position().y, 5.0f);
    EXPECT_FLOAT_EQ(w.panel->position().z, 2.0f);
    w.press();
    EXPECT_EQ(w.select->resource_ui_state, "closed");
    EXPECT_FLOAT_EQ(w.panel->position().x, 100.0f);
    EXPECT_EQ(w.played().size(), 2u);
  }
}

TEST(resource_panel, another_state_only_clicks) {
  panel_world w(2.0f);
  // States are compared by exact case: "Open" is neither "open" nor "closed", so nothing moves,
  // yet the click still plays.
  w.select->resource_ui_state = "Open";
  w.press();
  EXPECT_EQ(w.select->resource_ui_state, "Open");
  EXPECT_FLOAT_EQ(w.panel->position().x, 100.0f);
  EXPECT_EQ(w.played().size(), 1u);
}

TEST(resource_panel, an_increment_of_zero_or_below_leaves_the_panel_in_place_and_is_logged) {
  // Zero cannot divide the width, and -2 would push the panel right, to 100 + 225 = 325.
  for (float increment : {0.0f, -2.0f}) {
    SCOPED_TRACE(increment);
    panel_world w(increment);
    w.press();
    EXPECT_EQ(w.select->resource_ui_state, "closed");
    EXPECT_FLOAT_EQ(w.panel->position().x, 100.0f);
    EXPECT_TRUE(w.logged("increment must be above 0"));
  }
}

}  // namespace
}  // namespace vantorel::game
