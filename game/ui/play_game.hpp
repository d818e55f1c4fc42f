// The play button: loads the game world.
#pragma once

#include "engine/component.hpp"

namespace vantorel::game {

class play_game : public engine::component {
public:
  void play_game_button();
};

}  // namespace vantorel::game
