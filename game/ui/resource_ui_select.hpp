// The resource panel's button: slides the panel in from the side of the screen, and out again.
#pragma once

#include <string>

#include "engine/audio.hpp"
#include "engine/component.hpp"
#include "engine/scene_object.hpp"

namespace vantorel::game {

class resource_ui_select : public engine::component {
public:
  engine::scene_object* resource_ui = nullptr;  // the panel; its position is moved
  std::string resource_ui_state = "closed";     // "open" or "closed"
  // The slide is the screen width divided by this; it must be above 0.
  float increment = 0.0f;

  void start() override;
  // Open slides the panel left (towards negative x), closed slides it back right.
  void switching_ui_state();

private:
  engine::audio_source* source_ = nullptr;
};

}  // namespace vantorel::game
