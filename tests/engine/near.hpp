// Tolerant comparisons of vectors for the engine tests.
#pragma once

#include <cmath>

#include <gtest/gtest.h>

#include "engine/vector.hpp"

namespace vantorel::test {

// Compares axis by axis, not by distance: with the default tolerance, a difference of 0.00009 on
// all three axes still passes. A NaN fails, since its comparison is false. On failure the result
// carries both vectors, so EXPECT_TRUE prints them.
inline testing::AssertionResult near(const engine::vector3& got, const engine::vector3& want, float tolerance = 1e-4f) {
  if (std::abs(got.x - want.x) <= tolerance && std::abs(got.y - want.y) <= tolerance &&
      std::abs(got.z - want.z) <= tolerance)
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << "got (" << got.x << ", " << got.y << ", " << got.z << "), want (" << want.x
                                     << ", " << want.y << ", " << want.z << ")";
}

// Works as the vector3 form does, but its default tolerance is ten times wider.
inline testing::AssertionResult near(const engine::vector2& got, const engine::vector2& want, float tolerance = 1e-3f) {
  if (std::abs(got.x - want.x) <= tolerance && std::abs(got.y - want.y) <= tolerance) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "got (" << got.x << ", " << got.y << "), want (" << want.x << ", " << want.y
                                     << ")";
}

}  // namespace vantorel::test
