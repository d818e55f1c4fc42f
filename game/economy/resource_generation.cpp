#include "game/economy/resource_generation.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/runtime.hpp"
#include "engine/scene_object.hpp"
#include "game/save/save_file.hpp"
#include "game/save/save_members.hpp"

namespace vantorel::game {

namespace {

engine::text_label& wired(engine::text_label* label, const char* field) {
  if (label == nullptr) throw std::logic_error(std::string("resource_generation: no ") + field + " label");
  return *label;
}

// At least two digits, zero-padded, the sign in front: -1 is "-01".
std::string two_digits(long long value) {
  return fmt::format("{}{:02d}", value < 0 ? "-" : "", std::llabs(value));
}

bool is_within(const engine::scene_object& object, const engine::scene_object& root) {
  for (const engine::scene_object* at = &object; at != nullptr; at = at->parent())
    if (at == &root) return true;
  return false;
}

// The label that sits in `self`'s tree where `label` sits in the tree of the object `self` was
// copied from (copies keep the original's name); `label` itself when it is already ours or has no
// such counterpart.
engine::text_label* counterpart(engine::text_label* label, const engine::scene_object& self) {
  if (label == nullptr || is_within(label->owner(), self)) return label;
  std::vector<std::size_t> path;  // child indices from the original's root down to the label
  const engine::scene_object* at = &label->owner();
  while (at->name() != self.name()) {
    const engine::scene_object* parent = at->parent();
    if (parent == nullptr) return label;
    const auto& siblings = parent->children();
    path.push_back(static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), at) - siblings.begin()));
    at = parent;
  }
  const engine::scene_object* mine = &self;
  for (auto step = path.rbegin(); step != path.rend(); ++step) {
    if (*step >= mine->children().size()) return label;
    mine = mine->children()[*step];
  }
  const auto theirs = label->owner().get_components<engine::text_label>();
  const auto ours = mine->get_components<engine::text_label>();
  const auto index = static_cast<std::size_t>(std::find(theirs.begin(), theirs.end(), label) - theirs.begin());
  return index < ours.size() ? ours[index] : label;
}

}  // namespace

void resource_generation::awake() {
  timer = counterpart(timer, owner());
  resources = counterpart(resources, owner());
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

std::string resource_generation::timer_text(double seconds_left) {
  // Rounded as a float, halves to the even neighbour (the default rounding mode).
  const auto s = static_cast<long long>(std::nearbyint(static_cast<float>(seconds_left)));
  const long long m = s / 60;
  const long long h = m / 60;
  return two_digits(h) + ":" + two_digits(m % 60) + ":" + two_digits(s % 60);
}

void resource_generation::update() {
  wired(resources, "resources").text = "[" + std::to_string(current_resource) + "]";

  if (current_time > 0.0) {
    current_time -= static_cast<double>(rt().delta_time());
    wired(timer, "timer").text = timer_text(current_time);
  } else if (current_resource <= max_resource) {
    ++current_resource;
    current_time = max_time;
  }

  if (current_resource != last_resource && building_id != -1) {
    if (building_id < 0) throw std::out_of_range("resource_generation: building_id " + std::to_string(building_id));
    save_document data = load_save_file(rt());
    auto& element = read_element(data, "building_obj", static_cast<std::size_t>(building_id));
    if (!element.is_object()) throw std::runtime_error("save file: building_obj element is not an object");
    element["storage"] = current_resource;
    store_save_file(rt(), data);
  }
  last_resource = current_resource;
}

}  // namespace vantorel::game
