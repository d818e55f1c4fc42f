// Rotations as unit quaternions over GLM, with Euler angles in degrees.
// The world is left-handed: x east, y up, z north. Euler angles are pitch about x, yaw about y and
// roll about z, applied roll first, then pitch, then yaw. A positive yaw turns the forward
// direction from north towards east; a positive pitch tilts it downwards.
#pragma once

#include <glm/gtc/quaternion.hpp>

#include "engine/vector.hpp"

namespace vantorel::engine {

struct quaternion {
  glm::quat q{1.0f, 0.0f, 0.0f, 0.0f};  // w, x, y, z

  quaternion() = default;
  explicit quaternion(const glm::quat& value) : q(value) {}

  static quaternion identity() { return {}; }
  // Roll about z, then pitch about x, then yaw about y; angles in degrees.
  static quaternion euler(float pitch, float yaw, float roll);
  static quaternion euler(const vector3& angles) { return euler(angles.x, angles.y, angles.z); }
  static quaternion angle_axis(float degrees, const vector3& axis);
  // The rotation whose forward (z) axis points along `forward` and whose up axis is as near `up` as possible.
  static quaternion look_rotation(const vector3& forward, const vector3& up = vector3::up());

  // (pitch, yaw, roll) in degrees, each in [0, 360).
  vector3 euler_angles() const;

  quaternion operator*(const quaternion& o) const { return quaternion(q * o.q); }
  vector3 operator*(const vector3& v) const { return vector3(q * v.glm()); }
  quaternion inverse() const { return quaternion(glm::inverse(q)); }
  // Same rotation: the dot product of the two unit quaternions is 1 within float precision.
  bool operator==(const quaternion& o) const;
};

}  // namespace vantorel::engine
