// The road strip of a way: one continuous ribbon 4 wide, 0.1 above the ground, its faces looking up
// and its normals down. Inner nodes join the two segments' side offsets by their plain average (so
// the strip narrows at bends); the first and last nodes end square across the way.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/vector.hpp"
#include "game/geometry/strip_mesh.hpp"

namespace vantorel::game {

namespace detail {

// One quad from its front pair to its back pair: (FL, FR, BL) and (BL, FR, BR), clockwise from above.
inline void lay_road_quad(strip_mesh& out, const engine::vector3& front_left, const engine::vector3& front_right,
                          const engine::vector3& back_left, const engine::vector3& back_right) {
  const engine::vector3 lift{0.0f, 0.1f, 0.0f};
  out.vertices.push_back(front_left + lift);
  out.vertices.push_back(front_right + lift);
  out.vertices.push_back(back_left + lift);
  out.vertices.push_back(back_right + lift);
  out.uv.emplace_back(0.0f, 0.0f);
  out.uv.emplace_back(1.0f, 0.0f);
  out.uv.emplace_back(0.0f, 1.0f);
  out.uv.emplace_back(1.0f, 1.0f);
  for (int k = 0; k < 4; ++k) out.normals.push_back(engine::vector3::down());
  const auto v = static_cast<std::int32_t>(out.vertices.size());
  for (const std::int32_t back : {4, 3, 2, 2, 3, 1}) out.triangles.push_back(v - back);
}

}  // namespace detail

// The number of quads a road of n points is made of: n − 1 from three points on, 2 for two points
// (the second collapsed on the end), none for fewer.
constexpr std::size_t road_quads(std::size_t n) { return n >= 3 ? n - 1 : n == 2 ? 2 : 0; }

// Appends the road quads of the points point(0) .. point(n − 1) (each a ground point less the way's
// centre, y = 0) to `out`. `point` may throw; what was appended before stays.
template <class Point> void lay_road(strip_mesh& out, std::size_t n, Point&& point) {
  if (n < 2) return;
  engine::vector3 back_left;
  engine::vector3 back_right;
  engine::vector3 previous_offset;
  // Lays the quad from the back pair to this front pair, which becomes the next back pair.
  const auto lay_to = [&](const engine::vector3& front_left, const engine::vector3& front_right) {
    detail::lay_road_quad(out, front_left, front_right, back_left, back_right);
    back_left = front_left;
    back_right = front_right;
  };
  engine::vector3 here = point(std::size_t{0});
  for (std::size_t k = 0; k + 1 < n; ++k) {
    const engine::vector3 next = point(k + 1);
    const engine::vector3 d = (next - here).normalized();
    const engine::vector3 w = engine::vector3::cross(d, engine::vector3::up()) * 2.0f;
    bool laid = false;
    if (k == 0) {
      back_left = here + w;
      back_right = here - w;
      if (n == 2) {
        lay_to(next + w, next - w);
        laid = true;
      }
    } else {
      const engine::vector3 joint = (previous_offset + w) * 0.5f;
      lay_to(here + joint, here - joint);
      laid = true;
    }
    if (laid && k + 2 == n) detail::lay_road_quad(out, next + w, next - w, back_left, back_right);
    previous_offset = w;
    here = next;
  }
}

}  // namespace vantorel::game
