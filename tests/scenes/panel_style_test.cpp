// The shared panel look: what fits on the screens the game runs on, what a touch does on a panel
// and a pop-up, and the resource colours.
#include "scenes/panel_style.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/audio.hpp"
#include "engine/runtime.hpp"
#include "tests/support/on_screen.hpp"

namespace vantorel::scenes {
namespace {

namespace style = panel_style;

// A panel with one text, a Build and a Close button, plus a hidden pop-up, made by a scene
// callback. The pointers refer to objects of the scene loaded in rt and the callbacks capture
// this, so the struct must stay where it was constructed and the scene must stay loaded.
struct styled_scene {
  engine::runtime rt;
  engine::scene_object* panel = nullptr;
  engine::scene_object* popup = nullptr;
  engine::button* build = nullptr;
  int builds = 0;

  styled_scene() {
    rt.register_scene("s", 0, [this](engine::scene& s, engine::runtime&) {
      panel = &style::make_panel(s, "menu", {{0.5f, 0.5f}, {0.0f, 0.0f}, {style::panel_width, 400.0f}}, "Farm");
      style::add_text(s, *panel, "menu_costs", "Costs 10 food", 60.0f, 30.0f);
      build = &style::add_button(s, *panel, "menu_build", "Build", style::margin, 120.0f, {180.0f, style::button_height},
                                 style::colours::confirm);
      build->bind([this] { ++builds; });
      style::add_close_button(s, *panel);
      popup = &style::make_popup(s, "built", "Built", "Your farm stands.");
    });
    // Runs the callback above, which sets the pointers; until then they are null.
    rt.load_scene_now(0);
  }
  // The centre depends on the screen size, so the size given here must be the one passed to
  // touch_ui.
  engine::vector2 centre_of(const engine::ui_element& e, engine::vector2 screen) const {
    return engine::screen_box_of(e, screen).centre();
  }
};

TEST(panel_style, every_element_fits_a_narrow_phone_and_a_wide_window_and_buttons_fit_a_finger) {
  styled_scene w;
  w.popup->set_active(true);
  for (const engine::vector2 screen : {engine::vector2{450.0f, 800.0f}, engine::vector2{1280.0f, 800.0f}}) {
    SCOPED_TRACE(screen.x);
    for (engine::ui_element* e : w.rt.current().find_components<engine::ui_element>()) {
      SCOPED_TRACE(e->owner().name());
      test::expect_on_screen(*e, screen);
      const engine::screen_box box = engine::screen_box_of(*e, screen);
      // What lies on a panel stays inside it.
      if (e->owner().parent() != nullptr) {
        // Two opposite corners inside an upright rectangle put the whole box inside it. The parent
        // must carry an image, whose box is the outline.
        const engine::screen_box outer = engine::screen_box_of(*e->owner().parent()->get_component<engine::image>(), screen);
        EXPECT_TRUE(outer.contains(box.min) && outer.contains(box.max));
      }
      if (auto* b = dynamic_cast<engine::button*>(e)) {
        EXPECT_GE(b->rect.size.y, 48.0f);
        EXPECT_GE(b->rect.size.x, 48.0f);
      }
      if (auto* label = dynamic_cast<engine::text_label*>(e)) {
        EXPECT_GE(label->font_size, style::small_size);
      }
    }
  }
}

TEST(panel_style, a_popup_starts_hidden_covers_the_panel_and_its_ok_closes_it_with_a_click) {
  styled_scene w;
  const engine::vector2 screen{450.0f, 800.0f};
  EXPECT_FALSE(w.popup->active_self());
  const engine::vector2 build_at = w.centre_of(*w.build, screen);
  // touch_ui returns the button it pressed and runs its handler, hence the one build counted.
  ASSERT_EQ(engine::touch_ui(w.rt.current(), screen, build_at), w.build);
  EXPECT_EQ(w.builds, 1);

  // Shown, the pop-up lies over the build button: a touch there does not build.
  w.popup->set_active(true);
  EXPECT_EQ(engine::touch_ui(w.rt.current(), screen, build_at), nullptr);
  EXPECT_EQ(w.builds, 1);
  const auto* ok = w.rt.find_object("built_close")->get_component<engine::button>();
  EXPECT_EQ(ok->label, "OK");
  ASSERT_EQ(engine::touch_ui(w.rt.current(), screen, w.centre_of(*ok, screen)), ok);
  EXPECT_FALSE(w.popup->active_self());
  // Build and OK have both been touched by now, but one click was played: a styled button makes no
  // sound merely by being pressed.
  EXPECT_EQ(w.rt.audio_as<engine::null_audio_output>().played(), (std::vector<std::string>{"click"}));
  // With the pop-up gone the build button takes touches again.
  EXPECT_EQ(engine::touch_ui(w.rt.current(), screen, build_at), w.build);
}

TEST(panel_style, the_close_button_hides_the_panel_and_a_moved_panel_takes_its_buttons_along) {
  styled_scene w;
  const engine::vector2 screen{1280.0f, 800.0f};
  const engine::vector2 build_at = w.centre_of(*w.build, screen);
  // The shift of 300 is larger than the button's width of 180, so the old centre cannot still lie
  // on the moved button.
  w.panel->translate_world({-300.0f, 0.0f, 0.0f});
  EXPECT_EQ(engine::touch_ui(w.rt.current(), screen, build_at), nullptr);
  EXPECT_EQ(engine::touch_ui(w.rt.current(), screen, {build_at.x - 300.0f, build_at.y}), w.build);

  // press_by_label returns how many buttons it pressed: one here, since the pop-up's button says
  // OK, and none for Build once the panel is hidden.
  EXPECT_EQ(engine::press_by_label(w.rt.current(), "Close"), 1);
  EXPECT_FALSE(w.panel->active_self());
  EXPECT_EQ(engine::press_by_label(w.rt.current(), "Build"), 0);
}

TEST(panel_style, each_resource_has_a_colour_of_its_own_that_stands_out_from_the_panel) {
  const char* resources[] = {"pawn", "food", "coal", "gears"};
  // The sum of the channel differences: (1, 0, 0) and (0, 1, 0) are 2 apart, equal colours 0.
  const auto distance = [](engine::colour a, engine::colour b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
  };
  for (const char* a : resources) {
    SCOPED_TRACE(a);
    EXPECT_GT(distance(style::resource_colour(a), style::colours::background), 1.0f);
    // A resource is not held against itself, since its distance of 0 would fail; string_view
    // compares the letters, not the pointers.
    for (const char* b : resources)
      if (std::string_view(a) != b) {
        EXPECT_GT(distance(style::resource_colour(a), style::resource_colour(b)), 0.3f);
      }
  }
  // Names must match exactly: an unknown one throws, and so does a known one with a capital
  // letter.
  EXPECT_THROW(style::resource_colour("wood"), std::invalid_argument);
  EXPECT_THROW(style::resource_colour("Food"), std::invalid_argument);
}

}  // namespace
}  // namespace vantorel::scenes
