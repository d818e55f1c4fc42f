// The four lists of a flat strip mesh (vertices, normals, texture coordinates, triangle indices),
// filled quad by quad by the outline and road builders and then handed to a mesh.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/mesh.hpp"
#include "engine/vector.hpp"

namespace vantorel::game {

struct strip_mesh {
  std::vector<engine::vector3> vertices;
  std::vector<engine::vector3> normals;
  std::vector<engine::vector2> uv;
  std::vector<std::int32_t> triangles;

  // Room for `quads` quads, so laying them allocates nothing more.
  void reserve_quads(std::size_t quads);
  // Moves the lists into the mesh, in the order vertices, normals, triangles, texture coordinates.
  void hand_to(engine::mesh& target);
};

}  // namespace vantorel::game
