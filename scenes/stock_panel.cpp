#include "scenes/stock_panel.hpp"

#include <array>
#include <string>

#include "engine/audio.hpp"
#include "engine/ui.hpp"
#include "game/economy/collect_resources.hpp"
#include "game/ui/resource_ui_select.hpp"
#include "scenes/economy_balance.hpp"
#include "scenes/panel_style.hpp"

namespace vantorel::scenes {

namespace {

namespace style = panel_style;

constexpr engine::vector2 panel_size{220.0f, 230.0f};
constexpr float row_height = 36.0f;
// The slide is the screen's width divided by this. The panel's anchor lies 1 + 1 / slide_divisor
// screen widths across, so slid out it waits beyond the right edge of any screen wider than 345
// pixels, and slid in it lies just inside that edge.
constexpr float slide_divisor = 1.5f;
constexpr float anchor_x = 1.0f + 1.0f / slide_divisor;

}  // namespace

void make_stock_panel(engine::scene& s, engine::scene_object& player) {
  auto& sound = player.add_component<engine::audio_source>();
  sound.clip = {"collect", "sounds/collect.wav"};
  auto& collect = player.add_component<game::collect_resources>();
  collect.sphere_radius = balance::collection_radius;
  collect.countdown_start = collect.countdown = balance::collection_period;
  collect.enemy_template = s.find_object("enemy");

  engine::scene_object& panel = style::make_panel(
      s, "resource_panel", {{anchor_x, 0.5f}, {-(panel_size.x * 0.5f + 10.0f), 0.0f}, panel_size}, "Stock");
  const std::array<std::pair<const char*, engine::text_label**>, 4> rows{{
      {"pawn", &collect.pawn_ui}, {"food", &collect.food_ui}, {"coal", &collect.coal_ui}, {"gears", &collect.gear_ui}}};
  float y = style::title_height + style::margin;
  for (const auto& [resource, label] : rows) {
    const engine::colour tint = style::resource_colour(resource);
    const std::string name = resource;
    style::add_text(s, panel, "stock_" + name + "_name", std::string(balance::resource_title(name)), y, row_height, style::body_size, tint, style::margin, 90.0f);
    *label = &style::add_text(s, panel, "stock_" + name, "", y, row_height, style::body_size, tint, 100.0f, 110.0f);
    y += row_height;
  }

  auto& slide = style::add_screen_button(s, "stock_button", "Stock", {{1.0f, 0.0f}, {-60.0f, 60.0f}, {100.0f, style::button_height}});
  auto& slider = slide.owner().add_component<game::resource_ui_select>();
  slider.resource_ui = &panel;
  slider.increment = slide_divisor;
  slide.bind(&slider, &game::resource_ui_select::switching_ui_state);
}

}  // namespace vantorel::scenes
