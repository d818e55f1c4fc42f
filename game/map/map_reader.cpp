#include "game/map/map_reader.hpp"

#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "engine/runtime.hpp"
#include "game/map/map_download.hpp"
#include "game/map/map_file_box.hpp"
#include "game/map/osm_children.hpp"

namespace vantorel::game {

namespace {

std::string whole_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path);
  std::string text;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  if (size > 0) text.resize(static_cast<std::size_t>(size));
  if (!in.read(text.data(), static_cast<std::streamsize>(text.size()))) throw std::runtime_error("cannot read " + path);
  return text;
}

// Reads one element found at `byte` of the text; a failure names the element by its kind, id and
// that place.
template <typename reading_fn>
auto named_on_failure(const pugi::xml_node& element, std::size_t byte, reading_fn reading) {
  try {
    return reading();
  } catch (const std::exception& failure) {
    throw std::runtime_error(std::string(element.name()) + " " + element.attribute("id").as_string("without id") +
                             " at byte " + std::to_string(byte) + ": " + failure.what());
  }
}

bool box_holds(const map_file_box& box, double lat, double lon) {
  return box.a - 0.01 < lat && lat < box.a && box.b - 0.01 < lon && lon < box.b;
}

}  // namespace

void map_reader::start() {
  // The map of the fix may still be on its way: reading now would find no file (or an older one)
  // and reset. The world waits for the transfer instead; it fails to a reset when no file came.
  if (download_holds_fix()) {
    start_routine(wait_for_download());
    return;
  }
  setup();
}

bool map_reader::download_holds_fix() const {
  const std::optional<map_download::under_way> busy = map_download::current(rt());
  if (!busy) return false;
  const std::optional<map_file_box> box = map_file_box::from_path(busy->file);
  const engine::location_fix fix = rt().location().last_data();
  return box && box_holds(*box, static_cast<double>(fix.latitude), static_cast<double>(fix.longitude));
}

engine::routine map_reader::wait_for_download() {
  while (download_holds_fix()) co_await engine::next_frame{};
  setup();
}

void map_reader::setup() {
  namespace fs = std::filesystem;
  engine::debug_log& log = rt().log();
  is_ready_ = false;

  const fs::path& dir = rt().data_dir();
  std::error_code failed;
  if (dir.empty() || !fs::is_directory(dir, failed)) {
    log.log("Failed to Load.");
    return;
  }
  fs::directory_iterator entries(dir, failed);
  if (failed) {
    // A directory that cannot be read holds no map for us: back to the start-up, which says why.
    log.error("Cannot list the data directory " + dir.string() + ": " + failed.message());
    reset();
    return;
  }
  for (; !failed && entries != fs::directory_iterator(); entries.increment(failed)) {
    if (entries->is_regular_file(failed) && entries->path().filename().string().ends_with(".txt"))
      resource_file.push_back(entries->path().string());
  }

  for (const std::string& path : resource_file) {
    const std::string name = fs::path(path).filename().string();
    const std::optional<map_file_box> box = map_file_box::from_path(path);
    if (!box) {
      log.log("Not a map file, skipped: " + name);
      continue;
    }
    const engine::location_fix fix = rt().location().last_data();
    const double lat = static_cast<double>(fix.latitude);
    const double lon = static_cast<double>(fix.longitude);
    const bool holds_fix = box_holds(*box, lat, lon);
    // While the centre is unset (first start, or after a reset) the first map file is taken as it is.
    if (!holds_fix && !(centre == engine::vector3::zero())) continue;

    try {
      std::string text = whole_text(path);
      // An empty file (a download cut short) is no map either: resetting for it would throw the good
      // map of this listing away with it, and it would come back on every start.
      if (text.empty()) throw std::runtime_error("the file is empty");
      chart_file(std::move(text));
    } catch (const std::exception& failure) {
      // A bad file would come back on every start; drop it and let the next one (or a download) serve.
      log.error("Unreadable map file " + name + ": " + failure.what());
      std::error_code not_removed;
      fs::remove(path, not_removed);
      log.log("Deleted unreadable map file " + name);
      continue;
    }
    used_file = path;
    top_long = box->b;
    bottom_long = box->b - 0.01;
    top_lat = box->a;
    bottom_lat = box->a - 0.01;
    is_ready_ = true;
  }

  if (!is_ready_) reset();
}

