/*
 * Places UI elements on the screen, orders them for drawing and routes touches to buttons. A touch
 * goes through touch_ui to ui_element_at, which sorts the elements as for drawing and searches
 * from the last drawn back, so what is seen on top is hit first. The button found then runs its
 * bindings through the runtime's guarded call.
 */
#include "engine/ui.hpp"

#include <algorithm>

#include "engine/runtime.hpp"
#include "engine/scene_object.hpp"

namespace vantorel::engine {

void button::press() {
  if (!interactable) return;
  // The bindings may hide this button or load a scene; work on a copy of the list.
  const auto actions = on_click_;
  for (const auto& action : actions) rt().guarded(owner().name(), "button", [&action] { action.call(action.target); });
}

void button::copied(const copy_map& map) {
  // Passes each bound target through the map, so that a copied button can call the copy's
  // components; bindings without a component hold null here.
  for (auto& b : on_click_) map.remap(b.target);
}

screen_box screen_box_of(const ui_element& element, vector2 screen) {
  const ui_rect& r = element.rect;
  const vector3 moved = element.owner().position();
  // On an 800 by 600 screen, anchor (0.5, 0.5), offset (0, 100) and an object at the origin give
  // centre (400, 400); size 160 by 40 then spans (320, 380) to (480, 420).
  const vector2 centre{r.anchor.x * screen.x + r.offset.x + moved.x, r.anchor.y * screen.y + r.offset.y + moved.y};
  const vector2 half{r.size.x * 0.5f, r.size.y * 0.5f};
  return {{centre.x - half.x, centre.y - half.y}, {centre.x + half.x, centre.y + half.y}};
}

float group_alpha(const scene_object& object) {
  float alpha = 1.0f;
  for (const scene_object* o = &object; o != nullptr; o = o->parent())
    for (const canvas_group* g : o->get_components<canvas_group>()) alpha *= g->alpha;
  return alpha;
}

namespace {

// The object's place in a walk of the scene's tree: root creation order, then child places.
std::vector<std::size_t> tree_path(const scene_object& object) {
  // Collected from the object upward, then reversed so the root comes first. The second child of
  // the root with creation order 3 gets {3, 1}; its parent's {3} is a prefix of that and sorts
  // before it.
  std::vector<std::size_t> path;
  const scene_object* o = &object;
  for (; o->parent() != nullptr; o = o->parent()) {
    const auto& siblings = o->parent()->children();
    path.push_back(static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), o) - siblings.begin()));
  }
  path.push_back(o->creation_order());
  std::reverse(path.begin(), path.end());
  return path;
}

}  // namespace

bool takes_touches(const ui_element& e) {
  // A text_entry is also a text_label, so the second cast lets it back in.
  return dynamic_cast<const text_label*>(&e) == nullptr || dynamic_cast<const text_entry*>(&e) != nullptr;
}

void sort_for_drawing(std::vector<ui_element*>& elements) {
  std::vector<std::pair<std::vector<std::size_t>, ui_element*>> keyed;
  keyed.reserve(elements.size());
  for (ui_element* e : elements) keyed.emplace_back(tree_path(e->owner()), e);
  // Stable: elements of one object keep the order they were added in.
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 0; i < elements.size(); ++i) elements[i] = keyed[i].second;
}

ui_element* ui_element_at(const scene& s, vector2 screen, vector2 point) {
  std::vector<ui_element*> elements = s.find_components<ui_element>();
  sort_for_drawing(elements);
  for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
    ui_element* e = *it;
    if (!takes_touches(*e) || group_alpha(e->owner()) <= 0.0f) continue;
    if (screen_box_of(*e, screen).contains(point)) return e;
  }
  return nullptr;
}

button* touch_ui(const scene& s, vector2 screen, vector2 point) {
  // Only the topmost element counts: an image over a button stops the touch, and the button
  // beneath is not tried.
  auto* b = dynamic_cast<button*>(ui_element_at(s, screen, point));
  if (b == nullptr || !b->interactable) return nullptr;
  b->press();
  return b;
}

int press_by_label(const scene& s, std::string_view label) {
  int pressed = 0;
  for (button* b : s.find_components<button>()) {
    // An earlier press of this call may have hidden it.
    if (b->label != label || !b->interactable || !b->owner().active_in_hierarchy()) continue;
    b->press();
    ++pressed;
  }
  return pressed;
}

}  // namespace vantorel::engine
