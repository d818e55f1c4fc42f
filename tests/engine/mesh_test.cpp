/*
 * Builds box, cylinder and sphere meshes and checks their corner counts, index ranges, winding and
 * size. The winding test sets a triangle's cross product against the normals stored at its
 * corners, so a wrong corner order or a flipped normal counts as an inward face. The second test
 * also covers the version number, which must rise when a mesh is marked changed or cleared, and
 * the mesh that a filter makes on demand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "engine/mesh.hpp"

namespace {

using namespace vantorel::engine;

TEST(generated_meshes, triangles_face_outwards_clockwise_in_the_left_handed_world) {
  // Seen from the front, a triangle's corners go clockwise; with x east, y up and z north that
  // makes (b - a) x (c - a) point out of the front face, along the vertex normals.
  struct row {
    const char* what;
    std::function<std::shared_ptr<mesh>()> make;
    std::size_t vertices;
  };
  const row rows[] = {
      {"box", [] { return make_box_mesh(); }, 24},
      {"cylinder", [] { return make_cylinder_mesh(8); }, 8 * 10},
      {"sphere", [] { return make_sphere_mesh(6, 8); }, 7 * 9},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    const auto m = r.make();
    ASSERT_EQ(m->vertices.size(), r.vertices);
    ASSERT_EQ(m->normals.size(), m->vertices.size());
    ASSERT_EQ(m->uv.size(), m->vertices.size());
    ASSERT_EQ(m->triangles.size() % 3, 0u);
    int outward = 0, inward = 0;
    for (std::size_t t = 0; t < m->triangles.size(); t += 3) {
      const auto ia = static_cast<std::size_t>(m->triangles[t]);
      const auto ib = static_cast<std::size_t>(m->triangles[t + 1]);
      const auto ic = static_cast<std::size_t>(m->triangles[t + 2]);
      ASSERT_LT(std::max({ia, ib, ic}), m->vertices.size());
      const vector3& a = m->vertices[ia];
      const vector3 face = vector3::cross(m->vertices[ib] - a, m->vertices[ic] - a);
      // A triangle with no area has no facing: its dot product would be about zero and be counted
      // as inward.
      if (face.sqr_magnitude() < 1e-12f) continue;  // the sphere's poles
      // The sum is left unnormalised because just the sign of the dot product matters.
      const vector3 normal = m->normals[ia] + m->normals[ib] + m->normals[ic];
      (vector3::dot(face, normal) > 0.0f ? outward : inward) += 1;
    }
    // Guards against a mesh whose triangles were all skipped, which would pass the inward check
    // with nothing tested.
    EXPECT_GT(outward, 0);
    EXPECT_EQ(inward, 0);
  }
}

TEST(generated_meshes, unit_sizes_and_change_counts) {
  const auto box = make_box_mesh();
  for (const auto& v : box->vertices) {
    EXPECT_FLOAT_EQ(std::abs(v.x), 0.5f);
    EXPECT_FLOAT_EQ(std::abs(v.y), 0.5f);
    EXPECT_FLOAT_EQ(std::abs(v.z), 0.5f);
  }
  const auto cylinder = make_cylinder_mesh(12);
  for (const auto& v : cylinder->vertices) {
    EXPECT_LE(std::abs(v.y), 1.0f);
    EXPECT_LE(std::hypot(v.x, v.z), 0.5f + 1e-6f);
  }
  const auto sphere = make_sphere_mesh();
  for (const auto& v : sphere->vertices) EXPECT_NEAR(v.magnitude(), 0.5f, 1e-6f);

  mesh m;
  const auto v0 = m.version();
  m.vertices.push_back({});
  m.mark_changed();
  EXPECT_GT(m.version(), v0);
  const auto v1 = m.version();
  m.clear();
  EXPECT_TRUE(m.vertices.empty());
  EXPECT_GT(m.version(), v1);
  mesh_filter f;
  EXPECT_EQ(f.shared_mesh, nullptr);
  // The filter holds no mesh yet, so this call has to create one and store it in shared_mesh.
  f.mesh().vertices.push_back({1, 2, 3});
  ASSERT_NE(f.shared_mesh, nullptr);
  EXPECT_EQ(f.shared_mesh->vertices.size(), 1u);
}

}  // namespace
