// Tolerant comparisons of vectors for the tests.
#pragma once

#include <cmath>

#include <gtest/gtest.h>

#include "engine/vector.hpp"

namespace vantorel::test {

// Each axis is judged alone and the limit itself passes, so a vector off by 0.00009 on all three
// axes is near, although it lies about 0.00016 away. A NaN in either vector fails, as it compares
// false.
inline testing::AssertionResult near(const engine::vector3& got, const engine::vector3& want, float tolerance = 1e-4f) {
  if (std::abs(got.x - want.x) <= tolerance && std::abs(got.y - want.y) <= tolerance &&
      std::abs(got.z - want.z) <= tolerance)
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << "got (" << got.x << ", " << got.y << ", " << got.z << "), want (" << want.x
                                     << ", " << want.y << ", " << want.z << ")";
}

// The default tolerance is ten times wider than for vector3.
inline testing::AssertionResult near(const engine::vector2& got, const engine::vector2& want, float tolerance = 1e-3f) {
  if (std::abs(got.x - want.x) <= tolerance && std::abs(got.y - want.y) <= tolerance) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "got (" << got.x << ", " << got.y << "), want (" << want.x << ", " << want.y
                                     << ")";
}

// Each component within `tolerance`, reported component by component.
inline void expect_near(const engine::vector3& got, const engine::vector3& want, float tolerance = 1e-4f) {
  // EXPECT_NEAR goes on after a failure, so one call can report all three axes.
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.z, want.z, tolerance);
}

}  // namespace vantorel::test
