/*
 * Reserves four vertices and six indices per quad, so 3 quads take 12 and 18, and later moves the
 * filled lists into a mesh.
 */
#include "game/geometry/strip_mesh.hpp"

#include <utility>

namespace vantorel::game {

void strip_mesh::reserve_quads(std::size_t quads) {
  vertices.reserve(4 * quads);
  normals.reserve(4 * quads);
  uv.reserve(4 * quads);
  triangles.reserve(6 * quads);
}

void strip_mesh::hand_to(engine::mesh& target) {
  target.vertices = std::move(vertices);
  target.normals = std::move(normals);
  target.triangles = std::move(triangles);
  target.uv = std::move(uv);
  // Comes last, once all four lists are in place.
  target.mark_changed();
}

}  // namespace vantorel::game
