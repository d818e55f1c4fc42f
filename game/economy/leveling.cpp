/*
 * Raises the stored level by one when the goal of the current level is met. Each update takes the
 * level and the building list from one loaded document and hands them to goal_met, which reads
 * buildings from that list but stocks from the counters of collect_resources. A met goal turns the
 * same document into a changeable one that is stored with the new level, so the next goal waits
 * for a later update.
 */
#include "game/economy/leveling.hpp"

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "engine/runtime.hpp"
#include "game/economy/collect_resources.hpp"
#include "game/save/element_notes.hpp"
#include "game/save/save_file_cache.hpp"
#include "game/save/save_file.hpp"
#include "game/save/save_members.hpp"

namespace vantorel::game {

namespace {

// Whether at least `needed` elements are of exactly this type; stops as soon as they are. An
// element without a text type counts for no type and is passed to `untyped`.
bool count_at_least(const save_document& building_list, std::string_view type, int needed,
              const leveling::untyped_element& untyped) {
  int found = 0;
  std::size_t index = 0;
  for (const auto& element : building_list) {
    // Elements after the deciding one are not looked at, so an untyped element behind it is not
    // reported.
    if (found >= needed) break;
    const std::string* name = text_member(element, "building_type");
    if (name == nullptr) {
      // The callback may be empty, as it is by default, and calling an empty std::function throws.
      if (untyped) untyped(index);
    } else if (*name == type) {
      ++found;
    }
    ++index;
  }
  return found >= needed;
}

}  // namespace

bool leveling::goal_met(std::int32_t level, const save_document& building_list, const untyped_element& untyped) {
  const auto at_least = [&](std::string_view type, int needed) {
    return count_at_least(building_list, type, needed, untyped);
  };
  switch (level) {
    case 1: return at_least("city", 1);
    case 2: return at_least("farm", 3);
    case 3: return at_least("mine", 2);
    case 4: return at_least("factory", 1);
    case 5:
      // Only compared: reaching level 6 costs nothing.
      return collect_resources::pawns_stored >= 80 && collect_resources::gears_stored >= 20 &&
             collect_resources::coal_stored >= 1000 && collect_resources::food_stored >= 350;
    case 6: return at_least("city", 2);
    // The mines are counted only once 12 farms are found. That is a second walk from the first
    // element, so one untyped element can be reported twice in a call.
    case 7: return at_least("farm", 12) && at_least("mine", 8);
    case 8: return at_least("factory", 5);
    case 9: return at_least("city", 6);
    default: return false;
  }
}

void leveling::start() {
  const auto data = save_file_cache::load(rt());
  const std::string name = read_string(*data, "empire_name");
  for (engine::text_label* label : {empire_name_1, empire_name_2, empire_name_3, empire_name_4, empire_name_5,
                                    empire_name_6, empire_name_7, empire_name_8, empire_name_9, empire_name_10}) {
    if (label == nullptr) throw std::logic_error("leveling: an empire name label is not wired");
    label->text = name;
  }
}

void leveling::update() {
  auto loaded = save_file_cache::load(rt());
  const std::int32_t level = read_int(*loaded, "user_level");
  const auto untyped = [this](std::size_t index) {
    notes_.skip(rt().log(), "building_obj", index, "no text building_type");
  };
  if (!goal_met(level, read_array(*loaded, "building_obj"), untyped)) return;

  // Checked before the label or the document changes, so a missing object leaves both at the old
  // level.
  if (level_ui == nullptr || level_up_box == nullptr) throw std::logic_error("leveling: level_ui or level_up_box is not wired");
  level_ui->text = std::to_string(level + 1);
  // `loaded` is given up here; `level` was copied out earlier and stays usable. With two mines at
  // level 3, the document is stored with 4.
  save_document data = save_file_cache::to_change(std::move(loaded));
  read_member(data, "user_level") = level + 1;
  level_up_box->set_active(true);
  store_save_file(rt(), std::move(data));
}

}  // namespace vantorel::game
