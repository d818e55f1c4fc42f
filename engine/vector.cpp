/*
 * Holds the vector operations that need a square root, clamping or text formatting, with the 2D
 * and 3D versions following the same rules.
 */
#include "engine/vector.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace vantorel::engine {

float vector2::magnitude() const { return std::sqrt(sqr_magnitude()); }

float vector3::magnitude() const { return std::sqrt(sqr_magnitude()); }

vector2 vector2::normalized() const {
  const float length = magnitude();
  // The length check keeps a zero vector from being divided by 0; (3, 4) has length 5 and gives
  // (0.6, 0.8).
  if (length > normalize_epsilon) return *this / length;
  return {};
}

vector3 vector3::normalized() const {
  const float length = magnitude();
  if (length > normalize_epsilon) return *this / length;
  return zero();
}

vector3 vector3::lerp(const vector3& a, const vector3& b, float t) {
  // Clamping keeps the result between the ends: t of 1.5 counts as 1 and gives b, up to rounding.
  t = std::clamp(t, 0.0f, 1.0f);
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

std::string to_string(const vector3& v) { return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z); }
std::string to_string(const vector2& v) { return fmt::format("({:.2f}, {:.2f})", v.x, v.y); }
std::ostream& operator<<(std::ostream& out, const vector3& v) { return out << to_string(v); }
std::ostream& operator<<(std::ostream& out, const vector2& v) { return out << to_string(v); }

}  // namespace vantorel::engine
