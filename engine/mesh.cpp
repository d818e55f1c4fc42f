#include "engine/mesh.hpp"

#include <cmath>
#include <numbers>

namespace vantorel::engine {

mesh& mesh_filter::mesh() {
  if (!shared_mesh) shared_mesh = std::make_shared<engine::mesh>();
  return *shared_mesh;
}

namespace {

// A quad whose corners a, b, c, d go counter-clockwise seen from its front. Its two triangles wind
// the other way, clockwise seen from the front: the front face in a left-handed world, where
// (b - a) x (c - a) of a triangle points out of its front.
void add_quad(mesh& m, const vector3& a, const vector3& b, const vector3& c, const vector3& d, const vector3& n) {
  const auto base = static_cast<std::int32_t>(m.vertices.size());
  for (const auto& v : {a, b, c, d}) {
    m.vertices.push_back(v);
    m.normals.push_back(n);
  }
  m.uv.insert(m.uv.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  m.triangles.insert(m.triangles.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
}

}  // namespace

std::shared_ptr<mesh> make_box_mesh() {
  auto m = std::make_shared<mesh>();
  const float h = 0.5f;
  // Each face's corners counter-clockwise seen from outside.
  add_quad(*m, {-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h}, {0, 0, -1});
  add_quad(*m, {h, -h, h}, {-h, -h, h}, {-h, h, h}, {h, h, h}, {0, 0, 1});
  add_quad(*m, {-h, -h, h}, {-h, -h, -h}, {-h, h, -h}, {-h, h, h}, {-1, 0, 0});
  add_quad(*m, {h, -h, -h}, {h, -h, h}, {h, h, h}, {h, h, -h}, {1, 0, 0});
  add_quad(*m, {-h, h, -h}, {h, h, -h}, {h, h, h}, {-h, h, h}, {0, 1, 0});
  add_quad(*m, {-h, -h, h}, {h, -h, h}, {h, -h, -h}, {-h, -h, -h}, {0, -1, 0});
  m->mark_changed();
  return m;
}

std::shared_ptr<mesh> make_cylinder_mesh(int segments) {
  auto m = std::make_shared<mesh>();
  const float r = 0.5f;
  const float two_pi = 2.0f * std::numbers::pi_v<float>;
  for (int i = 0; i < segments; ++i) {
    const float a0 = two_pi * static_cast<float>(i) / static_cast<float>(segments);
    const float a1 = two_pi * static_cast<float>(i + 1) / static_cast<float>(segments);
    const vector3 p0{r * std::sin(a0), 0, r * std::cos(a0)};
    const vector3 p1{r * std::sin(a1), 0, r * std::cos(a1)};
    const vector3 n = vector3{std::sin((a0 + a1) / 2), 0, std::cos((a0 + a1) / 2)};
    add_quad(*m, p0 + vector3{0, -1, 0}, p0 + vector3{0, 1, 0}, p1 + vector3{0, 1, 0}, p1 + vector3{0, -1, 0}, n);
    // Caps as fans of triangles around the axis.
    for (float y : {1.0f, -1.0f}) {
      const auto base = static_cast<std::int32_t>(m->vertices.size());
      m->vertices.insert(m->vertices.end(), {{0, y, 0}, p0 + vector3{0, y, 0}, p1 + vector3{0, y, 0}});
      m->normals.insert(m->normals.end(), 3, vector3{0, y, 0});
      m->uv.insert(m->uv.end(), {{0.5f, 0.5f}, {0, 0}, {1, 0}});
      if (y > 0)
        m->triangles.insert(m->triangles.end(), {base, base + 1, base + 2});
      else
        m->triangles.insert(m->triangles.end(), {base, base + 2, base + 1});
    }
  }
  m->mark_changed();
  return m;
}

std::shared_ptr<mesh> make_sphere_mesh(int rings, int segments) {
  auto m = std::make_shared<mesh>();
  const float pi = std::numbers::pi_v<float>;
  for (int i = 0; i <= rings; ++i) {
    const float polar = pi * static_cast<float>(i) / static_cast<float>(rings);
    for (int j = 0; j <= segments; ++j) {
      const float azimuth = 2.0f * pi * static_cast<float>(j) / static_cast<float>(segments);
      const vector3 n{std::sin(polar) * std::sin(azimuth), std::cos(polar), std::sin(polar) * std::cos(azimuth)};
      m->vertices.push_back(n * 0.5f);
      m->normals.push_back(n);
      m->uv.emplace_back(static_cast<float>(j) / static_cast<float>(segments),
                         static_cast<float>(i) / static_cast<float>(rings));
    }
  }
  const int row = segments + 1;
  for (int i = 0; i < rings; ++i)
    for (int j = 0; j < segments; ++j) {
      const std::int32_t a = i * row + j, b = a + 1, c = a + row, d = c + 1;
      // a to b runs east round the sphere, a to c down it: clockwise seen from outside.
      m->triangles.insert(m->triangles.end(), {a, c, b, b, c, d});
    }
  m->mark_changed();
  return m;
}

}  // namespace vantorel::engine
