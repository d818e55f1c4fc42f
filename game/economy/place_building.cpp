#include "game/economy/place_building.hpp"

#include <stdexcept>
#include <string>
#include <utility>

#include "engine/runtime.hpp"
#include "engine/wired.hpp"
#include "game/economy/collect_resources.hpp"
#include "game/economy/resource_generation.hpp"
#include "game/map/map_reader.hpp"
#include "game/map/mercator_projection.hpp"
#include "game/save/building_obj.hpp"
#include "game/save/save_file.hpp"
#include "game/save/save_members.hpp"

namespace vantorel::game {

void place_building::start() {
  source = get_components<engine::audio_source>();
  if (source.size() < 2) throw std::logic_error("place_building: the panel needs two audio sources");
  source_accept = source[0];
  source_refused = source[1];
  engine::wired(pawn_cost_text, "place_building: pawn_cost_text").text = ": " + std::to_string(pawn_cost);
  engine::wired(food_cost_text, "place_building: food_cost_text").text = ": " + std::to_string(food_cost);
  engine::wired(coal_cost_text, "place_building: coal_cost_text").text = ": " + std::to_string(coal_cost);
  engine::wired(gear_cost_text, "place_building: gear_cost_text").text = ": " + std::to_string(gear_cost);
}

void place_building::update() {
  // A stock not yet loaded from the save file pays for nothing.
  buildable = collect_resources::stock_loaded && collect_resources::pawns_stored >= pawn_cost &&
              collect_resources::food_stored >= food_cost && collect_resources::coal_stored >= coal_cost &&
              collect_resources::gears_stored >= gear_cost;
  engine::wired(buildable_text, "place_building: buildable_text").text = buildable ? "[O]" : "[X]";
}

void place_building::create_building() {
  engine::scene_object* found = rt().find_object("player");
  if (found == nullptr) throw std::runtime_error("place_building: no object named player");
  const engine::vector3 at = found->position();
  const float x = at.x;
  const float z = at.z;

  // Any collider counts, the enemy marker's too; the map's own strips have none.
  if (!owner_scene().overlap_sphere({x, 0.3f, z}, sphere_radius).empty()) {
    buildable = false;
    engine::wired(pop_up_too_close, "place_building: pop_up_too_close").set_active(true);
    engine::wired(source_refused, "place_building: source_refused").play();
    ++achievement_stubborn;
    return;
  }
  if (!buildable || !collect_resources::stock_loaded) {
    engine::wired(pop_up_lack_resources, "place_building: pop_up_lack_resources").set_active(true);
    ++achievement_stubborn;
    engine::wired(source_refused, "place_building: source_refused").play();
    return;
  }
  // Scene wiring is checked before anything is paid, so a badly wired panel changes nothing.
  const engine::scene_object& original = engine::wired(current_building, "place_building: current_building");
  if (original.get_component<resource_generation>() == nullptr)
    throw std::logic_error("place_building: " + original.name() + " has no resource_generation");
  engine::wired(pop_up_built, "place_building: pop_up_built");
  engine::wired(source_accept, "place_building: source_accept").play();

  collect_resources::pawns_stored -= pawn_cost;
  collect_resources::food_stored -= food_cost;
  collect_resources::coal_stored -= coal_cost;
  collect_resources::gears_stored -= gear_cost;

  // The copy stands at once, so a second press here is refused; it gets its index, and so starts
  // writing its count, only once its element is in the file.
  engine::scene_object& building = owner_scene().copy(original, {x, 0.3f, z}, owner().rotation());
  if (map_reader::centre == engine::vector3::zero()) {
    start_routine(saving_data(x, z, building));
    return;
  }
  record(x, z, building);
}

engine::routine place_building::saving_data(float x, float z, engine::scene_object& building) {
  while (map_reader::centre == engine::vector3::zero()) co_await engine::wait_seconds{1.0};
  record(x, z, building);
}

void place_building::record(float x, float z, engine::scene_object& building) {
  const engine::vector3 centre = map_reader::centre;
  building_obj element;
  element.building_type = engine::wired(current_building, "place_building: current_building").name();
  element.latitude = static_cast<float>(mercator_projection::yToLat(static_cast<double>(centre.z + z)));
  element.longitude = static_cast<float>(mercator_projection::xToLon(static_cast<double>(centre.x + x)));
  element.storage = 0;
  element.date = rt().clock().now();

  std::size_t index = 0;
  try {
    // The paid stock and the new element go to the file in one update: either both are kept or neither.
    save_document data = load_save_file(rt());
    auto& placed = read_array(data, "building_obj");
    index = placed.size();
    read_member(data, "pawns") = collect_resources::pawns_stored;
    read_member(data, "food") = collect_resources::food_stored;
    read_member(data, "coal") = collect_resources::coal_stored;
    read_member(data, "gears") = collect_resources::gears_stored;
    placed.push_back(element.to_document());
    store_save_file(rt(), std::move(data));
  } catch (...) {
    // The file still holds the old stock and no element: the payment comes back and the copy goes,
    // so no building stands that the file does not know.
    collect_resources::pawns_stored += pawn_cost;
    collect_resources::food_stored += food_cost;
    collect_resources::coal_stored += coal_cost;
    collect_resources::gears_stored += gear_cost;
    building.set_active(false);
    throw;
  }
  // The template's resource_generation was checked before paying, and a copy carries every component.
  building.get_component<resource_generation>()->building_id = static_cast<std::int32_t>(index);
  engine::wired(pop_up_built, "place_building: pop_up_built").set_active(true);
}

}  // namespace vantorel::game
