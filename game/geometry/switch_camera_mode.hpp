// The view button: toggles the camera between the low oblique view and the high view straight
// down, plays a click and counts the presses for the achievements.
#pragma once

#include <cstdint>

#include "engine/audio.hpp"
#include "engine/component.hpp"
#include "engine/scene_object.hpp"

namespace vantorel::game {

class switch_camera_mode : public engine::component {
public:
  // The camera whose pose the switch sets; set in the scene.
  engine::scene_object* main_camera = nullptr;
  // The click, on this object; looked up at start.
  engine::audio_source* source = nullptr;
  // Presses since the program started; never reset.
  static inline std::int32_t achievement_camera = 0;

  void start() override;

  // Bound to the view button.
  void switching_camera_mode();

private:
  engine::scene_object& camera_object() const;
};

}  // namespace vantorel::game
