/*
 * Turns the save file and a few class-wide counters into earned achievements. At start the badges
 * of the stored names are switched on; from then on a badge's active state, not the stored list,
 * decides what is still to be earned. Each update loads the document and begins a routine that
 * counts buildings by type, tests the conditions, stores the new records and then shows badges and
 * pop-ups. One index from 0 to 9 ties names, conditions, badges and pop-ups together, so all four
 * must keep the same order.
 */
#include "game/economy/achievement.hpp"

#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/runtime.hpp"
#include "game/economy/place_building.hpp"
#include "game/save/element_notes.hpp"
#include "game/save/save_file_cache.hpp"
#include "game/geometry/switch_camera_mode.hpp"
#include "game/save/achievement_obj.hpp"
#include "game/save/save_file.hpp"
#include "game/save/save_members.hpp"
#include "game/ui/open_menu.hpp"

namespace vantorel::game {

namespace {

struct type_counts {
  int city = 0;
  int farm = 0;
  int mine = 0;
  int factory = 0;
  int windmill = 0;
};

// Each element counts for its one type, compared exactly; one without a text type counts for none.
type_counts count_types(const save_document& building_list, element_notes& notes, engine::debug_log& log) {
  type_counts counts;
  std::size_t index = 0;
  for (const auto& element : building_list) {
    const std::string* type = text_member(element, "building_type");
    // Advanced before the type check so that the early continue cannot miss it; the note therefore
    // takes index - 1, and the third element is reported as 2.
    ++index;
    if (type == nullptr) {
      notes.skip(log, "building_obj", index - 1, "no text building_type");
      continue;
    }
    const std::string_view name = *type;
    if (name == "city") ++counts.city;
    else if (name == "farm") ++counts.farm;
    else if (name == "mine") ++counts.mine;
    else if (name == "factory") ++counts.factory;
    else if (name == "windmill") ++counts.windmill;
  }
  return counts;
}

// `which` is an index into achievement::names. An index without a case throws, so a name added to
// the table without its condition fails on the first test instead of never being earned.
bool condition(std::size_t which, const save_document& d, const type_counts& c) {
  switch (which) {
    case 0: return read_int(d, "user_level") >= 10;
    case 1: return read_int(d, "user_level") >= 5 && open_menu::tutorial_achievement;
    case 2: return c.farm >= 13;
    case 3: return read_int(d, "battles") >= 25;
    case 4: return read_bool(d, "hacker");
    case 5: return switch_camera_mode::achievement_camera >= 10;
    case 6: return c.windmill >= 1;
    case 7: return place_building::achievement_stubborn >= 10;
    // One stock is enough: 10000 coal with nothing else meets this, while 9999 of all four does
    // not.
    case 8:
      return read_int(d, "gears") > 9999 || read_int(d, "pawns") > 9999 || read_int(d, "food") > 9999 ||
             read_int(d, "coal") > 9999;
    case 9: return c.factory >= 5 && c.mine >= 5 && c.farm >= 5 && c.city >= 5;
    default: throw std::out_of_range("achievement: no condition " + std::to_string(which));
  }
}

// Turns an unset pointer into an error that names the achievement. `which` indexes names
// unchecked, so it must be below names.size().
engine::scene_object& wired(engine::scene_object* object, std::size_t which, const char* what) {
  if (object == nullptr)
    throw std::logic_error(std::string("achievement: the ") + what + " of " + achievement::names[which] + " is not wired");
  return *object;
}

}  // namespace

// Slot i must hold the badge of names[i]; callers pair them by index alone.
std::array<engine::scene_object*, 10> achievement::badges() const {
  return {ach_one, ach_two, ach_three, ach_four, ach_five, ach_six, ach_seven, ach_eight, ach_nine, ach_ten};
}

std::array<engine::scene_object*, 10> achievement::popups() const {
  return {ach_one_popup,   ach_two_popup,   ach_three_popup, ach_four_popup, ach_five_popup,
          ach_six_popup,   ach_seven_popup, ach_eight_popup, ach_nine_popup, ach_ten_popup};
}

void achievement::start() {
  source = get_components<engine::audio_source>();
  const auto data = save_file_cache::load(rt());
  const auto shown = badges();
  std::size_t index = 0;
  for (const auto& element : read_array(*data, "achievement_obj")) {
    const std::string* name = text_member(element, "ach_name");
    if (name == nullptr) {
      notes_.skip(rt().log(), "achievement_obj", index++, "no text ach_name");
      continue;
    }
    ++index;
    // A stored name that is not in the table matches nothing and is passed over, and a name stored
    // twice just activates the same badge again.
    for (std::size_t i = 0; i < names.size(); ++i)
      if (*name == names[i]) wired(shown[i], i, "badge").set_active(true);
  }
  // Set last: if an unwired badge throws above, no tests begin, since a held achievement with a
  // hidden badge would look unearned and be appended again.
  is_ready = true;
}

void achievement::update() {
  auto data = save_file_cache::load(rt());
  read_member(*data, "achievement_obj");
  if (is_ready) start_routine(check_ach(std::move(data), save_file_path(rt())));
}

// Both parameters are taken by value because a coroutine keeps them in its own frame across the
// wait, where references to the caller's objects could dangle.
engine::routine achievement::check_ach(std::shared_ptr<const save_document> document, std::string path) {
  const type_counts counts = count_types(read_array(*document, "building_obj"), notes_, rt().log());
  const auto shown = badges();
  const auto popup = popups();
  std::vector<std::size_t> earned;
  for (std::size_t i = 0; i < names.size(); ++i)
    if (condition(i, *document, counts) && !wired(shown[i], i, "badge").active_self()) earned.push_back(i);

  if (!earned.empty()) {
    // The pop-ups and the sound are checked before the write, so a missing one throws while the
    // file is still unchanged.
    for (const std::size_t i : earned) wired(popup[i], i, "pop-up");
    if (source.size() < 2) throw std::logic_error("achievement: the object needs two audio sources");
    // Everything earned in this frame goes to the file in one update, in table order; the badges
    // follow only once it is written, so a failed write leaves them all to be earned next frame.
    save_document changed = save_file_cache::to_change(std::move(document));
    // This refers into `changed`, so the last record must be appended before the document is moved
    // into the store below.
    auto& list = read_array(changed, "achievement_obj");
    for (const std::size_t i : earned) {
      achievement_obj record;
      record.ach_name = names[i];
      record.ach_date = rt().clock().now();
      list.push_back(record.to_document());
    }
    store_save_file(path, std::move(changed));
    for (const std::size_t i : earned) {
      shown[i]->set_active(true);
      popup[i]->set_active(true);
      source[1]->play();
    }
  }
  // Nothing after the wait reads the document: let it go now, not in 5 seconds, since a routine
  // is begun every frame and each may hold another frame's parse.
  document.reset();
  co_await engine::wait_seconds{5.0};
}

}  // namespace vantorel::game
