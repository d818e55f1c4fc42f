// On-screen UI elements as components: where an element sits, text labels, images with a fill
// amount, opacity groups, buttons with bound methods, text entries; and where on the screen they
// land, which one a touch lands on, and the order they are drawn in. The renderer draws them;
// headless runs and tests read them and press them by label or by touching a screen point.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/colour.hpp"
#include "engine/component.hpp"
#include "engine/vector.hpp"

namespace vantorel::engine {

class scene;
class scene_object;

// Placement on the screen: `anchor` is a point of the screen in [0, 1]² (0, 0 bottom left), the
// element's centre lies `offset` pixels from it, and it is `size` pixels large. A screen element
// also moves with its object: the object's world x and y are added to the offset as pixels, so a
// panel a script moves slides on screen with everything under it.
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
  // Each line centred in the element's width instead of starting at its left edge.
  bool centred = false;
};

class image : public ui_element {
public:
  colour tint = colour::white();
  // The part of the image shown, from the left: 0 none, 1 all.
  float fill_amount = 1.0f;
  float corner_radius = 0.0f;
  // An edge line around the image; none when its alpha is 0.
  colour edge{0.0f, 0.0f, 0.0f, 0.0f};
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
  colour tint{0.22f, 0.40f, 0.66f, 1.0f};
  colour label_tint = colour::white();
  float font_size = 20.0f;

  // Binds a method to the press. Bindings run in the order they were made. In a copy of the
  // button, a method bound on a component of the copied tree is bound on the copy's counterpart.
  void bind(std::function<void()> action) {
    on_click_.push_back({nullptr, [action = std::move(action)](component*) { action(); }, {}, nullptr});
  }
  template <class T> void bind(T* target, void (T::*method)()) {
    if constexpr (std::is_base_of_v<component, T>)
      on_click_.push_back({target, [method](component* t) { (static_cast<T*>(t)->*method)(); },
                           [method](const void* other) { return *static_cast<void (T::* const*)()>(other) == method; },
                           &typeid(method)});
    else
      on_click_.push_back({nullptr, [target, method](component*) { (target->*method)(); }, {}, nullptr});
  }
  // Whether a press runs this method of this component (a player that reads the screen finds its
  // buttons by what they do, whatever their labels say).
  template <class T> bool bound_to(const T* target, void (T::*method)()) const {
    for (const auto& b : on_click_)
      if (b.target == target && b.method_type != nullptr && *b.method_type == typeid(method) && b.same_method(&method)) return true;
    return false;
  }
  // Whether a press runs any method of this component.
  bool bound_to(const component* target) const {
    for (const auto& b : on_click_)
      if (target != nullptr && b.target == target) return true;
    return false;
  }
  // Presses the button: each binding runs; one that throws is logged and the next still runs.
  void press();
  std::size_t binding_count() const { return on_click_.size(); }

  void copied(const copy_map& map) override;

private:
  struct binding {
    component* target = nullptr;  // the component whose method is bound, if it is one
    std::function<void(component*)> call;
    std::function<bool(const void*)> same_method;  // compares a member pointer of the bound method's type
    const std::type_info* method_type = nullptr;
  };
  std::vector<binding> on_click_;
};

// A label the player types into: `text` is what was typed, `placeholder` shows while it is empty.
class text_entry : public text_label {
public:
  std::string placeholder;
  int character_limit = 0;  // 0: no limit
};

// Where an element lies on a screen of `screen` pixels, in pixels from the bottom left.
struct screen_box {
  vector2 min;
  vector2 max;
  bool contains(vector2 point) const {
    return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
  }
  vector2 centre() const { return {(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f}; }
};
screen_box screen_box_of(const ui_element& element, vector2 screen);

// The product of the opacity groups on the object and every object above it.
float group_alpha(const scene_object& object);

// Puts elements in drawing order: an object's elements after its parent's and before its next
// sibling's, roots in creation order; so children are drawn over their parents and a later panel
// over an earlier one.
void sort_for_drawing(std::vector<ui_element*>& elements);

// Buttons, text entries and images take touches; text labels let them through.
bool takes_touches(const ui_element& element);

// The element a touch at `point` lands on: of the shown, visible screen elements that take touches
// (buttons, text entries, images; not text labels), the one drawn last that holds the point.
ui_element* ui_element_at(const scene& s, vector2 screen, vector2 point);
// A touch at a screen point: presses the button it lands on if that button is interactable.
// Returns the button pressed, or null when the touch met no such button.
button* touch_ui(const scene& s, vector2 screen, vector2 point);
// Presses every shown, interactable button of that label, in creation order; returns how many.
int press_by_label(const scene& s, std::string_view label);

}  // namespace vantorel::engine
