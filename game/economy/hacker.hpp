// The hacker button, offered from level 7: pressing it sets the save file's "hacker" flag, from
// which the HackerMan achievement follows.
#pragma once

#include "engine/component.hpp"
#include "engine/scene_object.hpp"

namespace vantorel::game {

class hacker : public engine::component {
public:
  engine::scene_object* self = nullptr;  // the button's own object

  // Hides the button up to level 6; a level reached during play shows it at the next scene load.
  void start() override;
  // Bound to the button.
  void clicked();
};

}  // namespace vantorel::game
