// The level button: shows the text box of the player's current level, or hides it again.
#pragma once

#include <string>
#include <vector>

#include "engine/audio.hpp"
#include "engine/component.hpp"
#include "engine/scene_object.hpp"

namespace vantorel::game {

class level_textbox_script : public engine::component {
public:
  std::vector<engine::scene_object*> level_textbox;  // entry k for level k+1, levels 1 to 10
  std::string state = "closed";                      // "open" or "closed"

  // Toggles the current level's box. A level the boxes do not cover (outside 1 to 10, or beyond
  // the wired entries) changes nothing and is logged.
  void open_level_textbox_canvas();

private:
  engine::audio_source* sources_ = nullptr;
};

}  // namespace vantorel::game
