/*
 * Plays the button's sound and moves the panel sideways by a share of the screen width, with the
 * state string choosing the direction. start() must have run first, since the press uses the sound
 * it stored.
 */
#include "game/ui/resource_ui_select.hpp"

#include <cmath>
#include <stdexcept>

#include "engine/runtime.hpp"
#include "engine/wired.hpp"
#include "game/ui/button_sound.hpp"

namespace vantorel::game {

void resource_ui_select::start() { source_ = &own_sound(*this); }

void resource_ui_select::switching_ui_state() {
  engine::wired(source_, "resource_ui_select.source").play();
  // An increment of 0 (or below) would send the panel to infinity and never back.
  if (!(increment > 0.0f) || !std::isfinite(increment))
    throw std::logic_error("resource_ui_select: increment must be above 0");
  engine::scene_object& panel = engine::wired(resource_ui, "resource_ui_select.resource_ui");
  // A screen 1920 wide with an increment of 4 gives a slide of 480.
  const float d = static_cast<float>(rt().screen().width) / increment;
  if (resource_ui_state == "closed") {
    resource_ui_state = "open";
    panel.translate_world({-d, 0.0f, 0.0f});
  } else if (resource_ui_state == "open") {
    resource_ui_state = "closed";
    panel.translate_world({d, 0.0f, 0.0f});
  }
}

}  // namespace vantorel::game
