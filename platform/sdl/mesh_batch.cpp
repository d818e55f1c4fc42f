/*
 * Merges meshes into vertex and index lists in world space and mirrors those lists in GL buffers.
 * append() grows the lists and their box, send() uploads what they gained, and draw() draws the
 * indices last sent. send() tells old data from new by list sizes alone, so lists that were
 * cleared and refilled need a restart() before the next send(), or stale triangles could stay in
 * the buffers. Once buffers exist, releasing them needs the GL context to be current.
 */
#include "platform/sdl/mesh_batch.hpp"

#include <algorithm>
#include <iterator>
#include <utility>

#include <glm/common.hpp>
#include <glm/mat3x3.hpp>

namespace vantorel::platform {

void mesh_batch::clear() {
  vertices.clear();
  indices.clear();
  low = high = glm::vec3(0.0f);
}

// Indices are shifted by the vertices already merged: with 24 floats in the list, base is 4 and
// the mesh's triangle 0 1 2 becomes 4 5 6.
void mesh_batch::append(const engine::mesh& m, const glm::mat4& world) {
  const auto base = static_cast<std::uint32_t>(vertices.size() / 6);
  const glm::mat3 turn(world);
  // The first vertex starts the box; growing it from the zero box that clear() leaves would
  // stretch it to the origin.
  if (base == 0 && !m.vertices.empty()) low = high = glm::vec3(world * glm::vec4(m.vertices[0].glm(), 1.0f));
  vertices.reserve(vertices.size() + 6 * m.vertices.size());
  for (std::size_t i = 0; i < m.vertices.size(); ++i) {
    const glm::vec3 p = glm::vec3(world * glm::vec4(m.vertices[i].glm(), 1.0f));
    low = glm::min(low, p);
    high = glm::max(high, p);
    // The normal is not normalised here, so a scale in `world` changes its length; a vertex
    // without one gets straight up.
    const glm::vec3 n = i < m.normals.size() ? turn * m.normals[i].glm() : glm::vec3(0.0f, 1.0f, 0.0f);
    vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
  }
  const auto count = static_cast<std::int32_t>(m.vertices.size());
  for (std::size_t i = 0; i + 2 < m.triangles.size(); i += 3) {
    const std::int32_t* t = m.triangles.data() + i;
    // Checked against this mesh's own count before the shift, since a larger index would land on
    // another mesh's vertices.
    if (std::any_of(t, t + 3, [count](std::int32_t v) { return v < 0 || v >= count; })) continue;
    for (int k = 0; k < 3; ++k) indices.push_back(base + static_cast<std::uint32_t>(t[k]));
  }
}

// Counts, for each clip plane, the corners beyond it; comparing with w instead of dividing by it
// keeps corners behind the eye right. The bits of `corner` pick the sides: 5 takes high x, low y
// and high z.
bool mesh_batch::in_view(const glm::mat4& view_projection) const {
  int outside[6] = {};
  for (int corner = 0; corner < 8; ++corner) {
    const glm::vec4 p = view_projection * glm::vec4(corner & 1 ? high.x : low.x, corner & 2 ? high.y : low.y,
                                                    corner & 4 ? high.z : low.z, 1.0f);
    outside[0] += p.x < -p.w;
    outside[1] += p.x > p.w;
    outside[2] += p.y < -p.w;
    outside[3] += p.y > p.w;
    outside[4] += p.z < -p.w;
    outside[5] += p.z > p.w;
  }
  return std::none_of(std::begin(outside), std::end(outside), [](int n) { return n == 8; });
}

mesh_buffers::~mesh_buffers() { release(); }

// The members start at zero, so the release() inside the assignment finds nothing to delete.
mesh_buffers::mesh_buffers(mesh_buffers&& other) noexcept { *this = std::move(other); }

mesh_buffers& mesh_buffers::operator=(mesh_buffers&& other) noexcept {
  if (this != &other) {
    release();
    vao_ = std::exchange(other.vao_, 0);
    vbo_ = std::exchange(other.vbo_, 0);
    ebo_ = std::exchange(other.ebo_, 0);
    vertex_capacity_ = std::exchange(other.vertex_capacity_, 0);
    index_capacity_ = std::exchange(other.index_capacity_, 0);
    sent_vertices_ = std::exchange(other.sent_vertices_, 0);
    sent_indices_ = std::exchange(other.sent_indices_, 0);
  }
  return *this;
}

void mesh_buffers::release() {
  // The three names are made together in send(), so vao_ alone tells whether any exist.
  if (vao_ == 0) return;
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &vbo_);
  glDeleteBuffers(1, &ebo_);
  vao_ = vbo_ = ebo_ = 0;
  vertex_capacity_ = index_capacity_ = sent_vertices_ = sent_indices_ = 0;
}

void mesh_buffers::send(const mesh_batch& lists) {
  if (vao_ == 0) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The vertex array remembers this binding, which is why binding vao_ alone later brings the
    // indices along.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glBindVertexArray(0);
  }
  // Lists shorter than what was sent cannot have merely grown, so everything goes again.
  if (sent_vertices_ > lists.vertices.size() || sent_indices_ > lists.indices.size()) restart();
  if (lists.vertices.size() == sent_vertices_ && lists.indices.size() == sent_indices_) return;
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Grow by doubling; while there is room only the new tail is sent.
  if (lists.vertices.size() > vertex_capacity_) {
    // Capacity counts floats: 600 floats get the minimum of 6144, 9000 get 18000.
    vertex_capacity_ = std::max<std::size_t>(lists.vertices.size() * 2, 6 * 1024);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertex_capacity_ * sizeof(float)), nullptr, GL_DYNAMIC_DRAW);
    // glBufferData drops the old contents, so the whole list must follow, not just its tail.
    sent_vertices_ = 0;
  }
  if (lists.indices.size() > index_capacity_) {
    index_capacity_ = std::max<std::size_t>(lists.indices.size() * 2, 1024);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(index_capacity_ * sizeof(std::uint32_t)), nullptr,
                 GL_DYNAMIC_DRAW);
    sent_indices_ = 0;
  }
  glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(sent_vertices_ * sizeof(float)),
                  static_cast<GLsizeiptr>((lists.vertices.size() - sent_vertices_) * sizeof(float)),
                  lists.vertices.data() + sent_vertices_);
  glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLintptr>(sent_indices_ * sizeof(std::uint32_t)),
                  static_cast<GLsizeiptr>((lists.indices.size() - sent_indices_) * sizeof(std::uint32_t)),
                  lists.indices.data() + sent_indices_);
  sent_vertices_ = lists.vertices.size();
  sent_indices_ = lists.indices.size();
  glBindVertexArray(0);
}

// Leaves its vertex array bound; mesh_painter::draw unbinds it after the last mesh.
bool mesh_buffers::draw() const {
  if (vao_ == 0 || sent_indices_ == 0) return false;
  glBindVertexArray(vao_);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(sent_indices_), GL_UNSIGNED_INT, nullptr);
  return true;
}

}  // namespace vantorel::platform
