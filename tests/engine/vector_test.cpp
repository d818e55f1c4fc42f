/*
 * Pins the numeric rules of the vector types: tolerant equality, exact comparison, normalising and
 * the arithmetic helpers. Equality and normalising both turn on a length of about 1e-5, so the
 * tables place values close to either side of it. Results that must match to the last bit are
 * checked with the exact comparison, since == would let a small error pass.
 */
#include <gtest/gtest.h>

#include "engine/vector.hpp"

namespace {

using vantorel::engine::vector2;
using vantorel::engine::vector3;

TEST(vector_equality, squared_length_of_the_difference_below_the_threshold) {
  // 9.9999994e-11 is the threshold on the squared length: 1e-5 apart is just not equal.
  struct row {
    vector3 a, b;
    bool equal;
  };
  // Floats near 100 lie about 7.6e-6 apart, so 100.00001f is stored one such step above 100;
  // squared, that is about 5.8e-11, under the threshold.
  const row rows[] = {
      {{0, 0, 0}, {0, 0, 0}, true},
      {{1, 2, 3}, {1, 2, 3}, true},
      {{0, 0, 0}, {9.9e-6f, 0, 0}, true},
      {{0, 0, 0}, {1.0e-5f, 0, 0}, false},
      {{0, 0, 0}, {7.0e-6f, 7.0e-6f, 0}, true},   // squared 9.8e-11
      {{0, 0, 0}, {6.0e-6f, 6.0e-6f, 6.0e-6f}, false},  // squared 1.08e-10
      {{100, 0, 0}, {100.00001f, 0, 0}, true},
      {{5, 5, 5}, {5, 5, 5.1f}, false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r.a << " vs " << r.b);
    EXPECT_EQ(r.a == r.b, r.equal);
    EXPECT_EQ(r.b == r.a, r.equal);
    EXPECT_EQ(r.a != r.b, !r.equal);
  }
  EXPECT_TRUE(vector2(0, 0) == vector2(9.9e-6f, 0));
  EXPECT_FALSE(vector2(0, 0) == vector2(1.0e-5f, 0));
  // These two are equal under ==, but the exact comparison has no such tolerance.
  EXPECT_FALSE(vector3(0, 0, 0).exactly({1e-7f, 0, 0}));
}

TEST(vector_normalised, short_vectors_become_zero) {
  struct row {
    vector3 v;
    vector3 want;
  };
  const row rows[] = {
      {{3, 0, 4}, {0.6f, 0, 0.8f}},
      {{0, -2, 0}, {0, -1, 0}},
      {{0, 0, 0}, {0, 0, 0}},
      {{1.0e-5f, 0, 0}, {0, 0, 0}},  // at the limit: zero
      {{2.0e-5f, 0, 0}, {1, 0, 0}},
      {{0, 6.0e-6f, 8.0e-6f}, {0, 0, 0}},  // length exactly 1e-5 within float
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r.v);
    const vector3 n = r.v.normalized();
    EXPECT_NEAR(n.x, r.want.x, 1e-6f);
    EXPECT_NEAR(n.y, r.want.y, 1e-6f);
    EXPECT_NEAR(n.z, r.want.z, 1e-6f);
  }
  EXPECT_TRUE(vector2(3, 4).normalized() == vector2(0.6f, 0.8f));
  // A tiny leftover would still pass ==, so the zero is checked exactly.
  EXPECT_TRUE(vector2(1.0e-5f, 0).normalized().exactly({0, 0}));
}

TEST(vector_arithmetic, the_helpers_scripts_use) {
  EXPECT_FLOAT_EQ(vector3(3, 4, 12).magnitude(), 13.0f);
  EXPECT_FLOAT_EQ(vector3::distance({1, 1, 1}, {1, 4, 5}), 5.0f);
  EXPECT_FLOAT_EQ(vector3::dot({1, 2, 3}, {4, -5, 6}), 12.0f);
  // The order of the operands matters: right cross up gives (0, 0, 1), the reverse (0, 0, -1).
  EXPECT_TRUE(vector3::cross(vector3::right(), vector3::up()).exactly(vector3::forward()));
  EXPECT_TRUE(vector3::lerp({0, 0, 0}, {10, 20, 30}, 0.25f).exactly({2.5f, 5, 7.5f}));
  // The factor is held to 0..1, so -1 gives the start and 2 the end, with no extrapolation.
  EXPECT_TRUE(vector3::lerp({0, 0, 0}, {10, 20, 30}, -1.0f).exactly({0, 0, 0}));
  EXPECT_TRUE(vector3::lerp({0, 0, 0}, {10, 20, 30}, 2.0f).exactly({10, 20, 30}));
  EXPECT_TRUE(vector3::scale({1, 2, 3}, {2, 3, 4}).exactly({2, 6, 12}));
  EXPECT_EQ(to_string(vector3(1, -2.5f, 1.0f / 3.0f)), "(1.00, -2.50, 0.33)");
  EXPECT_EQ(to_string(vector2(0.126f, 7)), "(0.13, 7.00)");
  EXPECT_TRUE(vector3::forward().exactly({0, 0, 1}));
  EXPECT_TRUE(vector3::right().exactly({1, 0, 0}));
}

}  // namespace
