#include "scenes/combat.hpp"

#include <array>
#include <memory>
#include <string>
#include <utility>

#include "engine/line_renderer.hpp"
#include "engine/mesh.hpp"
#include "engine/physics.hpp"
#include "engine/runtime.hpp"
#include "engine/scene_object.hpp"
#include "game/combat/game_controller.hpp"
#include "game/combat/start_combat.hpp"
#include "game/geometry/radius.hpp"
#include "game/save/save_file.hpp"
#include "game/save/save_members.hpp"

namespace vantorel::scenes {

namespace {

// Panels sit in the middle of the screen and are 410 wide, so they fit a 450 wide phone.
constexpr float panel_width = 410.0f;
constexpr float margin = 16.0f;
constexpr float button_height = 52.0f;  // a fingertip
// Two buttons side by side.
constexpr float half_width = (panel_width - 3.0f * margin) * 0.5f;
constexpr engine::colour panel_colour{0.07f, 0.10f, 0.17f, 0.94f};
constexpr engine::colour title_colour{1.00f, 0.85f, 0.42f, 1.0f};
constexpr engine::colour text_colour{0.92f, 0.94f, 0.97f, 1.0f};

// A hidden panel of the given height, centred on the screen, with its background.
engine::scene_object& make_panel(engine::scene& s, std::string name, float height) {
  engine::scene_object& panel = s.create_object(std::move(name));
  auto& back = panel.add_component<engine::image>();
  back.rect = {{0.5f, 0.5f}, {0.0f, 0.0f}, {panel_width, height}};
  back.tint = panel_colour;
  panel.set_active(false);
  return panel;
}

// A rect on the panel: its top left corner `x` right of and `y` below the panel's.
engine::ui_rect on_panel(const engine::scene_object& panel, float x, float y, engine::vector2 size) {
  const engine::ui_rect& p = panel.get_component<engine::image>()->rect;
  return {p.anchor,
          {p.offset.x - p.size.x * 0.5f + x + size.x * 0.5f, p.offset.y + p.size.y * 0.5f - y - size.y * 0.5f},
          size};
}

// A label on the panel in `rect` (see on_panel); its text wraps within the rect's width.
engine::text_label& add_label(engine::scene& s, engine::scene_object& panel, std::string name, std::string text,
                              const engine::ui_rect& rect, engine::colour tint, float size = 18.0f) {
  auto& label = s.create_object(std::move(name), &panel).add_component<engine::text_label>();
  label.rect = rect;
  label.text = std::move(text);
  label.font_size = size;
  label.tint = tint;
  return label;
}

// Text across the panel, `y` below its top, within the margins.
engine::text_label& add_text(engine::scene& s, engine::scene_object& panel, std::string name, std::string text,
                             float y, float height, float size, engine::colour tint) {
  return add_label(s, panel, std::move(name), std::move(text),
                   on_panel(panel, margin, y, {panel_width - 2.0f * margin, height}), tint, size);
}

engine::button& add_button(engine::scene& s, engine::scene_object& panel, std::string label, float x, float y,
                           float width) {
  auto& b = s.create_object(label + "_button", &panel).add_component<engine::button>();
  b.rect = on_panel(panel, x, y, {width, button_height});
  b.label = std::move(label);
  return b;
}

// A button along the bottom of the panel that hides it.
engine::button& add_close(engine::scene& s, engine::scene_object& panel, std::string label) {
  const float height = panel.get_component<engine::image>()->rect.size.y;
  constexpr float width = 180.0f;
  engine::button& b =
      add_button(s, panel, std::move(label), (panel_width - width) * 0.5f, height - margin - button_height, width);
  b.bind([&panel] { panel.set_active(false); });
  return b;
}

// A red banner on a pole, with the grey ring around its foot and a touch sphere round the whole.
engine::scene_object& make_enemy(engine::scene& s) {
  engine::scene_object& enemy = s.create_object("enemy");
  enemy.set_position(combat_values::enemy_position);
  const auto paint = std::make_shared<engine::material>(engine::material{"enemy", combat_values::enemy_colour});

  engine::scene_object& pole = s.create_object("enemy_pole", &enemy);
  pole.set_local_position({0.0f, 8.0f, 0.0f});
  pole.set_local_scale({1.6f, 8.0f, 1.6f});  // 16 tall
  pole.add_component<engine::mesh_filter>().shared_mesh = engine::make_cylinder_mesh();
  pole.add_component<engine::mesh_renderer>().shared_material = paint;

  engine::scene_object& flag = s.create_object("enemy_flag", &enemy);
  flag.set_local_position({5.5f, 13.0f, 0.0f});
  flag.set_local_scale({10.0f, 6.0f, 0.8f});
  flag.add_component<engine::mesh_filter>().shared_mesh = engine::make_box_mesh();
  flag.add_component<engine::mesh_renderer>().shared_material = paint;

  auto& touch = enemy.add_component<engine::sphere_collider>();
  touch.centre = combat_values::enemy_touch_centre;
  touch.radius = combat_values::enemy_touch_radius;
  return enemy;
}

using stock_row = std::array<engine::text_label*, 4>;

// The battle screen: six moves in two columns, and a way back. It carries the battle's script.
game::game_controller& make_battle_screen(engine::scene& s) {
  engine::scene_object& battle = make_panel(s, "battle_screen", 420.0f);
  add_text(s, battle, "battle_title", "Battle", margin * 0.5f, 40.0f, 26.0f, title_colour);
  add_text(s, battle, "battle_text", "Choose how your army attacks. The enemy answers with a move of its own.", 52.0f,
           56.0f, 18.0f, text_colour);
  auto& controller = battle.add_component<game::game_controller>();
  using move = void (game::game_controller::*)();
  const std::array<std::pair<const char*, move>, 6> moves = {{
      {"Assault", &game::game_controller::assault_button},
      {"Hold", &game::game_controller::hold_button},
      {"Flank", &game::game_controller::flank_button},
      {"Gas", &game::game_controller::gas_button},
      {"Airstrike", &game::game_controller::airstrike_button},
      {"Bombard", &game::game_controller::bombard_button},
  }};
  for (std::size_t i = 0; i < moves.size(); ++i) {
    const float x = margin + static_cast<float>(i % 2) * (half_width + margin);
    const float y = 120.0f + static_cast<float>(i / 2) * (button_height + 12.0f);
    add_button(s, battle, moves[i].first, x, y, half_width).bind(&controller, moves[i].second);
  }
  add_close(s, battle, "Retreat");
  controller.battle_screen = &battle;
  return controller;
}

// The result screen: the result's name, the report, the stock after the battle and a close, all
// wired to the battle's script. Returns the stock row.
stock_row make_result_screen(engine::scene& s, game::game_controller& controller) {
  engine::scene_object& result = make_panel(s, "result_screen", 380.0f);
  controller.result_screen = &result;
  controller.battle_result_GUI = &add_text(s, result, "battle_result", "", margin * 0.5f, 40.0f, 26.0f, title_colour);
  controller.battle_string_GUI = &add_text(s, result, "battle_report", "", 52.0f, 160.0f, 18.0f, text_colour);
  add_text(s, result, "stock_heading", "Your stock now", 216.0f, 26.0f, 18.0f, title_colour);
  const std::array<std::pair<const char*, engine::colour>, 4> resources = {{
      {"Pawns", combat_values::pawn_colour},
      {"Food", combat_values::food_colour},
      {"Coal", combat_values::coal_colour},
      {"Gears", combat_values::gears_colour},
  }};
  stock_row stock{};
  for (std::size_t k = 0; k < resources.size(); ++k) {
    const float x = margin + static_cast<float>(k % 2) * (half_width + margin);
    const float y = 244.0f + static_cast<float>(k / 2) * 26.0f;
    const std::string word = resources[k].first;
    add_label(s, result, word + "_name", word, on_panel(result, x, y, {64.0f, 26.0f}), resources[k].second);
    stock[k] = &add_label(s, result, word + "_after_battle", "",
                          on_panel(result, x + 64.0f, y, {half_width - 64.0f, 26.0f}), resources[k].second);
  }
  add_close(s, result, "Close");
  controller.pawn_ui = stock[0];
  controller.food_ui = stock[1];
  controller.coal_ui = stock[2];
  controller.gears_ui = stock[3];
  return stock;
}

// The pop-up a touch on the marker opens: fight now, or let the enemy go for today.
engine::scene_object& make_popup(engine::scene& s, engine::scene_object& battle, const stock_row& stock) {
  constexpr float height = 240.0f;
  engine::scene_object& popup = make_panel(s, "combat_popup", height);
  add_text(s, popup, "combat_popup_title", "Enemy sighted", margin * 0.5f, 40.0f, 26.0f, title_colour);
  add_text(s, popup, "combat_popup_text",
           "A rival army has raised its banner near your empire. Fight it now, or let it go: it will not wait "
           "for you today.",
           52.0f, 90.0f, 18.0f, text_colour);
  // The stock row starts from the stored stock: a win or a loss sets it anew, a stalemate leaves
  // it as it was.
  engine::runtime& rt = s.rt();
  add_button(s, popup, "Fight", margin, height - margin - button_height, half_width)
      .bind([&rt, &popup, &battle, stock] {
        const game::save_document stored = game::load_save_file(rt);
        const std::array<const char*, 4> members = {"pawns", "food", "coal", "gears"};
        for (std::size_t k = 0; k < stock.size(); ++k)
          stock[k]->text = ": " + std::to_string(game::read_int(stored, members[k]));
        popup.set_active(false);
        battle.set_active(true);
      });
  add_button(s, popup, "Let it go", 2.0f * margin + half_width, height - margin - button_height, half_width)
      .bind([&popup] { popup.set_active(false); });
  return popup;
}

}  // namespace

void make_combat(engine::scene& s) {
  engine::scene_object& enemy = make_enemy(s);
  game::game_controller& controller = make_battle_screen(s);
  const stock_row stock = make_result_screen(s, controller);
  engine::scene_object& popup = make_popup(s, controller.owner(), stock);

  // The placement draw runs before the ring is drawn, so the ring goes round the marker's new spot.
  auto& trigger = enemy.add_component<game::start_combat>();
  trigger.combat_popup = &popup;
  trigger.enemy = &enemy;
  enemy.add_component<engine::line_renderer>();
  enemy.add_component<game::radius>().radius_size = combat_values::enemy_ring_radius;
}

}  // namespace vantorel::scenes
