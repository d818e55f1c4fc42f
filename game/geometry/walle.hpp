// A marker that stands halfway between the player and the camera (in x and z), 0.3 above the
// ground, placed anew every frame.
#pragma once

#include "engine/component.hpp"

namespace vantorel::game {

class walle : public engine::component {
public:
  void update() override;
};

}  // namespace vantorel::game
