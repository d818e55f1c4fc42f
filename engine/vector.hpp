// The engine's vector types: 32-bit float components over GLM, with the numeric rules scripts rely on.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <ostream>
#include <string>

namespace vantorel::engine {

// Squared length below which two vectors count as equal.
inline constexpr float vector_equality_epsilon = 9.9999994e-11f;
// A vector this short or shorter normalises to the zero vector.
inline constexpr float normalize_epsilon = 0.00001f;

struct vector2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr vector2() = default;
  constexpr vector2(float x_, float y_) : x(x_), y(y_) {}

  vector2 operator+(vector2 o) const { return {x + o.x, y + o.y}; }
  vector2 operator-(vector2 o) const { return {x - o.x, y - o.y}; }
  vector2 operator-() const { return {-x, -y}; }
  vector2 operator*(float s) const { return {x * s, y * s}; }
  vector2 operator/(float s) const { return {x / s, y / s}; }
  vector2& operator+=(vector2 o) { x += o.x; y += o.y; return *this; }
  vector2& operator-=(vector2 o) { x -= o.x; y -= o.y; return *this; }

  float sqr_magnitude() const { return x * x + y * y; }
  float magnitude() const;
  // The unit vector in this direction, or the zero vector when the length is at most normalize_epsilon.
  vector2 normalized() const;
  // Equal when the squared length of the difference is below vector_equality_epsilon.
  bool operator==(vector2 o) const { return (*this - o).sqr_magnitude() < vector_equality_epsilon; }
  // Component-wise exact comparison, for tests of exact values.
  bool exactly(vector2 o) const { return x == o.x && y == o.y; }

  static float distance(vector2 a, vector2 b) { return (a - b).magnitude(); }
  static float dot(vector2 a, vector2 b) { return a.x * b.x + a.y * b.y; }
};

struct vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr vector3() = default;
  constexpr vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  explicit vector3(const glm::vec3& v) : x(v.x), y(v.y), z(v.z) {}
  glm::vec3 glm() const { return {x, y, z}; }

  vector3 operator+(const vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  vector3 operator-(const vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  vector3 operator-() const { return {-x, -y, -z}; }
  vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  vector3& operator+=(const vector3& o) { x += o.x; y += o.y; z += o.z; return *this; }
  vector3& operator-=(const vector3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }

  float sqr_magnitude() const { return x * x + y * y + z * z; }
  float magnitude() const;
  // The unit vector in this direction, or the zero vector when the length is at most normalize_epsilon.
  vector3 normalized() const;
  // Equal when the squared length of the difference is below vector_equality_epsilon.
  bool operator==(const vector3& o) const { return (*this - o).sqr_magnitude() < vector_equality_epsilon; }
  // Component-wise exact comparison, for tests of exact values.
  bool exactly(const vector3& o) const { return x == o.x && y == o.y && z == o.z; }

  static float dot(const vector3& a, const vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static vector3 cross(const vector3& a, const vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float distance(const vector3& a, const vector3& b) { return (a - b).magnitude(); }
  // a + (b - a) * t with t clamped to [0, 1].
  static vector3 lerp(const vector3& a, const vector3& b, float t);
  static vector3 scale(const vector3& a, const vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

  static constexpr vector3 zero() { return {0, 0, 0}; }
  static constexpr vector3 one() { return {1, 1, 1}; }
  static constexpr vector3 up() { return {0, 1, 0}; }
  static constexpr vector3 down() { return {0, -1, 0}; }
  static constexpr vector3 right() { return {1, 0, 0}; }
  static constexpr vector3 left() { return {-1, 0, 0}; }
  // North, the direction an unrotated object faces.
  static constexpr vector3 forward() { return {0, 0, 1}; }
  static constexpr vector3 back() { return {0, 0, -1}; }
};

inline vector3 operator*(float s, const vector3& v) { return v * s; }

// "(x, y, z)" with two decimals, the form the debug log shows vectors in.
std::string to_string(const vector3& v);
std::string to_string(const vector2& v);
std::ostream& operator<<(std::ostream& out, const vector3& v);
std::ostream& operator<<(std::ostream& out, const vector2& v);

}  // namespace vantorel::engine
