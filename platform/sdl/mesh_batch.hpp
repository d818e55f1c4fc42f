// Meshes merged into one list of triangles in world space (position and normal, six floats a
// vertex) with the box around them, and the GL buffers such lists are drawn from.
#pragma once

#include <cstdint>
#include <vector>

#include <epoxy/gl.h>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/mesh.hpp"

namespace vantorel::platform {

struct mesh_batch {
  std::vector<float> vertices;
  std::vector<std::uint32_t> indices;
  glm::vec3 low{0.0f}, high{0.0f};  // box around the vertices

  void clear();
  // Adds the mesh placed by `world`; a triangle that names a vertex the mesh lacks is left out.
  void append(const engine::mesh& m, const glm::mat4& world);
  // Whether some of the box may lie in the view: false only when it lies wholly beyond one of its six planes.
  bool in_view(const glm::mat4& view_projection) const;
};

// A vertex array with its vertex and index buffers, filled from a mesh_batch.
class mesh_buffers {
public:
  mesh_buffers() = default;
  ~mesh_buffers();
  mesh_buffers(mesh_buffers&& other) noexcept;
  mesh_buffers& operator=(mesh_buffers&& other) noexcept;

  // Sends what the lists gained since the last send (they only grew since); after restart(), all of them.
  void send(const mesh_batch& lists);
  void restart() { sent_vertices_ = sent_indices_ = 0; }
  // One draw call for every triangle sent; false (and no call) when none were.
  bool draw() const;
  void release();

private:
  GLuint vao_ = 0, vbo_ = 0, ebo_ = 0;
  std::size_t vertex_capacity_ = 0, index_capacity_ = 0;  // in floats and indices
  std::size_t sent_vertices_ = 0, sent_indices_ = 0;
};

}  // namespace vantorel::platform
