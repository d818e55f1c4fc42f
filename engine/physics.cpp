/*
 * Answers sphere-overlap and ray queries for sphere and box colliders, working from the owner's
 * current transform on each call. Distances stay in world units because scale goes into the radius
 * or half extents. The queries do not read the enabled flag, so callers must filter on it.
 */
#include "engine/physics.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scene_object.hpp"

namespace vantorel::engine {

namespace {

float max_abs_component(const vector3& v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }

}  // namespace

bool sphere_collider::overlaps_sphere(const vector3& world_centre, float r) const {
  const vector3 c = owner().transform_point(centre);
  const float reach = radius * max_abs_component(owner().lossy_scale()) + r;
  // Comparing squares avoids a square root.
  return (c - world_centre).sqr_magnitude() <= reach * reach;
}

std::optional<float> sphere_collider::raycast(const ray& r) const {
  const vector3 c = owner().transform_point(centre);
  const float rad = radius * max_abs_component(owner().lossy_scale());
  const vector3 oc = r.origin - c;
  const float b = vector3::dot(oc, r.direction);
  const float cc = vector3::dot(oc, oc) - rad * rad;
  if (cc < 0.0f) return std::nullopt;  // the ray starts inside the sphere
  const float disc = b * b - cc;
  if (disc < 0.0f) return std::nullopt;
  // Nearer root of t² + 2bt + cc = 0, which needs a unit direction. From 5 units before the centre
  // with radius 1: b = -5, cc = 24, disc = 1, so t = 4.
  const float t = -b - std::sqrt(disc);
  if (t < 0.0f) return std::nullopt;
  return t;
}

bool box_collider::overlaps_sphere(const vector3& world_centre, float r) const {
  // In the box's own frame (unscaled axes), find the box point nearest to the sphere's centre.
  const vector3 scale = owner().lossy_scale();
  const vector3 half = vector3::scale(size, scale) * 0.5f;
  const vector3 c = owner().transform_point(centre);
  const vector3 local = owner().rotation().inverse() * (world_centre - c);
  // The absolute values keep clamp's bounds in order when a scale is negative.
  const vector3 nearest{std::clamp(local.x, -std::abs(half.x), std::abs(half.x)),
                        std::clamp(local.y, -std::abs(half.y), std::abs(half.y)),
                        std::clamp(local.z, -std::abs(half.z), std::abs(half.z))};
  return (local - nearest).sqr_magnitude() <= r * r;
}

std::optional<float> box_collider::raycast(const ray& r) const {
  const vector3 scale = owner().lossy_scale();
  const vector3 half = vector3::scale(size, scale) * 0.5f;
  const vector3 c = owner().transform_point(centre);
  const quaternion inv = owner().rotation().inverse();
  const vector3 o = inv * (r.origin - c);
  const vector3 d = inv * r.direction;
  // Starting at 0 rejects boxes behind the origin, whose exit distance is negative.
  float t_min = 0.0f;
  float t_max = std::numeric_limits<float>::max();
  const float os[3] = {o.x, o.y, o.z};
  const float ds[3] = {d.x, d.y, d.z};
  const float hs[3] = {std::abs(half.x), std::abs(half.y), std::abs(half.z)};
  if (std::abs(o.x) < hs[0] && std::abs(o.y) < hs[1] && std::abs(o.z) < hs[2]) return std::nullopt;  // starts inside
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to this pair of faces would divide by nearly zero; it misses unless it
    // already runs between them.
    if (std::abs(ds[i]) < 1e-12f) {
      if (os[i] < -hs[i] || os[i] > hs[i]) return std::nullopt;
      continue;
    }
    float t1 = (-hs[i] - os[i]) / ds[i];
    float t2 = (hs[i] - os[i]) / ds[i];
    if (t1 > t2) std::swap(t1, t2);
    // Keep the latest entry and earliest exit over the axes. Half extent 1, origin -5 and
    // direction 1 give 4 and 6.
    t_min = std::max(t_min, t1);
    t_max = std::min(t_max, t2);
    if (t_min > t_max) return std::nullopt;
  }
  return t_min;
}

}  // namespace vantorel::engine
