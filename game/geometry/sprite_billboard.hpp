// Keeps a flat picture turned like the main camera (its pitch and yaw, never its roll), once per
// frame after all per-frame work.
#pragma once

#include "engine/component.hpp"

namespace vantorel::game {

class sprite_billboard : public engine::component {
public:
  void late_update() override;
};

}  // namespace vantorel::game
