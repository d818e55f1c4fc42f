// A panel's close button; the tutorial's close button also lets the tutorial button open it again.
#pragma once

#include "engine/audio.hpp"
#include "engine/component.hpp"
#include "engine/scene_object.hpp"

namespace vantorel::game {

class close_menu : public engine::component {
public:
  engine::scene_object* canvas = nullptr;           // the panel to hide
  engine::scene_object* tutorial_button = nullptr;  // carries the tutorial's open_menu

  void canvas_close();
  void canvas_close_tutorial();

private:
  engine::audio_source* source_ = nullptr;
};

}  // namespace vantorel::game
