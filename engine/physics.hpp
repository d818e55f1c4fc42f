// Colliders and the physics queries: which colliders touch a sphere, and the nearest hit of a ray.
#pragma once

#include <optional>
#include <vector>

#include "engine/component.hpp"
#include "engine/vector.hpp"

namespace vantorel::engine {

struct ray {
  vector3 origin;
  vector3 direction;  // unit length
  vector3 point_at(float distance) const { return origin + direction * distance; }
};

class collider : public component {
public:
  vector3 centre;  // in the object's own space
  bool enabled = true;

  // Whether the collider touches the sphere (surfaces touching count).
  virtual bool overlaps_sphere(const vector3& world_centre, float radius) const = 0;
  // Distance along the ray (unit direction) to where it enters the collider, if it does; a ray
  // that starts inside the collider does not hit it.
  virtual std::optional<float> raycast(const ray& r) const = 0;
};

// A sphere around `centre`, its radius scaled by the object's largest scale component.
class sphere_collider : public collider {
public:
  float radius = 0.5f;
  bool overlaps_sphere(const vector3& world_centre, float r) const override;
  std::optional<float> raycast(const ray& r) const override;
};

// A box of `size` around `centre`, turned and scaled with the object.
class box_collider : public collider {
public:
  vector3 size = vector3::one();
  bool overlaps_sphere(const vector3& world_centre, float r) const override;
  std::optional<float> raycast(const ray& r) const override;
};

struct raycast_hit {
  collider* hit = nullptr;
  vector3 point;
  float distance = 0.0f;
};

}  // namespace vantorel::engine
