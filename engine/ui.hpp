// On-screen UI elements as components: where an element sits, text labels, images with a fill
// amount, opacity groups, buttons with bound methods, text entries. The renderer draws them;
// headless runs and tests only read and press them.
#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/colour.hpp"
#include "engine/component.hpp"
#include "engine/vector.hpp"

namespace vantorel::engine {

// Placement on the screen: `anchor` is a point of the screen in [0, 1]² (0, 0 bottom left), the
// element's centre lies `offset` pixels from it, and it is `size` pixels large.
struct ui_rect {
  vector2 anchor{0.5f, 0.5f};
  vector2 offset;
  vector2 size{160.0f, 40.0f};
};

class ui_element : public component {
public:
  ui_rect rect;
};

class text_label : public ui_element {
public:
  std::string text;
  float font_size = 18.0f;
  colour tint = colour::white();
  // Hung in the world at the object's position (counts and timers above buildings) instead of on the screen.
  bool in_world = false;
};

class image : public ui_element {
public:
  colour tint = colour::white();
  // The part of the image shown, from the left: 0 none, 1 all.
  float fill_amount = 1.0f;
};

// One opacity for a panel and everything under it.
class canvas_group : public ui_element {
public:
  float alpha = 1.0f;
};

class button : public ui_element {
public:
  std::string label;
  bool interactable = true;

  // Binds a method to the press. Bindings run in the order they were made. In a copy of the
  // button, a method bound on a component of the copied tree is bound on the copy's counterpart.
  void bind(std::function<void()> action) {
    on_click_.push_back({nullptr, [action = std::move(action)](component*) { action(); }});
  }
  template <class T> void bind(T* target, void (T::*method)()) {
    if constexpr (std::is_base_of_v<component, T>)
      on_click_.push_back({target, [method](component* t) { (static_cast<T*>(t)->*method)(); }});
    else
      on_click_.push_back({nullptr, [target, method](component*) { (target->*method)(); }});
  }
  // Presses the button: each binding runs; one that throws is logged and the next still runs.
  void press();
  std::size_t binding_count() const { return on_click_.size(); }

  void copied(const copy_map& map) override;

private:
  struct binding {
    component* target = nullptr;  // the component whose method is bound, if it is one
    std::function<void(component*)> call;
  };
  std::vector<binding> on_click_;
};

class text_entry : public ui_element {
public:
  std::string text;
  std::string placeholder;
  int character_limit = 0;  // 0: no limit
};

}  // namespace vantorel::engine
