#include "scenes/loading_screen.hpp"

#include "engine/scene_object.hpp"
#include "engine/ui.hpp"
#include "game/ui/loading_fade.hpp"
#include "scenes/panel_style.hpp"

namespace vantorel::scenes {

namespace {

namespace style = panel_style;

// Larger than any screen the game runs on, so nothing of the world shows around it.
constexpr engine::vector2 cover{4000.0f, 4000.0f};
constexpr engine::vector2 bar_size{300.0f, 22.0f};

}  // namespace

void make_loading_screen(engine::scene& s) {
  engine::scene_object& canvas = s.create_object("loading_canvas");
  auto& back = canvas.add_component<engine::image>();
  back.rect = {{0.5f, 0.5f}, {0.0f, 0.0f}, cover};
  back.tint = {style::colours::background.r, style::colours::background.g, style::colours::background.b, 1.0f};

  auto& title = s.create_object("loading_title", &canvas).add_component<engine::text_label>();
  title.rect = {{0.5f, 0.5f}, {0.0f, 90.0f}, {style::panel_width, 44.0f}};
  title.text = "Vantorel";
  title.font_size = 40.0f;
  title.tint = style::colours::title;
  title.centred = true;

  auto& line = s.create_object("loading_message", &canvas).add_component<engine::text_label>();
  line.rect = {{0.5f, 0.5f}, {0.0f, 30.0f}, {style::panel_width, 30.0f}};
  line.text = loading_screen::message;
  line.font_size = style::body_size;
  line.tint = style::colours::body;
  line.centred = true;

  auto& frame = s.create_object("loading_bar_back", &canvas).add_component<engine::image>();
  frame.rect = {{0.5f, 0.5f}, {0.0f, -20.0f}, {bar_size.x + 8.0f, bar_size.y + 8.0f}};
  frame.tint = {0.0f, 0.0f, 0.0f, 0.6f};
  frame.edge = style::colours::edge;
  frame.corner_radius = 6.0f;

  auto& fill = s.create_object("loading_bar_fill", &canvas).add_component<engine::image>();
  fill.rect = {{0.5f, 0.5f}, {0.0f, -20.0f}, bar_size};
  fill.tint = loading_screen::bar;
  fill.corner_radius = 4.0f;
  fill.fill_amount = 0.0f;

  // The fade and its opacity group sit on the canvas itself, so hiding the canvas ends the fade's
  // per-frame step with it.
  canvas.add_component<engine::canvas_group>();
  auto& fade = canvas.add_component<game::loading_fade>();
  fade.duration = loading_screen::fade_seconds;
  fade.loading_canvas = &canvas;
  fade.loading_bar_fill = &fill;
}

}  // namespace vantorel::scenes
