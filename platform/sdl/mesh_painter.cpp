#include "platform/sdl/mesh_painter.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>

#include <glm/common.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/scene_object.hpp"
#include "platform/sdl/transforms.hpp"

namespace vantorel::platform {

namespace {

const char* vertex_source = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
uniform mat4 view_projection;
uniform mat4 model;
out vec3 world_normal;
void main() {
  world_normal = mat3(model) * normal;
  gl_Position = view_projection * model * vec4(position, 1.0);
}
)";

// Flat colour with a little light from above: flat strips (whose normals point up or down) show
// their material's colour nearly as it is, solid markers get some shape.
const char* fragment_source = R"(#version 330 core
in vec3 world_normal;
uniform vec4 tint;
out vec4 colour;
void main() {
  float l = length(world_normal);
  float light = l > 0.0 ? 0.75 + 0.25 * abs(dot(world_normal / l, normalize(vec3(0.3, 1.0, 0.2)))) : 1.0;
  colour = vec4(tint.rgb * light, tint.a);
}
)";

bool has_geometry(const engine::mesh* m) { return m && !m->triangles.empty() && !m->vertices.empty(); }

// Whether a world box lies wholly outside one of the six planes of the view (its clip-space
// corners all beyond the same side).
bool out_of_sight(const glm::mat4& view_projection, const glm::vec3& low, const glm::vec3& high) {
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
  return std::any_of(std::begin(outside), std::end(outside), [](int n) { return n == 8; });
}

}  // namespace

mesh_painter::mesh_painter()
    : program_(vertex_source, fragment_source),
      view_projection_uniform_(program_.uniform("view_projection")),
      model_uniform_(program_.uniform("model")),
      tint_uniform_(program_.uniform("tint")) {}

mesh_painter::~mesh_painter() {
  for (auto& [m, b] : batches_) free_buffers(b.gpu);
  for (auto& [m, s] : singles_) free_buffers(s.gpu);
}

std::size_t mesh_painter::batched_meshes() const {
  std::size_t n = 0;
  for (const auto& [m, b] : batches_) n += b.members.size();
  return n;
}

void mesh_painter::make_buffers(buffers& gpu) {
  glGenVertexArrays(1, &gpu.vao);
  glGenBuffers(1, &gpu.vbo);
  glGenBuffers(1, &gpu.ebo);
  glBindVertexArray(gpu.vao);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ebo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
  glBindVertexArray(0);
}

void mesh_painter::free_buffers(buffers& gpu) {
  if (gpu.vao == 0) return;
  glDeleteVertexArrays(1, &gpu.vao);
  glDeleteBuffers(1, &gpu.vbo);
  glDeleteBuffers(1, &gpu.ebo);
  gpu = {};
}

void mesh_painter::gather(const engine::scene& s) {
  const auto& objects = s.objects();
  const bool new_scene = &s != scene_ || objects.size() < object_count_;
  if (new_scene) {
    for (auto& [m, b] : batches_) free_buffers(b.gpu);
    batches_.clear();
    entries_.clear();
    order_.clear();
    scene_ = &s;
    object_count_ = 0;
    last_object_ = nullptr;
  } else if (s.structure_version() == structure_version_) {
    return;
  }
  structure_version_ = s.structure_version();

  const auto take = [this](const engine::scene_object& object) {
    for (const auto& c : object.components()) {
      auto* renderer = dynamic_cast<engine::mesh_renderer*>(c.get());
      if (!renderer) continue;
      entry& e = entries_[renderer];
      if (!e.renderer) {
        e.renderer = renderer;
        e.filter = object.get_component<engine::mesh_filter>();
        order_.push_back(&e);
      }
      e.seen = true;
    }
  };
  // While the map is laid, objects only come at the end, one strip a frame: look at the new ones
  // alone, and at everything again now and then, for components added to older objects.
  const bool only_grown = !new_scene && objects.size() > object_count_ && object_count_ > 0 &&
                          objects[object_count_ - 1].get() == last_object_ && frame_ - last_full_gather_ < 120;
  if (only_grown) {
    for (std::size_t i = object_count_; i < objects.size(); ++i) take(*objects[i]);
  } else {
    last_full_gather_ = frame_;
    for (auto& [r, e] : entries_) e.seen = false;
    for (const auto& object : objects) take(*object);
    order_.clear();
    for (const auto& object : objects)
      for (const auto& c : object->components())
        if (auto* renderer = dynamic_cast<engine::mesh_renderer*>(c.get())) order_.push_back(&entries_[renderer]);
    for (auto it = entries_.begin(); it != entries_.end();) {
      if (!it->second.seen) {
        leave(it->second);
        it = entries_.erase(it);
      } else {
        ++it;
      }
    }
  }
  object_count_ = objects.size();
  last_object_ = objects.empty() ? nullptr : objects.back().get();
}