void map_reader::chart_file(std::string file) {
  // Everything is built aside and taken only once the whole file has been read. A record that
  // cannot be built fails the read once the whole text is known to parse, bounds before nodes
  // before ways, each the first in document order.
  pugi::xml_document first_bounds;  // a copy of the first <bounds>, built once all is read
  std::unordered_map<std::uint64_t, osm_node> new_nodes;
  std::vector<osm_way> new_ways;
  std::exception_ptr node_failure, way_failure;
  new_nodes.reserve(file.size() / 256);
  const auto restart = [&] {
    first_bounds.reset();
    new_nodes.clear();
    new_ways.clear();
    node_failure = way_failure = nullptr;
  };
  // Builds one record unless one of its kind has failed already; keeps the first failure.
  const auto build = [](std::exception_ptr& failure, const auto& make) {
    if (failure) return;
    try {
      make();
    } catch (const std::exception&) {
      failure = std::current_exception();
    }
  };
  const auto visit = [&](const pugi::xml_node& element, std::size_t byte) {
    const char* name = element.name();
    if (std::strcmp(name, "node") == 0) {
      build(node_failure, [&] { get_nodes(element, byte, new_nodes); });
    } else if (std::strcmp(name, "way") == 0) {
      build(way_failure, [&] { get_ways(element, byte, new_ways); });
    } else if (std::strcmp(name, "bounds") == 0 && !first_bounds.first_child()) {
      first_bounds.append_copy(element);
    }
  };
  read_osm_children(std::move(file), restart, visit);
  if (!first_bounds.first_child()) throw std::runtime_error("no /osm/bounds element");
  osm_bounds new_bounds = SetBounds(first_bounds.first_child());
  if (node_failure) std::rethrow_exception(node_failure);
  if (way_failure) std::rethrow_exception(way_failure);

  nodes = std::move(new_nodes);
  ways = std::move(new_ways);
  bounds = new_bounds;
  centre = bounds.centre();
}

osm_bounds map_reader::SetBounds(const pugi::xml_node& xml_node) { return osm_bounds(xml_node); }

void map_reader::get_nodes(const pugi::xml_node& element, std::size_t byte,
                           std::unordered_map<std::uint64_t, osm_node>& into) {
  const osm_node node = named_on_failure(element, byte, [&] { return osm_node(element); });
  into.insert_or_assign(node.id(), node);  // a later node of the same id wins
}

void map_reader::get_ways(const pugi::xml_node& element, std::size_t byte, std::vector<osm_way>& into) {
  into.push_back(named_on_failure(element, byte, [&] { return osm_way(element); }));
}

void map_reader::update() {
  if (!is_ready_) return;
  if (centre == engine::vector3::zero()) reset();
  const engine::location_fix fix = rt().location().last_data();
  const double lat = static_cast<double>(fix.latitude);
  const double lon = static_cast<double>(fix.longitude);
  // Only the middle 0.006 degrees of the 0.01-degree box is safe; the two tests may both reset.
  if (!(bottom_lat + 0.002 < lat && lat < top_lat - 0.002 && bottom_long + 0.002 < lon && lon < top_long - 0.002))
    reset();
}

void map_reader::reset() {
  engine::debug_log& log = rt().log();
  log.log("Reseting World.");
  rt().location().stop();
  log.log(used_file);
  std::error_code failed;
  if (!used_file.empty() && !std::filesystem::remove(used_file, failed) && failed)
    log.error("Cannot delete " + used_file + ": " + failed.message());
  log.log(engine::to_string(centre));
  centre = engine::vector3::zero();
  log.log(engine::to_string(centre));
  rt().load_scene(rt().current().build_index() - 1);
}

void map_reader::reset_world() { reset(); }

}  // namespace vantorel::game
