#include "app/game_session.hpp"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/scene.hpp"
#include "engine/scene_object.hpp"
#include "engine/ui.hpp"
#include "platform/curl/curl_http_client.hpp"
#include "platform/location/key_walking_location.hpp"
#include "scenes/account_form.hpp"
#include "scenes/bundled_start.hpp"
#include "scenes/game_world.hpp"

namespace vantorel::app {

namespace {

// The wall clock in nanoseconds, folded to 32 bits so that both the seconds and their fraction count.
std::uint32_t clock_seed() {
  const auto ticks = static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch()).count());
  return static_cast<std::uint32_t>(ticks ^ (ticks >> 32));
}

}  // namespace

game_session::game_session(const program_options& options)
    : options_(options), map_(scenes::bundled_map::read(options.map)) {
  rt_.log().set_echo(true);
  // Every line goes to standard error; memory keeps only the latest, for a game left running.
  rt_.log().set_capacity(10000);
  rt_.set_data_dir(options.data_dir);
  // A new player's data directory does not exist yet; the account form writes the save file there.
  std::error_code made;
  std::filesystem::create_directories(options.data_dir, made);
  if (made) rt_.log().error("cannot create the data directory " + options.data_dir.string() + ": " + made.message());
  // A fixed seed repeats a run; the clock's makes every run draw anew (the enemy, its placement).
  const std::uint32_t seed = options.seed.value_or(clock_seed());
  rt_.random().seed(seed);
  rt_.log().log("Random seed: " + std::to_string(seed) + " (--seed " + std::to_string(seed) + " repeats this run)");
  location_source source = make_location(options.location, map_.centre_latitude, map_.centre_longitude);
  walker_ = source.walker;
  rt_.set_location(std::move(source.service));
  rt_.set_http(std::make_unique<platform::curl_http_client>());

  std::function<void(double, double)> move_player;
  if (walker_ != nullptr) move_player = [walker = walker_](double lat, double lon) { walker->move_to(lat, lon); };
  scenes::register_account_form(rt_);
  scenes::register_bundled_start(rt_, map_, move_player);
  scenes::register_game_world(rt_);
}

// The form comes first; it moves on by itself for a player who has a save file.
void game_session::begin() { rt_.load_scene_now(scenes::account_form_index); }

void game_session::press_scripted(int frame) {
  for (const scripted_press& p : options_.presses) {
    if (p.frame != frame || rt_.active_scene() == nullptr) continue;
    if (engine::press_by_label(rt_.current(), p.label) == 0)
      rt_.log().error("No button \"" + p.label + "\" to press at frame " + std::to_string(frame));
  }
}

}  // namespace vantorel::app