bool mesh_painter::refresh(entry& e) {
  const engine::scene_object& o = e.renderer->owner();
  const engine::mesh* m = e.filter && e.filter->shared_mesh ? e.filter->shared_mesh.get() : nullptr;
  const engine::material* mat = e.renderer->shared_material.get();
  const bool visible = o.active_in_hierarchy() && mat != nullptr && has_geometry(m);
  bool changed = visible != e.visible || m != e.mesh || mat != e.material || (m && m->version() != e.version);
  if (o.parent() == nullptr) {
    const glm::vec3 p = o.local_position().glm(), sc = o.local_scale().glm();
    const glm::quat r = o.local_rotation().q;
    if (p != e.position || sc != e.scale || r != e.rotation) {
      changed = true;
      e.position = p;
      e.scale = sc;
      e.rotation = r;
      e.world = local_matrix(o);
    }
  } else {
    const glm::mat4 w = world_matrix(o);
    if (w != e.world) {
      changed = true;
      e.world = w;
    }
  }
  e.visible = visible;
  e.mesh = m;
  e.material = mat;
  e.version = m ? m->version() : 0;
  return changed;
}

int mesh_painter::draw(const engine::scene& s, const glm::mat4& view_projection) {
  ++frame_;
  draws_ = 0;
  gather(s);
  for (entry* e : order_) {
    if (refresh(*e)) {
      if (e->batched) {
        leave(*e);
        ++e->moves;
      }
      e->still = 0;
    } else {
      ++e->still;
    }
    if (e->visible && !e->batched && e->moves < 2 && (e->renderer->is_static || e->still >= settle_frames)) join(*e);
  }

  program_.use();
  glUniformMatrix4fv(view_projection_uniform_, 1, GL_FALSE, glm::value_ptr(view_projection));
  const glm::mat4 identity(1.0f);
  glUniformMatrix4fv(model_uniform_, 1, GL_FALSE, glm::value_ptr(identity));
  for (auto it = batches_.begin(); it != batches_.end();) {
    batch& b = it->second;
    upload(b);
    if (b.members.empty()) {
      free_buffers(b.gpu);
      it = batches_.erase(it);
      continue;
    }
    if (out_of_sight(view_projection, b.low, b.high)) {
      ++it;
      continue;
    }
    const engine::colour& c = b.material->tint;
    glUniform4f(tint_uniform_, c.r, c.g, c.b, c.a);
    glBindVertexArray(b.gpu.vao);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.uploaded_indices), GL_UNSIGNED_INT, nullptr);
    ++draws_;
    ++it;
  }
  for (entry* e : order_)
    if (e->visible && !e->batched) draw_single(*e);
  glBindVertexArray(0);

  // Meshes not drawn for a while give their buffers back.
  for (auto it = singles_.begin(); it != singles_.end();) {
    if (frame_ - it->second.used > 120) {
      free_buffers(it->second.gpu);
      it = singles_.erase(it);
    } else {
      ++it;
    }
  }
  return draws_;
}

void mesh_painter::join(entry& e) {
  e.key = {e.material, static_cast<int>(std::floor(e.world[3].x / tile_metres)),
           static_cast<int>(std::floor(e.world[3].z / tile_metres))};
  batch& b = batches_[e.key];
  if (!b.material) b.material = e.renderer->shared_material;
  b.members.push_back(&e);
  e.batched = true;
  if (!b.rebuild) append(b, e);
}

void mesh_painter::leave(entry& e) {
  if (!e.batched) return;
  e.batched = false;
  const auto found = batches_.find(e.key);
  if (found == batches_.end()) return;
  batch& b = found->second;
  b.members.erase(std::remove(b.members.begin(), b.members.end(), &e), b.members.end());
  b.rebuild = true;
}

