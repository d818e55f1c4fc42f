// Forward and back buttons: the next or the previous scene of the build list.
#pragma once

#include "engine/component.hpp"

namespace vantorel::game {

class scene_switcher : public engine::component {
public:
  void sceneForward();
  void sceneBack();
};

}  // namespace vantorel::game
