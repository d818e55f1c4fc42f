#include "engine/ui.hpp"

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
  for (auto& b : on_click_) map.remap(b.target);
}

}  // namespace vantorel::engine
