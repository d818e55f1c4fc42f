#include "game/save/read_user_data.hpp"

#include <chrono>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "engine/vector.hpp"
#include "engine/wired.hpp"
#include "game/economy/collect_resources.hpp"
#include "game/economy/resource_generation.hpp"
#include "game/map/map_reader.hpp"
#include "game/map/mercator_projection.hpp"
#include "game/save/element_notes.hpp"
#include "game/save/save_file.hpp"
#include "game/save/save_file_cache.hpp"
#include "game/save/save_members.hpp"

namespace vantorel::game {

namespace {

// The running part of a production period: whole periods come off, leaving (0, period]. Nothing
// comes off a zero or negative time (a stored date in the future).
double running_part(double elapsed, double period) {
  if (elapsed <= 0.0 || elapsed <= period) return elapsed;
  if (!(period > 0.0)) throw std::logic_error("resource_generation: max_time must be above 0");
  const double rest = std::fmod(elapsed, period);
  return rest == 0.0 ? period : rest;
}

}  // namespace

void read_user_data::start() {
  const auto loaded = save_file_cache::load(rt());
  const save_document& opened = *loaded;
  engine::wired(level_ui, "read_user_data: level_ui").text = read_string(opened, "user_level");
  engine::wired(empire_name, "read_user_data: empire_name").text = read_string(opened, "empire_name");
  engine::wired(capital_name, "read_user_data: capital_name").text = read_string(opened, "capital_name");

  // All four are read before any counter is set: a stock the file cannot give whole is not loaded,
  // and nothing pays from it (a placement would otherwise write zeros over the stored values).
  collect_resources::stock_loaded = false;
  const std::int32_t pawns = read_int(opened, "pawns");
  const std::int32_t food = read_int(opened, "food");
  const std::int32_t coal = read_int(opened, "coal");
  const std::int32_t gears = read_int(opened, "gears");
  collect_resources::pawns_stored = pawns;
  collect_resources::food_stored = food;
  collect_resources::coal_stored = coal;
  collect_resources::gears_stored = gears;
  collect_resources::stock_loaded = true;

  start_routine(build_buildings());
}

engine::routine read_user_data::build_buildings() {
  user_save_data = save_file_path(rt());
  while (map_reader::centre == engine::vector3{}) co_await engine::wait_seconds{1.0};

  // Loaded after the wait, and the whole loop runs in this one step.
  data = load_save_file(user_save_data);
  bool moved = false;  // a date of the document has been moved and not yet stored
  element_notes notes;
  for (std::size_t i = 0; i < read_array(data, "building_obj").size(); ++i) {
    // One damaged element is left as it is in the file; the others are still restored.
    try {
      restore_building(i);
      moved = true;
    } catch (const std::exception& e) {
      notes.skip(rt().log(), "building_obj", i, e.what());
    }
  }
  // Nothing reads the document after this step: it goes to the file without a copy.
  if (moved) store_save_file(user_save_data, std::move(data));
}

void read_user_data::restore_building(std::size_t i) {
  auto& element = read_element(data, "building_obj", i);
  const std::string type = read_string(element, "building_type");
  const float latitude = read_float(element, "latitude");
  const float longitude = read_float(element, "longitude");
  const std::int32_t storage = read_int(element, "storage");
  const engine::local_date_time date = read_date_time(element, "date");

  const engine::vector3 centre = map_reader::centre;
  const engine::vector3 position{
      static_cast<float>(mercator_projection::lonToX(static_cast<double>(longitude)) - static_cast<double>(centre.x)),
      0.3f,
      static_cast<float>(mercator_projection::latToY(static_cast<double>(latitude)) - static_cast<double>(centre.z))};

  const engine::scene_object* original = owner_scene().find_object(type);
  // Kept in the file as it is, so the building comes back once a template of that name exists.
  if (original == nullptr) throw std::runtime_error("no building template named \"" + type + "\"");
  if (original->get_component<resource_generation>() == nullptr)
    throw std::runtime_error("\"" + type + "\" names an object that is no building template");

  auto& building = owner_scene().copy(*original, position, owner().rotation());
  auto& timer = *building.get_component<resource_generation>();

  const engine::local_date_time now = rt().clock().now();
  // Seconds straight from the 100 ns ticks: whole periods stay whole, so a building stored exactly
  // three periods ago is not taken for one a hair past three.
  double elapsed = std::chrono::duration<double>(now.utc - date.utc).count();

  timer.elapsed_time = elapsed;
  timer.current_resource += storage;
  timer.building_id = static_cast<std::int32_t>(i);

  elapsed = running_part(elapsed, timer.max_time);
  const engine::ticks running{static_cast<std::int64_t>(std::llround(elapsed * 1e7))};
  element["date"] = date_time_value(engine::local_date_time{now.utc - running, now.utc_offset});
}

}  // namespace vantorel::game
