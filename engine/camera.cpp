/*
 * Converts between screen pixels and world space from the runtime's screen size and the owner's
 * position and rotation. Both directions scale by the tangent of half the vertical field of view,
 * with x widened by the aspect, so a change to one must be mirrored in the other.
 */
#include "engine/camera.hpp"

#include <cmath>

#include <glm/trigonometric.hpp>

#include "engine/runtime.hpp"
#include "engine/scene_object.hpp"

namespace vantorel::engine {

float camera::aspect() const {
  const auto s = rt().screen();
  return s.height > 0 ? static_cast<float>(s.width) / static_cast<float>(s.height) : 1.0f;
}

ray camera::screen_point_to_ray(const vector2& p) const {
  const auto s = rt().screen();
  // On a screen 800 wide, x = 600 gives 2 * 600 / 800 - 1 = 0.5, halfway from centre to right
  // edge.
  const float ndc_x = 2.0f * p.x / static_cast<float>(s.width) - 1.0f;
  const float ndc_y = 2.0f * p.y / static_cast<float>(s.height) - 1.0f;
  const float tan_half = std::tan(glm::radians(field_of_view) * 0.5f);
  const vector3 local{ndc_x * tan_half * aspect(), ndc_y * tan_half, 1.0f};
  const quaternion rot = owner().rotation();
  const vector3 dir = (rot * local).normalized();
  // The unnormalized local has z = 1, so scaling it by near_clip lands exactly on the near plane.
  return {owner().position() + rot * (local * near_clip), dir};
}

vector3 camera::world_to_screen_point(const vector3& world) const {
  const auto s = rt().screen();
  const vector3 local = owner().rotation().inverse() * (world - owner().position());
  const float tan_half = std::tan(glm::radians(field_of_view) * 0.5f);
  // Returning here avoids dividing by a zero depth and mirroring points behind the camera; callers
  // recognise the case by z not being positive.
  if (local.z <= 0.0f) return {0.0f, 0.0f, local.z};
  const float ndc_x = local.x / (local.z * tan_half * aspect());
  const float ndc_y = local.y / (local.z * tan_half);
  return {(ndc_x + 1.0f) * 0.5f * static_cast<float>(s.width), (ndc_y + 1.0f) * 0.5f * static_cast<float>(s.height),
          local.z};
}

}  // namespace vantorel::engine
