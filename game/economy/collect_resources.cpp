/*
 * Moves units from nearby buildings into the player's stock whenever a countdown runs out, and
 * refreshes the stock labels on each update. A pass changes the building's own count, the
 * in-memory counter and a loaded document together, and stores the document once at the end. If
 * the pass throws, the recorded units are put back in memory.
 */
#include "game/economy/collect_resources.hpp"

#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/runtime.hpp"
#include "engine/wired.hpp"
#include "game/economy/resource_generation.hpp"
#include "game/save/save_file.hpp"
#include "game/save/save_members.hpp"

namespace vantorel::game {

namespace {

struct stock {
  std::string_view resource_type;
  std::int32_t* counter;
  const char* member;
};

// Type and member are separate strings because they can differ: a building of type "pawn" adds to
// the member "pawns".
const stock stocks[] = {
    {"pawn", &collect_resources::pawns_stored, "pawns"},
    {"food", &collect_resources::food_stored, "food"},
    {"coal", &collect_resources::coal_stored, "coal"},
    {"gears", &collect_resources::gears_stored, "gears"},
};

const stock* stock_of(std::string_view resource_type) {
  for (const auto& s : stocks)
    if (s.resource_type == resource_type) return &s;
  return nullptr;
}

}  // namespace

void collect_resources::start() { source = get_component<engine::audio_source>(); }

void collect_resources::update() {
  countdown -= rt().delta_time();
  engine::wired(pawn_ui, "collect_resources: pawn_ui").text = ": " + std::to_string(pawns_stored);
  engine::wired(food_ui, "collect_resources: food_ui").text = ": " + std::to_string(food_stored);
  engine::wired(coal_ui, "collect_resources: coal_ui").text = ": " + std::to_string(coal_stored);
  engine::wired(gear_ui, "collect_resources: gear_ui").text = ": " + std::to_string(gears_stored);
  if (countdown <= 0.0f) {
    resource_collecting();
    // Reached only when the pass returns, so after a throw the next update tries again. The
    // overshoot is dropped: from -0.3 the countdown restarts at 2.0 with the default setting, not
    // at 1.7.
    countdown = countdown_start;
  }
}

void collect_resources::resource_collecting() {
  save_document data = load_save_file(rt());

  const engine::vector3 at = owner().position();
  // What this pass took, so that a pass whose write fails can put everything back.
  struct taken {
    resource_generation* building;
    std::int32_t* counter;
  };
  std::vector<taken> pass;
  try {
    for (engine::collider* hit : owner_scene().overlap_sphere({at.x, 0.3f, at.z}, sphere_radius)) {
      engine::scene_object& object = hit->owner();
      if (&object == enemy_template) continue;
      auto* building = object.get_component<resource_generation>();
      if (building == nullptr || building->current_resource <= 0) continue;
      const stock* into = stock_of(building->resource_type);
      if (into == nullptr) continue;
      if (source == nullptr) throw std::logic_error("collect_resources: the object has no audio source");

      // Read from the document being changed, so units add up within a pass: two farms with food
      // take a stored 5 to 6 and then 7.
      const std::int32_t stored = read_int(data, into->member);
      // A full stock (a battle can leave it at the largest count) takes no more: the unit stays in the building.
      if (stored == std::numeric_limits<std::int32_t>::max() || *into->counter == std::numeric_limits<std::int32_t>::max())
        continue;
      ++*into->counter;
      --building->current_resource;
      pass.push_back({building, into->counter});
      read_member(data, into->member) = stored + 1;
    }
    store_save_file(rt(), std::move(data));
  } catch (...) {
    // Only the counters and buildings need undoing; the changed document is local to this pass.
    for (const auto& t : pass) {
      --*t.counter;
      ++t.building->current_resource;
    }
    throw;
  }
  // The sounds wait until the store has succeeded, so a pass that was rolled back stays silent.
  for (std::size_t i = 0; i < pass.size(); ++i) source->play();
}

}  // namespace vantorel::game
