#include "game/economy/resource_generation.hpp"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/copy_map.hpp"
#include "engine/runtime.hpp"
#include "engine/scene_object.hpp"
#include "engine/wired.hpp"
#include "game/save/save_file.hpp"
#include "game/save/save_members.hpp"

namespace vantorel::game {

namespace {

// At least two digits, zero-padded, the sign in front: -1 is "-01".
void put_two_digits(std::string& out, long long value) {
  if (value < 0) out += '-';
  const auto wide = static_cast<unsigned long long>(value);
  const unsigned long long magnitude = value < 0 ? 0ULL - wide : wide;
  if (magnitude < 10) out += '0';
  char digits[24];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, magnitude).ptr);
}

// "[n]".
std::string count_text(std::int32_t count) {
  char digits[16];
  std::string text(1, '[');
  text.append(digits, std::to_chars(digits, digits + sizeof digits, count).ptr);
  text += ']';
  return text;
}

}  // namespace

void resource_generation::copied(const engine::copy_map& map) {
  // A building's labels hang under the building itself: a copy shows its counts on its own labels.
  map.remap(timer);
  map.remap(resources);
}

void resource_generation::start() { start_routine(catch_up()); }

engine::routine resource_generation::catch_up() {
  // A building placed during play keeps 0 here, so this simply keeps waiting.
  while (elapsed_time == 0.0) co_await engine::next_frame{};
  current_time -= elapsed_time;
  // Deliberately one unit short of the capacity: the production step adds the last one.
  for (long long i = 0; i < static_cast<long long>(max_resource) - 1; ++i) {
    if (current_time < 0.0) {
      ++current_resource;
      current_time += max_time;
    }
  }
}

namespace {

// Whole seconds left, rounded as a float, halves to the even neighbour (the default rounding mode).
long long rounded_seconds(double seconds_left) {
  return static_cast<long long>(std::nearbyint(static_cast<float>(seconds_left)));
}

std::string clock_text(long long s) {
  const long long m = s / 60;
  const long long h = m / 60;
  std::string text;
  put_two_digits(text, h);
  text += ':';
  put_two_digits(text, m % 60);
  text += ':';
  put_two_digits(text, s % 60);
  return text;
}

}  // namespace

resource_generation::~resource_generation() {
  if (!waiting_.value) return;
  std::erase_if(pending_, [this](const pending_write& w) { return w.building == this; });
}

void resource_generation::update() {
  engine::text_label& count_label = engine::wired(resources, "resource_generation: resources");
  if (count_label_.value != &count_label || shown_count_.value != current_resource) {
    count_label.text = count_text(current_resource);
    count_label_.value = &count_label;
    shown_count_.value = current_resource;
  }

  if (current_time > 0.0) {
    current_time -= static_cast<double>(rt().delta_time());
    engine::text_label& time_label = engine::wired(timer, "resource_generation: timer");
    const long long s = rounded_seconds(current_time);
    if (time_label_.value != &time_label || shown_seconds_.value != s) {
      time_label.text = clock_text(s);
      time_label_.value = &time_label;
      shown_seconds_.value = s;
    }
  } else if (current_resource <= max_resource) {
    ++current_resource;
    current_time = max_time;
  }

  if (current_resource != last_resource && building_id != -1) {
    if (building_id < 0) throw std::out_of_range("resource_generation: building_id " + std::to_string(building_id));
    // The count goes to the file at the end of this frame, and last_resource follows once it is
    // written. Other scripts read "storage" only when the game world starts, so nobody sees the
    // count a frame late.
    ask_for_write();
    return;
  }
  last_resource = current_resource;
}

void resource_generation::ask_for_write() {
  if (waiting_.value) {
    for (auto& w : pending_)
      if (w.building == this) w.count = current_resource;
    return;
  }
  pending_.push_back({this, current_resource});
  waiting_.value = true;
  // The first of these steps in a frame writes every waiting count, the others find nothing left.
  // They run whether or not this building is still shown, so no count is left behind.
  owner_scene().at_frame_end([] { write_pending(); });
}

void resource_generation::write_pending() {
  std::vector<pending_write> all;
  all.swap(pending_);
  for (const auto& w : all) w.building->waiting_.value = false;

  std::string first_failure;
  std::size_t failures = 0;
  while (!all.empty()) {
    // One update per runtime's save file; there is one runtime unless a test runs several.
    const engine::runtime* runtime = &all.front().building->rt();
    const std::string path = save_file_path(*runtime);
    std::vector<pending_write> here;
    std::erase_if(all, [&](const pending_write& w) {
      if (&w.building->rt() != runtime) return false;
      here.push_back(w);
      return true;
    });

    save_document data = load_save_file(path);
    std::vector<const pending_write*> written;
    for (const auto& w : here) {
      try {
        auto& element = read_element(data, "building_obj", static_cast<std::size_t>(w.building->building_id));
        if (!element.is_object()) throw std::runtime_error("save file: building_obj element is not an object");
        element["storage"] = w.count;
        written.push_back(&w);
      } catch (const std::exception& e) {
        if (failures++ == 0)
          first_failure = w.building->owner().name() + " (building " + std::to_string(w.building->building_id) +
                          "): " + e.what();
      }
    }
    if (written.empty()) continue;
    store_save_file(path, std::move(data));
    for (const pending_write* w : written) w->building->last_resource = w->count;
  }
  if (failures == 1) throw std::runtime_error(first_failure);
  if (failures > 1)
    throw std::runtime_error(first_failure + " and " + std::to_string(failures - 1) + " more buildings not written");
}

}  // namespace vantorel::game
