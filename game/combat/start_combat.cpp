#include "game/combat/start_combat.hpp"

#include <stdexcept>
#include <string>
#include <utility>

#include "engine/camera.hpp"
#include "engine/runtime.hpp"
#include "game/save/date_time_text.hpp"
#include "game/save/save_file.hpp"
#include "game/save/save_file_cache.hpp"
#include "game/save/save_members.hpp"

namespace vantorel::game {

void start_combat::start() {
  engine::runtime& runtime = rt();
  const auto loaded = save_file_cache::load(runtime);
  const save_document& document = *loaded;
  const int level = read_int(document, "user_level");

  // All three are drawn every time, whatever comes of them.
  const double r = static_cast<double>(runtime.random().value());
  const int x = runtime.random().range(-100, 100);
  const int z = runtime.random().range(-100, 100);

  const std::string today = format_day(runtime.clock().now());
  // A missing date has never been today.
  const std::string last = document.contains("last_battle") ? read_string(document, "last_battle") : std::string();

  if (level > 4 && r < 0.67 && today != last)
    owner().set_position({static_cast<float>(x), 0.3f, static_cast<float>(z)});
}

void start_combat::update() {
  engine::runtime& runtime = rt();
  const engine::input& input = runtime.input();
  if (input.touch_count() < 1) return;
  const engine::touch& first = input.get_touch(0);
  if (first.phase != engine::touch_phase::began) return;

  if (!enemy || !combat_popup) throw std::logic_error("start_combat: enemy and combat_popup must be wired");
  const engine::camera* camera = owner_scene().main_camera();
  if (!camera) throw std::logic_error("start_combat: the scene has no camera to touch through");
  const auto hit = owner_scene().raycast(camera->screen_point_to_ray(first.position));
  if (!hit || &hit->hit->owner() != enemy) return;

  // The old date is not needed here, so it is not read: a file without one still opens the battle.
  save_document document = load_save_file(runtime);
  document["last_battle"] = format_day(runtime.clock().now());
  store_save_file(runtime, std::move(document));

  combat_popup->set_active(true);
  enemy->set_active(false);
}

}  // namespace vantorel::game
