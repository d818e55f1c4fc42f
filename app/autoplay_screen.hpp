// What the autoplayer sees and touches: the numbers on the game's labels, the panels and pop-ups
// that are shown, and the buttons found by what they do, pressed as a person presses them.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "engine/scene_object.hpp"
#include "engine/ui.hpp"

namespace vantorel::app {

// The whole number a label shows, such as 202 in ": 202" or 3 in "Level 3"; none when it shows
// no digits.
std::optional<long long> number_on(const std::string& text);

class autoplay_screen {
public:
  explicit autoplay_screen(engine::runtime& rt) : rt_(rt) {}

  // Every component of this type on a shown object of the active scene.
  template <class T> std::vector<T*> shown() const {
    if (rt_.active_scene() == nullptr) return {};
    return rt_.current().find_components<T>();
  }
  // Every component of this type in the active scene, shown or hidden (pages not open yet).
  template <class T> std::vector<T*> every() const {
    std::vector<T*> found;
    for (engine::component* c : every_of(typeid(T), [](engine::component* each) { return dynamic_cast<T*>(each) != nullptr; }))
      found.push_back(static_cast<T*>(c));
    return found;
  }
  template <class T> T* first_shown() const {
    const auto all = shown<T>();
    return all.empty() ? nullptr : all.front();
  }
  // A shown, pressable button that runs a method of `target` (of this one method, when given).
  engine::button* button_for(const engine::component* target) const;
  template <class T> engine::button* button_for(const T* target, void (T::*method)()) const {
    for (engine::button* b : shown<engine::button>())
      if (b->interactable && b->bound_to(target, method)) return b;
    return nullptr;
  }
  // Presses a button as a finger does: a touch laid on its middle, lifted in the next frame. What
  // the touch meets there is the game's to say, as for a person. Logs the press.
  void press(engine::button& b, const std::string& why);
  // Lays a finger on a screen point (pixels from the bottom left) for the next frame.
  void touch(engine::vector2 point);
  // Lifts a finger laid in the frame before; false when none is down.
  bool lift();
  engine::runtime& rt() const { return rt_; }

private:
  // The components of one type, found once for each set of objects and components the scene has.
  const std::vector<engine::component*>& every_of(const std::type_info& type,
                                                  bool (*is)(engine::component*)) const;

  engine::runtime& rt_;
  std::optional<engine::vector2> finger_down_;
  struct found_components {
    const engine::scene* scene = nullptr;
    std::uint64_t version = 0;
    std::size_t objects = 0;
    std::vector<engine::component*> components;
  };
  mutable std::map<std::type_index, found_components> found_;
};

// Whether `object` is `ancestor` or lies under it.
bool lies_under(const engine::scene_object& object, const engine::scene_object& ancestor);

}  // namespace vantorel::app
