// Paints a grey ring of line segments around its object once, when the object starts (for show:
// the range tests of the game use radii of their own).
#pragma once

#include <cstdint>

#include "engine/component.hpp"

namespace vantorel::game {

class radius : public engine::component {
public:
  // The ring's radius in world units (0.1 to 100) and its number of straight pieces (3 to 256).
  float radius_size = 10.0f;
  std::int32_t numSegments = 128;

  void start() override;

  // Draws the ring with the line renderer of this object, in world space at the object's position.
  void DoRenderer();
};

}  // namespace vantorel::game
