/*
 * Builds panels and whatever is put on them, working out every child's place from the rect of the
 * panel's background image. A panel therefore needs its image and final rect before text or
 * buttons are added, since each child's rect is computed once and does not follow later changes.
 * Pop-ups are assembled from the same pieces: panel, message, close button, then hidden. Buttons
 * come back without an action unless they are close buttons, so callers bind their own.
 */
#include "scenes/panel_style.hpp"

#include <stdexcept>

#include "engine/audio.hpp"
#include "game/ui/close_menu.hpp"

namespace vantorel::scenes::panel_style {

// Names must match exactly, in lower case: "Food" or "pawns" throws, so a misspelt resource stops
// the build instead of showing a wrong colour.
engine::colour resource_colour(std::string_view resource) {
  if (resource == "pawn") return colours::pawn;
  if (resource == "food") return colours::food;
  if (resource == "coal") return colours::coal;
  if (resource == "gears") return colours::gears;
  throw std::invalid_argument("no colour for the resource \"" + std::string(resource) + "\"");
}

engine::ui_rect inside(const engine::ui_rect& panel, float x, float y, engine::vector2 size) {
  // Offsets run from the anchor to a rect's centre with y upwards, while x and y here run from the
  // top left corner with y downwards. For a 160 × 52 button at (110, 172) on a centred 380 × 240
  // panel: -190 + 110 + 80 = 0 across, and 120 - 172 - 26 = -78 up.
  const engine::vector2 offset{panel.offset.x - panel.size.x * 0.5f + x + size.x * 0.5f,
                               panel.offset.y + panel.size.y * 0.5f - y - size.y * 0.5f};
  return {panel.anchor, offset, size};
}

engine::scene_object& make_panel(engine::scene& s, std::string name, const engine::ui_rect& rect, std::string_view title,
                                 engine::scene_object* parent) {
  engine::scene_object& panel = s.create_object(std::move(name), parent);
  auto& back = panel.add_component<engine::image>();
  back.rect = rect;
  back.tint = colours::background;
  back.edge = colours::edge;
  back.corner_radius = corner_radius;
  // Comes after the background is set, because add_text reads the panel's rect from it. The title
  // takes y 8 to 48, so content placed by hand should start at 48 or lower.
  if (!title.empty()) {
    auto& heading = add_text(s, panel, panel.name() + "_title", std::string(title), margin * 0.5f, title_height,
                             title_size, colours::title);
    heading.centred = true;
  }
  return panel;
}

// Returns a reference into the image component, not a copy, so it is good only while that
// component exists.
const engine::ui_rect& panel_rect(const engine::scene_object& panel) {
  const auto* back = panel.get_component<engine::image>();
  if (back == nullptr) throw std::logic_error(panel.name() + " is not a panel");
  return back->rect;
}

engine::text_label& add_text(engine::scene& s, engine::scene_object& panel, std::string name, std::string text, float y,
                             float height, float size, engine::colour tint, float x, float width) {
  const engine::ui_rect& rect = panel_rect(panel);
  // The left inset x is repeated on the right: at the default 16, a 410 wide panel gives 378 for
  // the text. A negative width counts as not given.
  if (width <= 0.0f) width = rect.size.x - 2.0f * x;
  auto& label = s.create_object(std::move(name), &panel).add_component<engine::text_label>();
  label.rect = inside(rect, x, y, {width, height});
  label.text = std::move(text);
  label.font_size = size;
  label.tint = tint;
  return label;
}

engine::audio_source& add_click(engine::scene_object& object) {
  auto& click = object.add_component<engine::audio_source>();
  click.clip = {"click", "sounds/click.wav"};
  return click;
}

engine::button& add_screen_button(engine::scene& s, std::string name, std::string label, const engine::ui_rect& rect,
                                  engine::colour tint, engine::scene_object* parent) {
  engine::scene_object& object = s.create_object(std::move(name), parent);
  add_click(object);
  auto& b = object.add_component<engine::button>();
  b.label = std::move(label);
  b.rect = rect;
  b.tint = tint;
  return b;
}

engine::button& add_button(engine::scene& s, engine::scene_object& panel, std::string name, std::string label,
                           float x, float y, engine::vector2 size, engine::colour tint) {
  return add_screen_button(s, std::move(name), std::move(label), inside(panel_rect(panel), x, y, size), tint, &panel);
}

engine::button& add_close_button(engine::scene& s, engine::scene_object& panel, engine::scene_object* target,
                                 std::string label) {
  const engine::ui_rect& rect = panel_rect(panel);
  const engine::vector2 size{160.0f, button_height};
  // Centred across the panel, with its bottom edge one margin above the panel's.
  engine::button& b = add_button(s, panel, panel.name() + "_close", std::move(label), (rect.size.x - size.x) * 0.5f,
                                 rect.size.y - size.y - margin, size, colours::close);
  auto& closer = b.owner().add_component<game::close_menu>();
  closer.canvas = target != nullptr ? target : &panel;
  b.bind(&closer, &game::close_menu::canvas_close);
  return b;
}

engine::scene_object& make_popup(engine::scene& s, std::string name, std::string_view title, std::string message,
                                 engine::scene_object* parent) {
  engine::scene_object& popup = make_panel(s, std::move(name), {{0.5f, 0.5f}, {0.0f, 0.0f}, popup_size}, title, parent);
  // The body starts at 8 + 40 + 8 = 56 and gets 240 - 56 - 52 - 32 = 100 of height, so it ends at
  // 156, one margin above the button's top at 172. The space for the title is kept even when the
  // title is empty.
  const float body_top = margin * 0.5f + title_height + margin * 0.5f;
  auto& text = add_text(s, popup, popup.name() + "_text", std::move(message), body_top,
                        popup_size.y - body_top - button_height - 2.0f * margin);
  text.centred = true;
  add_close_button(s, popup, nullptr, "OK");
  popup.set_active(false);
  return popup;
}

}  // namespace vantorel::scenes::panel_style
