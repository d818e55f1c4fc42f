#include "scenes/level_texts.hpp"

#include <string>
#include <vector>

#include "engine/scene_object.hpp"
#include "game/ui/close_menu.hpp"
#include "game/ui/level_textbox_script.hpp"
#include "scenes/panel_style.hpp"

namespace vantorel::scenes {

namespace {

namespace style = panel_style;

// A box in the upper half, under the top row of buttons and the empire's panel below them, so the
// player still sees the map and the box's title.
constexpr engine::vector2 box_size{style::panel_width, 250.0f};
const engine::ui_rect box_rect{{0.5f, 1.0f}, {0.0f, -200.0f - box_size.y * 0.5f}, box_size};

}  // namespace

empire_name_labels make_level_button(engine::scene& s) {
  auto& press = style::add_screen_button(s, "level_button", level_text::button,
                                         {{0.0f, 1.0f}, {140.0f, -36.0f}, {90.0f, style::button_height}});
  auto& script = press.owner().add_component<game::level_textbox_script>();
  press.bind(&script, &game::level_textbox_script::open_level_textbox_canvas);

  empire_name_labels names{};
  for (std::size_t i = 0; i < level_text::goals.size(); ++i) {
    const std::string level = std::to_string(i + 1);
    engine::scene_object& box = style::make_panel(s, "level_text_" + level, box_rect, "Level " + level);
    // Filled with the empire's name when the game world starts.
    names[i] = &style::add_text(s, box, "empire_name_" + level, "", 48.0f, 30.0f, style::body_size,
                                style::colours::title);
    names[i]->centred = true;
    style::add_text(s, box, box.name() + "_goal", level_text::goals[i], 86.0f, 80.0f).centred = true;
    // Closing the box by its own button also closes it for the level button, whose next press
    // opens it again instead of hiding what is already hidden.
    style::add_close_button(s, box).bind([&script] { script.state = "closed"; });
    box.set_active(false);
    script.level_textbox.push_back(&box);
  }
  return names;
}

}  // namespace vantorel::scenes
