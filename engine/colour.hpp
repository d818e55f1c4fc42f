// An RGBA colour with components in [0, 1].
#pragma once

namespace vantorel::engine {

// A plain value that defaults to opaque white; equality compares the four floats exactly, so
// colours that differ only by rounding are unequal.
struct colour {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;

  friend bool operator==(const colour&, const colour&) = default;

  static constexpr colour white() { return {1, 1, 1, 1}; }
  static constexpr colour black() { return {0, 0, 0, 1}; }
  static constexpr colour grey() { return {0.5f, 0.5f, 0.5f, 1}; }
  static constexpr colour cyan() { return {0, 1, 1, 1}; }
  static constexpr colour red() { return {1, 0, 0, 1}; }
};

}  // namespace vantorel::engine
