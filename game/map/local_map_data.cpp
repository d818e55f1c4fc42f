#include "game/map/local_map_data.hpp"

#include <cmath>
#include <filesystem>
#include <system_error>

#include <fmt/format.h>

#include "engine/runtime.hpp"
#include "game/map/map_download.hpp"
#include "game/map/map_file_name.hpp"

namespace vantorel::game {

namespace {

namespace fs = std::filesystem;

// A partial download of a map file: "<map file name>.part-<digits>".
bool is_partial_map_file(const std::string& name) {
  const auto mark = name.rfind(".part-");
  if (mark == std::string::npos || mark + 6 == name.size()) return false;
  for (std::size_t i = mark + 6; i < name.size(); ++i)
    if (name[i] < '0' || name[i] > '9') return false;
  return is_map_file_name(std::string_view(name).substr(0, mark));
}

const char* kind_of(const fs::path& path, fs::file_status status) {
  if (fs::is_directory(status)) return "a folder";
  if (fs::is_symlink(status)) {
    std::error_code failed;
    return fs::exists(path, failed) ? "a link" : "a broken link";
  }
  return "not a plain file";
}

}  // namespace

void local_map_data::DataDownload(double latitude, double longitude) {
  const map_box box = map_box::around(latitude, longitude);
  const std::string url = base_url + box.bbox();
  const std::string file_name = box.file_name();

  const fs::path& dir = rt().data_dir();
  const std::optional<map_download::under_way> busy = map_download::current(rt());
  // The same box already on its way: clearing would throw away nothing but time.
  const bool same_box = busy && busy->file == dir / file_name;
  if (!same_box) {
    if (const std::string failure = clear_map_files(); !failure.empty()) return block(failure);
    std::error_code failed;
    const fs::file_status taken = fs::symlink_status(dir / file_name, failed);
    if (!fs::exists(taken)) {
      download_file(url, file_name);
    } else if (!fs::is_regular_file(taken)) {
      // The player's own thing under the map's name: the map can be neither stored nor read there,
      // and going on would only reset the world again and again.
      return block(fmt::format("{} in {} is not a map file ({}): move it away to play", file_name, dir.string(),
                               kind_of(dir / file_name, taken)));
    }
  }
  if (rt().current().build_index() == location_startup_index) rt().load_scene(location_startup_index + 1);
}

void local_map_data::block(const std::string& why) {
  // The start-up asks again several times a second: the log gets the reason once.
  if (why != blocked_) rt().log().error(why);
  blocked_ = why;
}

std::string local_map_data::clear_map_files() {
  const fs::path& dir = rt().data_dir();
  std::error_code failed;
  fs::create_directories(dir, failed);
  fs::directory_iterator entries(dir, failed);
  if (failed) return "Cannot list the data directory " + dir.string() + ": " + failed.message();
  // Only what the game itself wrote goes: the player may keep files of their own here. Links and
  // subdirectories are never followed.
  for (; entries != fs::directory_iterator(); entries.increment(failed)) {
    const fs::path path = entries->path();
    const std::string name = path.filename().string();
    if (!is_map_file_name(name) && !is_partial_map_file(name)) continue;
    if (!fs::is_regular_file(fs::symlink_status(path, failed))) continue;
    if (fs::remove(path, failed)) {
      rt().log().log("Deleted File.");
    } else if (failed) {
      return "Cannot delete " + path.string() + ": " + failed.message();
    }
  }
  if (failed) return "Cannot list the data directory " + dir.string() + ": " + failed.message();
  return "";
}

void local_map_data::download_file(const std::string& url, const std::string& file_name) {
  map_download::start(rt(), url, rt().data_dir() / file_name);
}

void local_map_data::update() {
  const std::optional<map_download::under_way> busy = map_download::current(rt());
  if (progress_label == nullptr) return;
  if (!blocked_.empty()) {
    progress_label->text = "The map cannot be stored: " + blocked_ + ".";
  } else if (!busy) {
    progress_label->text.clear();
  } else if (busy->waiting_seconds > 0.0) {
    progress_label->text = fmt::format("Fetching the map again in {:.0f} s", std::ceil(busy->waiting_seconds));
  } else {
    progress_label->text = fmt::format("Downloading the map: {} bytes", busy->bytes_received);
  }
}

}  // namespace vantorel::game