void mesh_painter::append(batch& b, const entry& e) {
  const engine::mesh& m = *e.mesh;
  const auto base = static_cast<std::uint32_t>(b.vertices.size() / 6);
  const glm::mat3 turn(e.world);
  if (base == 0 && !m.vertices.empty()) b.low = b.high = glm::vec3(e.world * glm::vec4(m.vertices[0].glm(), 1.0f));
  for (std::size_t i = 0; i < m.vertices.size(); ++i) {
    const glm::vec3 p = glm::vec3(e.world * glm::vec4(m.vertices[i].glm(), 1.0f));
    b.low = glm::min(b.low, p);
    b.high = glm::max(b.high, p);
    const glm::vec3 n = i < m.normals.size() ? turn * m.normals[i].glm() : glm::vec3(0.0f, 1.0f, 0.0f);
    b.vertices.insert(b.vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
  }
  const auto count = static_cast<std::int32_t>(m.vertices.size());
  for (std::size_t i = 0; i + 2 < m.triangles.size(); i += 3) {
    // A triangle that names a vertex the mesh lacks is left out rather than read out of bounds.
    if (std::any_of(m.triangles.begin() + static_cast<std::ptrdiff_t>(i), m.triangles.begin() + static_cast<std::ptrdiff_t>(i + 3),
                    [count](std::int32_t t) { return t < 0 || t >= count; }))
      continue;
    for (std::size_t k = 0; k < 3; ++k) b.indices.push_back(base + static_cast<std::uint32_t>(m.triangles[i + k]));
  }
}

void mesh_painter::upload(batch& b) {
  if (b.rebuild) {
    b.vertices.clear();
    b.indices.clear();
    b.uploaded_vertices = b.uploaded_indices = 0;
    b.rebuild = false;
    for (const entry* e : b.members) append(b, *e);
  }
  if (b.gpu.vao == 0) make_buffers(b.gpu);
  if (b.vertices.size() == b.uploaded_vertices && b.indices.size() == b.uploaded_indices) return;
  glBindVertexArray(b.gpu.vao);
  glBindBuffer(GL_ARRAY_BUFFER, b.gpu.vbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.gpu.ebo);
  // Grow by doubling; while there is room only the new tail is sent.
  const bool vertices_fit = b.vertices.size() <= b.gpu.vertex_capacity && b.uploaded_vertices <= b.vertices.size();
  const bool indices_fit = b.indices.size() <= b.gpu.index_capacity && b.uploaded_indices <= b.indices.size();
  if (!vertices_fit) {
    b.gpu.vertex_capacity = std::max<std::size_t>(b.vertices.size() * 2, 6 * 1024);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.gpu.vertex_capacity * sizeof(float)), nullptr, GL_DYNAMIC_DRAW);
    b.uploaded_vertices = 0;
  }
  if (!indices_fit) {
    b.gpu.index_capacity = std::max<std::size_t>(b.indices.size() * 2, 1024);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.gpu.index_capacity * sizeof(std::uint32_t)), nullptr,
                 GL_DYNAMIC_DRAW);
    b.uploaded_indices = 0;
  }
  glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(b.uploaded_vertices * sizeof(float)),
                  static_cast<GLsizeiptr>((b.vertices.size() - b.uploaded_vertices) * sizeof(float)),
                  b.vertices.data() + b.uploaded_vertices);
  glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLintptr>(b.uploaded_indices * sizeof(std::uint32_t)),
                  static_cast<GLsizeiptr>((b.indices.size() - b.uploaded_indices) * sizeof(std::uint32_t)),
                  b.indices.data() + b.uploaded_indices);
  b.uploaded_vertices = b.vertices.size();
  b.uploaded_indices = b.indices.size();
}

void mesh_painter::draw_single(const entry& e) {
  single& s = singles_[e.mesh];
  s.keep = e.filter->shared_mesh;
  if (s.gpu.vao == 0 || s.version != e.version) {
    if (s.gpu.vao == 0) make_buffers(s.gpu);
    batch scratch;  // the mesh in its own space
    entry own = e;
    own.world = glm::mat4(1.0f);
    append(scratch, own);
    glBindVertexArray(s.gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, s.gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch.vertices.size() * sizeof(float)), scratch.vertices.data(),
                 GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.gpu.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch.indices.size() * sizeof(std::uint32_t)),
                 scratch.indices.data(), GL_DYNAMIC_DRAW);
    s.version = e.version;
    s.index_count = scratch.indices.size();
  }
  s.used = frame_;
  const engine::colour& c = e.renderer->shared_material->tint;
  glUniform4f(tint_uniform_, c.r, c.g, c.b, c.a);
  glUniformMatrix4fv(model_uniform_, 1, GL_FALSE, glm::value_ptr(e.world));
  glBindVertexArray(s.gpu.vao);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(s.index_count), GL_UNSIGNED_INT, nullptr);
  ++draws_;
}

}  // namespace vantorel::platform
