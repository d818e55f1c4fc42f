#include "app/game_session.hpp"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>

#include <fmt/format.h>

#include "engine/scene.hpp"
#include "engine/scene_object.hpp"
#include "engine/ui.hpp"
#include "game/map/local_map_data.hpp"
#include "platform/curl/curl_http_client.hpp"
#include "platform/location/key_walking_location.hpp"
#include "platform/osm_region/region_http_client.hpp"
#include "scenes/account_form.hpp"
#include "scenes/game_world.hpp"
#include "scenes/location_startup.hpp"

namespace vantorel::app {

namespace {

// The wall clock in nanoseconds, folded to 32 bits so that both the seconds and their fraction count.
std::uint32_t clock_seed() {
  const auto ticks = static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch()).count());
  return static_cast<std::uint32_t>(ticks ^ (ticks >> 32));
}

}  // namespace

game_session::game_session(const program_options& options) : options_(options) {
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

  double start_latitude = 0.0, start_longitude = 0.0;
  if (options.osm_api) {
    if (options.location.kind == location_choice::source::keys && !options.location.latitude)
      throw std::runtime_error("online the keys need a place to start: --location keys:LAT,LON");
    game::local_map_data::base_url = *options.osm_api;
    rt_.set_http(std::make_unique<platform::curl_http_client>());
    rt_.log().log("Maps come from " + *options.osm_api);
  } else {
    auto region = std::make_shared<const platform::osm_region>(platform::osm_region::read_file(options.map));
    const platform::region_box& all = region->extent();
    rt_.log().log(fmt::format("Playing offline on {}: latitudes {:.4f} to {:.4f}, longitudes {:.4f} to {:.4f}",
                              options.map.filename().string(), all.south, all.north, all.west, all.east));
    start_latitude = region->middle_latitude();
    start_longitude = region->middle_longitude();
    rt_.set_http(std::make_unique<platform::region_http_client>(region, options.map.filename().string()));
  }
  location_source source = make_location(options.location, start_latitude, start_longitude);
  walker_ = source.walker;
  rt_.set_location(std::move(source.service));

  scenes::register_account_form(rt_);
  scenes::register_location_startup(rt_);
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
