// The loading bar before the fade takes it over: creeps to 0.3 a small step per frame.
#pragma once

#include "engine/component.hpp"
#include "engine/ui.hpp"

namespace vantorel::game {

class loading_bar : public engine::component {
public:
  engine::image* loading_bar_fill = nullptr;

  void update() override;
};

}  // namespace vantorel::game
