// The outline strip of a way: one stand-alone quad 4 wide per segment, 0.2 above the ground, its
// faces looking up and its normals down. Neighbouring quads share no vertices and are not mitred.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/vector.hpp"
#include "game/geometry/strip_mesh.hpp"

namespace vantorel::game {

// Appends the n − 1 segment quads of the points point(0) .. point(n − 1) (each a ground point less
// the way's centre, y = 0) to `out`. `point` may throw; what was appended before stays.
template <class Point> void lay_outline(strip_mesh& out, std::size_t n, Point&& point) {
  if (n < 2) return;
  const engine::vector3 lift{0.0f, 0.2f, 0.0f};
  const engine::vector3 down = engine::vector3::down();
  engine::vector3 p1 = point(std::size_t{0});
  for (std::size_t i = 1; i < n; ++i) {
    const engine::vector3 p2 = point(i);
    const engine::vector3 d = (p2 - p1).normalized();
    // Twice the left-hand side of the way's direction, seen from above.
    const engine::vector3 w = engine::vector3::cross(d, engine::vector3::up()) * 2.0f;
    out.vertices.push_back(p1 + w + lift);
    out.vertices.push_back(p1 - w + lift);
    out.vertices.push_back(p2 + w + lift);
    out.vertices.push_back(p2 - w + lift);
    out.uv.emplace_back(0.0f, 0.0f);
    out.uv.emplace_back(1.0f, 0.0f);
    out.uv.emplace_back(0.0f, 1.0f);
    out.uv.emplace_back(1.0f, 1.0f);
    for (int k = 0; k < 4; ++k) out.normals.push_back(down);
    const auto v = static_cast<std::int32_t>(out.vertices.size());
    // (A, C, B) and (C, D, B): clockwise seen from above.
    for (const std::int32_t back : {4, 2, 3, 2, 1, 3}) out.triangles.push_back(v - back);
    p1 = p2;
  }
}

}  // namespace vantorel::game
