#include "scenes/combat.hpp"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/audio.hpp"
#include "engine/line_renderer.hpp"
#include "engine/mesh.hpp"
#include "engine/physics.hpp"
#include "engine/runtime.hpp"
#include "engine/scene_object.hpp"
#include "game/combat/game_controller.hpp"
#include "game/combat/start_combat.hpp"
#include "game/geometry/radius.hpp"
#include "game/geometry/sprite_billboard.hpp"
#include "game/save/save_file_cache.hpp"
#include "game/save/save_members.hpp"
#include "game/ui/close_menu.hpp"
#include "scenes/panel_style.hpp"

namespace vantorel::scenes {

namespace {

namespace style = panel_style;

// Two buttons side by side on a panel.
constexpr float half_width = (style::panel_width - 3.0f * style::margin) * 0.5f;
// Text below the title starts here.
constexpr float body_top = style::margin + style::title_height;

// A hidden panel of the given height, centred on the screen, with its title.
engine::scene_object& make_hidden_panel(engine::scene& s, std::string name, float height, std::string_view title) {
  engine::scene_object& panel =
      style::make_panel(s, std::move(name), {{0.5f, 0.5f}, {0.0f, 0.0f}, {style::panel_width, height}}, title);
  panel.set_active(false);
  return panel;
}

float panel_height(const engine::scene_object& panel) { return style::panel_rect(panel).size.y; }

// Plays the click the button carries on its object.
std::function<void()> click_of(const engine::button& b) {
  engine::audio_source* click = b.owner().get_component<engine::audio_source>();
  return [click] { click->play(); };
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
  // The cloth turns with the view, so the banner reads as a banner from every side.
  flag.add_component<game::sprite_billboard>();

  auto& touch = enemy.add_component<engine::sphere_collider>();
  touch.centre = combat_values::enemy_touch_centre;
  touch.radius = combat_values::enemy_touch_radius;
  return enemy;
}

using stock_row = std::array<engine::text_label*, 4>;

// The battle screen: six moves in two columns, and a way back. It carries the battle's script.
game::game_controller& make_battle_screen(engine::scene& s) {
  engine::scene_object& battle = make_hidden_panel(s, "battle_screen", 410.0f, "Battle");
  style::add_text(s, battle, "battle_text", "Choose how your army attacks. The enemy answers with a move of its own.",
                  body_top, 56.0f);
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
    const float x = style::margin + static_cast<float>(i % 2) * (half_width + style::margin);
    const float y = body_top + 68.0f + static_cast<float>(i / 2) * (style::button_height + 12.0f);
    const std::string label = moves[i].first;
    engine::button& b =
        style::add_button(s, battle, label + "_button", label, x, y, {half_width, style::button_height});
    b.bind(click_of(b));
    b.bind(&controller, moves[i].second);
  }
  style::add_close_button(s, battle, nullptr, "Retreat");
  controller.battle_screen = &battle;
  return controller;
}

// The result screen: the result's name, the report, the stock after the battle and a close, all
// wired to the battle's script. Returns the stock row.
stock_row make_result_screen(engine::scene& s, game::game_controller& controller) {
  // The result's name is the panel's title, set by the battle.
  engine::scene_object& result = make_hidden_panel(s, "result_screen", 390.0f, "");
  controller.result_screen = &result;
  engine::text_label& result_name = style::add_text(s, result, "battle_result", "", style::margin * 0.5f,
                                                    style::title_height, style::title_size, style::colours::title);
  result_name.centred = true;
  controller.battle_result_GUI = &result_name;
  // Room for six lines: the longest report, with an empire name of the longest length.
  controller.battle_string_GUI =
      &style::add_text(s, result, "battle_report", "", body_top, 140.0f, style::small_size + 2.0f);
  constexpr float stock_top = body_top + 150.0f;
  style::add_text(s, result, "stock_heading", "Your stock now", stock_top, 26.0f, style::body_size,
                  style::colours::title);
  const std::array<std::pair<const char*, const char*>, 4> resources = {{
      {"Pawns", "pawn"},
      {"Food", "food"},
      {"Coal", "coal"},
      {"Gears", "gears"},
  }};
  stock_row stock{};
  for (std::size_t k = 0; k < resources.size(); ++k) {
    const float x = style::margin + static_cast<float>(k % 2) * (half_width + style::margin);
    const float y = stock_top + 30.0f + static_cast<float>(k / 2) * 28.0f;
    const std::string word = resources[k].first;
    const engine::colour tint = style::resource_colour(resources[k].second);
    style::add_text(s, result, word + "_name", word, y, 28.0f, style::body_size, tint, x, 70.0f);
    stock[k] = &style::add_text(s, result, word + "_after_battle", "", y, 28.0f, style::body_size, tint, x + 70.0f,
                                half_width - 70.0f);
  }
  style::add_close_button(s, result);
  controller.pawn_ui = stock[0];
  controller.food_ui = stock[1];
  controller.coal_ui = stock[2];
  controller.gears_ui = stock[3];
  return stock;
}

// The pop-up a touch on the marker opens: fight now, or let the enemy go for today.
engine::scene_object& make_popup(engine::scene& s, engine::scene_object& battle, const stock_row& stock) {
  engine::scene_object& popup = make_hidden_panel(s, "combat_popup", 250.0f, "Enemy sighted");
  style::add_text(s, popup, "combat_popup_text",
                  "A rival army has raised its banner near your empire. Fight it now, or let it go: it will not "
                  "wait for you today.",
                  body_top, 100.0f);
  const float buttons_top = panel_height(popup) - style::margin - style::button_height;
  // The stock row starts from the stored stock: a win or a loss sets it anew, a stalemate leaves
  // it as it was.
  engine::runtime& rt = s.rt();
  engine::button& fight = style::add_button(s, popup, "fight_button", "Fight", style::margin, buttons_top,
                                            {half_width, style::button_height}, style::colours::confirm);
  fight.bind(click_of(fight));
  fight.bind([&rt, &popup, &battle, stock] {
    const auto stored = game::save_file_cache::load(rt);
    const std::array<const char*, 4> members = {"pawns", "food", "coal", "gears"};
    for (std::size_t k = 0; k < stock.size(); ++k)
      stock[k]->text = ": " + std::to_string(game::read_int(*stored, members[k]));
    popup.set_active(false);
    battle.set_active(true);
  });
  engine::button& let_go = style::add_button(s, popup, "let_go_button", "Let it go", 2.0f * style::margin + half_width,
                                             buttons_top, {half_width, style::button_height}, style::colours::close);
  auto& closer = let_go.owner().add_component<game::close_menu>();
  closer.canvas = &popup;
  let_go.bind(&closer, &game::close_menu::canvas_close);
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
