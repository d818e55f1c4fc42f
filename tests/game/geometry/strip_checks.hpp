// Checks that hold for every strip mesh the builders make, shared by the strip tests.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "engine/vector.hpp"
#include "game/geometry/strip_mesh.hpp"
#include "tests/support/near.hpp"

namespace vantorel::test {

// The layout every strip quad has: four vertices at `height`, normals down, the texture laid once
// per quad, six indices into the quad's own vertices with the given order, and every triangle of
// non-zero area clockwise seen from above (its front face looks up).
inline void expect_strip_layout(const std::vector<engine::vector3>& vertices,
                                const std::vector<engine::vector3>& normals, const std::vector<engine::vector2>& uv,
                                const std::vector<std::int32_t>& triangles, float height,
                                const std::vector<std::int32_t>& order) {
  const std::size_t quads = vertices.size() / 4;
  ASSERT_EQ(vertices.size(), 4 * quads);
  ASSERT_EQ(normals.size(), vertices.size());
  ASSERT_EQ(uv.size(), vertices.size());
  ASSERT_EQ(triangles.size(), 6 * quads);
  const engine::vector2 corners[4]{{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    EXPECT_FLOAT_EQ(vertices[i].y, height) << "vertex " << i;
    EXPECT_TRUE(normals[i].exactly(engine::vector3::down())) << "normal " << i;
    EXPECT_EQ(uv[i].x, corners[i % 4].x) << "uv " << i;
    EXPECT_EQ(uv[i].y, corners[i % 4].y) << "uv " << i;
  }
  for (std::size_t q = 0; q < quads; ++q)
    for (std::size_t k = 0; k < 6; ++k)
      EXPECT_EQ(triangles[6 * q + k], static_cast<std::int32_t>(4 * q) + order[k]) << "quad " << q;
  for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
    const engine::vector3& a = vertices[static_cast<std::size_t>(triangles[t])];
    const engine::vector3& b = vertices[static_cast<std::size_t>(triangles[t + 1])];
    const engine::vector3& c = vertices[static_cast<std::size_t>(triangles[t + 2])];
    const float turn = engine::vector3::cross(b - a, c - a).y;
    // In this left-handed world a positive y here means clockwise seen from above.
    EXPECT_GE(turn, -1e-3f) << "triangle " << t / 3;
  }
}

inline void expect_strip_layout(const game::strip_mesh& m, float height, const std::vector<std::int32_t>& order) {
  expect_strip_layout(m.vertices, m.normals, m.uv, m.triangles, height, order);
}

}  // namespace vantorel::test
