#include "engine/quaternion.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace vantorel::engine {

namespace {

float wrap_degrees(float degrees) {
  float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped < 0.0f) wrapped += 360.0f;
  if (wrapped >= 360.0f) wrapped -= 360.0f;
  return wrapped;
}

}  // namespace

quaternion quaternion::euler(float pitch, float yaw, float roll) {
  const glm::quat qy = glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0));
  const glm::quat qx = glm::angleAxis(glm::radians(pitch), glm::vec3(1, 0, 0));
  const glm::quat qz = glm::angleAxis(glm::radians(roll), glm::vec3(0, 0, 1));
  return quaternion(glm::normalize(qy * qx * qz));
}

quaternion quaternion::angle_axis(float degrees, const vector3& axis) {
  return quaternion(glm::angleAxis(glm::radians(degrees), glm::normalize(axis.glm())));
}

quaternion quaternion::look_rotation(const vector3& forward, const vector3& up) {
  const vector3 f = forward.normalized();
  if (f == vector3::zero()) return identity();
  vector3 r = vector3::cross(up, f).normalized();
  if (r == vector3::zero()) r = vector3::cross(vector3::forward(), f).normalized();
  if (r == vector3::zero()) r = vector3::right();
  const vector3 u = vector3::cross(f, r);
  const glm::mat3 basis(r.glm(), u.glm(), f.glm());  // columns: x, y, z axes
  return quaternion(glm::normalize(glm::quat_cast(basis)));
}

vector3 quaternion::euler_angles() const {
  // R = Ry(yaw) * Rx(pitch) * Rz(roll); read the angles back from its matrix.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));  // m[column][row]
  const float m12 = m[2][1];                              // row 1, column 2 = -sin(pitch)
  const float sin_pitch = std::clamp(-m12, -1.0f, 1.0f);
  float pitch = std::asin(sin_pitch);
  float yaw = 0.0f;
  float roll = 0.0f;
  if (std::abs(sin_pitch) < 0.9999999f) {
    yaw = std::atan2(m[2][0], m[2][2]);   // row 0 col 2, row 2 col 2
    roll = std::atan2(m[0][1], m[1][1]);  // row 1 col 0, row 1 col 1
  } else {
    // Looking straight up or down: yaw and roll turn about the same axis; put it all in yaw.
    yaw = std::atan2(-m[0][2], m[0][0]);  // row 2 col 0, row 0 col 0
    roll = 0.0f;
  }
  return {wrap_degrees(glm::degrees(pitch)), wrap_degrees(glm::degrees(yaw)), wrap_degrees(glm::degrees(roll))};
}

bool quaternion::operator==(const quaternion& o) const {
  return std::abs(glm::dot(q, o.q)) > 1.0f - 1e-6f;
}

}  // namespace vantorel::engine
