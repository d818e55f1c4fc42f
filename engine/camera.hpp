// A perspective camera looking along its object's forward axis; it turns screen points into rays.
#pragma once

#include "engine/component.hpp"
#include "engine/physics.hpp"
#include "engine/vector.hpp"

namespace vantorel::engine {

class camera : public component {
public:
  float field_of_view = 60.0f;  // vertical, degrees
  float near_clip = 0.3f;
  float far_clip = 5000.0f;
  // The scene's main camera is the first active camera marked main (else the first active camera).
  bool main = false;

  // The ray from the camera through a screen point (pixels, origin bottom left, y up), starting on
  // the near plane.
  ray screen_point_to_ray(const vector2& screen_point) const;
  // The screen point (pixels, origin bottom left) of a world position, and its depth along the view.
  vector3 world_to_screen_point(const vector3& world) const;
  float aspect() const;
};

}  // namespace vantorel::engine
