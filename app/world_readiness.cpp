/*
 * Looks at the current scene after a frame and keeps the state from which a run's verdict is
 * built. Until the world is first ready, observe updates the count of world entries or the
 * screen's text, then has find_problem pick one cause in a fixed order. Once ready, it stops
 * looking, so later trouble does not change the verdict.
 */
#include "app/world_readiness.hpp"

#include <fmt/format.h>

#include "engine/scene.hpp"
#include "engine/ui.hpp"
#include "game/map/map_reader.hpp"

namespace vantorel::app {

namespace {

// A world entered this often without a map read is going round in circles.
constexpr int entries_before_a_loop = 3;

// The texts of the current scene's labels, one line.
std::string screen_text(const engine::scene& s) {
  std::string text;
  for (const engine::text_label* label : s.find_components<engine::text_label>()) {
    if (label->text.empty()) continue;
    if (!text.empty()) text += " ";
    text += label->text;
  }
  for (char& c : text)
    if (c == '\n') c = ' ';
  return text;
}

}  // namespace

void world_readiness::observe(engine::runtime& rt) {
  if (ready_) return;
  const engine::scene* s = rt.active_scene();
  if (s == nullptr) return;
  const bool in_world = s->name() == "game_world";
  // Counts the step into the world and not the frames spent there: world, world, other scene,
  // world makes 2.
  if (in_world && !in_world_) ++world_entries_;
  in_world_ = in_world;
  if (in_world) {
    for (const game::map_reader* reader : s->find_components<game::map_reader>()) {
      if (reader->is_ready()) {
        ready_ = true;
        problem_.clear();
        return;
      }
    }
  } else {
    screen_text_ = screen_text(*s);
  }
  // Worked out anew on each such frame, so a cause that has gone away does not linger.
  problem_ = find_problem(rt);
}

std::string world_readiness::find_problem(engine::runtime& rt) const {
  const engine::location_service& location = rt.location();
  if (location.status() == engine::location_status::failed) {
    const std::string why = location.failure();
    return why.empty() ? "the location service failed" : "the location service failed: " + why;
  }
  // Comes after the location check and before the loop count, so a logged error hides the reset
  // message.
  if (!rt.log().last_error().empty()) return rt.log().last_error();
  if (world_entries_ >= entries_before_a_loop) {
    const engine::location_fix fix = location.last_data();
    return fmt::format("the world was reset {} times: no map file in {} that holds {:.5f}, {:.5f} could be read",
                       world_entries_, rt.data_dir().string(), fix.latitude, fix.longitude);
  }
  return {};
}

std::string world_readiness::never_ready_line(int frames) const {
  if (!problem_.empty()) return "the game world never became ready: " + problem_;
  const std::string waited = fmt::format("the game world never became ready in {} frame{}", frames, frames == 1 ? "" : "s");
  if (!screen_text_.empty()) return waited + "; the screen shows: " + screen_text_;
  return waited;
}

}  // namespace vantorel::app
