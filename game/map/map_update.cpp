/*
 * Checks repeatedly whether a stored map covers the player and asks for a download if none does.
 * Each pass lists the data directory afresh and returns at the first box that holds the fix. Only
 * a pass without such a box reaches the local_map_data on the same owner.
 */
#include "game/map/map_update.hpp"

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "engine/runtime.hpp"
#include "engine/wired.hpp"
#include "game/map/local_map_data.hpp"
#include "game/map/map_file_box.hpp"

namespace vantorel::game {

void map_update::start() {
  // gps_off is tested only here; the passes themselves do not look at it.
  if (!gps_off) invoke_repeating(&map_update::UpdateMapData, 1.0f, 10.0f);
}

void map_update::UpdateMapData() {
  namespace fs = std::filesystem;
  // Without this, paths would pile up and a file since deleted would still count as cover.
  resource_file.clear();
  std::error_code failed;
  for (fs::directory_iterator entries(rt().data_dir(), failed); !failed && entries != fs::directory_iterator();
       entries.increment(failed)) {
    if (entries->is_regular_file(failed) && entries->path().filename().string().ends_with(".txt"))
      resource_file.push_back(entries->path().string());
  }
  // No data directory yet holds no map file.
  if (failed && failed != std::errc::no_such_file_or_directory)
    throw std::runtime_error("cannot list the data directory: " + failed.message());

  const engine::location_fix fix = rt().location().last_data();
  const double lat = static_cast<double>(fix.latitude);
  const double lon = static_cast<double>(fix.longitude);
  for (const std::string& path : resource_file) {
    // The player's own ".txt" files may lie here too; they hold no box.
    const std::optional<map_file_box> box = map_file_box::from_path(path);
    if (!box) continue;
    // Both comparisons are strict: with a = 52.005 a latitude of 52.000 is inside, one exactly on
    // an edge is not.
    if (box->a > lat && box->a - 0.01 < lat && box->b > lon && box->b - 0.01 < lon) return;
  }
  engine::wired(owner().get_component<local_map_data>(), "local_map_data").DataDownload(lat, lon);
}

}  // namespace vantorel::game
