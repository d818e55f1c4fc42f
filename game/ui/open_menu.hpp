// A menu button that opens its panel, or toggles it; the tutorial's button opens the tutorial by
// itself for a new player and remembers, for the whole run, that the player opened it.
#pragma once

#include <string>

#include "engine/audio.hpp"
#include "engine/component.hpp"
#include "engine/scene_object.hpp"

namespace vantorel::game {

class open_menu : public engine::component {
public:
  engine::scene_object* level_textbox = nullptr;  // the panel this button opens
  std::string state = "closed";                   // "open" or "closed"
  std::string type;                               // "tutorial" marks the tutorial button

  // False when the program starts; set when the player opens the tutorial; never stored.
  static inline bool tutorial_achievement = false;

  // Takes the button's sound; the tutorial opens itself up to level 1.
  void start() override;
  // Toggles the panel; the tutorial's button only opens it.
  void open_level_textbox_canvas();
  // Only opens the panel.
  void open_canvas();

private:
  engine::audio_source* source_ = nullptr;
};

}  // namespace vantorel::game
