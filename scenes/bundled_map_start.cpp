#include "scenes/bundled_map_start.hpp"

#include <filesystem>

#include <fmt/format.h>

#include "engine/runtime.hpp"

namespace vantorel::scenes {

namespace {
// The map reader resets the world this close to the box's edge; the player is brought back to the
// middle when it is no further in.
constexpr double reader_margin = 0.002;

const char* kind_of(const std::filesystem::path& path) {
  if (std::filesystem::is_directory(path)) return "a folder";
  if (std::filesystem::is_symlink(std::filesystem::symlink_status(path))) return "a broken link";
  return "not a plain file";
}
}  // namespace

void bundled_map_start::start() {
  namespace fs = std::filesystem;
  const fs::path dir = rt().data_dir();
  fs::create_directories(dir);
  const fs::path stored = dir / map.stored_name;
  // Something under the map's name that is no file (a folder, a broken link) is the player's to
  // move: the map can be neither read nor stored there, and going on would only reset the world.
  const bool taken = fs::exists(fs::symlink_status(stored));
  if (taken && !fs::is_regular_file(stored)) {
    const std::string why = fmt::format("{} in {} is not a map file ({}): move it away to play", map.stored_name,
                                        dir.string(), kind_of(stored));
    rt().log().error(why);
    if (status) status->text = "The map file cannot be read: " + why + ".";
    return;
  }
  if (!taken) {
    fs::copy_file(map.file, stored);
    rt().log().log("Stored the bundled map as " + map.stored_name);
  }
  rt().location().start();
  start_routine(go_on());
}

engine::routine bundled_map_start::go_on() {
  engine::location_service& location = rt().location();
  if (status) status->text = "Starting location";
  co_await engine::wait_until{[&location] { return location.status() != engine::location_status::initializing; }};
  if (location.status() != engine::location_status::running) {
    if (status) status->text = "The location service did not start.";
    co_return;
  }
  // A reset brings the game here when the player walked out of the box: walking sources start
  // again in the middle of the map.
  const engine::location_fix fix = location.last_data();
  if (!map.holds(fix.latitude, fix.longitude, reader_margin) && move_player) {
    move_player(map.centre_latitude, map.centre_longitude);
    rt().log().log("Back to the middle of the bundled map.");
  }
  co_await engine::next_frame{};
  const engine::location_fix now = location.last_data();
  if (!map.holds(now.latitude, now.longitude, reader_margin)) {
    if (status)
      status->text = fmt::format("You are at {:.5f}, {:.5f}, outside the bundled map.\nIts middle is {:.5f}, {:.5f}.",
                                 now.latitude, now.longitude, map.centre_latitude, map.centre_longitude);
    co_return;
  }
  rt().load_scene("game_world");
}

}  // namespace vantorel::scenes
