/*
 * Builds the header and a hidden warning panel, and gives pointers to their labels to the game
 * components that use them. Texts from the save start empty here and get their content later,
 * through those pointers. The labels must therefore stay in the scene as long as the components
 * do.
 */
#include "scenes/player_records.hpp"

#include "game/save/read_user_data.hpp"
#include "game/save/save_file_check.hpp"
#include "scenes/panel_style.hpp"

namespace vantorel::scenes {

namespace {

namespace style = panel_style;

constexpr engine::vector2 header_size{250.0f, 116.0f};
constexpr engine::vector2 warning_size{style::panel_width, 330.0f};

void make_save_warning(engine::scene& s) {
  engine::scene_object& panel =
      style::make_panel(s, "save_unreadable", {{0.5f, 0.5f}, {0.0f, 0.0f}, warning_size}, "Save file");
  // The check has an object of its own, so hiding the panel below does not switch the check off
  // with it.
  auto& check = s.create_object("save_check").add_component<game::save_file_check>();
  check.panel = &panel;
  check.message = &style::add_text(s, panel, "save_unreadable_text", "", style::title_height + style::margin, 190.0f,
                                   style::small_size);
  style::add_close_button(s, panel);
  panel.set_active(false);
}

}  // namespace

engine::text_label& make_player_records(engine::scene& s) {
  // The offset leads from the top left corner to the panel's centre: 250 * 0.5 + 10 = 135 across
  // and 70 + 58 = 128 down, so the left edge lies 10 in and the top edge 70 down.
  engine::scene_object& header =
      style::make_panel(s, "header", {{0.0f, 1.0f}, {header_size.x * 0.5f + 10.0f, -(70.0f + header_size.y * 0.5f)}, header_size}, "");
  auto& records = header.add_component<game::read_user_data>();
  const float line = 32.0f;
  records.empire_name =
      &style::add_text(s, header, "header_empire", "", 8.0f, line, style::title_size, style::colours::title);
  records.capital_name = &style::add_text(s, header, "header_capital", "", 8.0f + line, line, style::body_size);
  style::add_text(s, header, "header_level_word", "Level", 8.0f + 2.0f * line, line, style::body_size,
                  style::colours::body, style::margin, 70.0f);
  records.level_ui = &style::add_text(s, header, "header_level", "", 8.0f + 2.0f * line, line, style::body_size,
                                      style::colours::title, 90.0f, 60.0f);
  make_save_warning(s);
  return *records.level_ui;
}

}  // namespace vantorel::scenes
