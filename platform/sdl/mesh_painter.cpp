#include "platform/sdl/mesh_painter.hpp"

#include <cmath>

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

// How many entries ahead the look over them asks for the memory it will read.
constexpr std::size_t look_ahead = 12;

}  // namespace

mesh_painter::mesh_painter()
    : program_(vertex_source, fragment_source),
      view_projection_uniform_(program_.uniform("view_projection")),
      model_uniform_(program_.uniform("model")),
      tint_uniform_(program_.uniform("tint")) {}

std::size_t mesh_painter::batch_count() const {
  std::size_t n = 0;
  for (const batch& b : batches_) n += b.members > 0 ? 1 : 0;
  return n;
}

std::size_t mesh_painter::batched_meshes() const {
  std::size_t n = 0;
  for (const batch& b : batches_) n += b.members;
  return n;
}

void mesh_painter::gather(const engine::scene& s) {
  const auto& objects = s.objects();
  const bool new_scene = &s != scene_ || objects.size() < object_count_;
  if (new_scene) {
    batches_.clear();
    batch_of_.clear();
    entries_.clear();
    slot_.clear();
    scene_ = &s;
    object_count_ = 0;
    last_object_ = nullptr;
  } else if (s.structure_version() == structure_version_) {
    return;
  }
  structure_version_ = s.structure_version();
  look_at_all_ = true;

  // While the map is laid, objects only come at the end, one strip a frame: look at the new ones
  // alone, and at everything again now and then, for components added to older objects.
  const bool only_grown = !new_scene && objects.size() > object_count_ && object_count_ > 0 &&
                          objects[object_count_ - 1].get() == last_object_ && frame_ - last_full_gather_ < 120;
  std::vector<entry> old;
  std::unordered_map<const engine::mesh_renderer*, std::size_t> old_slot;
  std::size_t from = object_count_;
  if (!only_grown) {
    last_full_gather_ = frame_;
    old.swap(entries_);
    old_slot.swap(slot_);
    from = 0;
  }
  for (std::size_t i = from; i < objects.size(); ++i) {
    const engine::scene_object& object = *objects[i];
    for (const auto& c : object.components()) {
      auto* renderer = dynamic_cast<engine::mesh_renderer*>(c.get());
      if (!renderer || slot_.contains(renderer)) continue;
      entry e;
      if (const auto found = old_slot.find(renderer); found != old_slot.end()) {
        e = old[found->second];
        old[found->second].seen = true;
      }
      e.renderer = renderer;
      e.object = &object;
      e.filter = object.get_component<engine::mesh_filter>();
      slot_.emplace(renderer, entries_.size());
      entries_.push_back(e);
    }
  }
  // Meshes gone from the scene leave their batches.
  for (entry& e : old)
    if (!e.seen) leave(e);
  for (entry& e : entries_) e.seen = false;
  object_count_ = objects.size();
  last_object_ = objects.empty() ? nullptr : objects.back().get();
}

bool mesh_painter::refresh(entry& e) {
  const engine::scene_object& o = *e.object;
  const engine::mesh* m = e.filter && e.filter->shared_mesh ? e.filter->shared_mesh.get() : nullptr;
  const engine::material* mat = e.renderer->shared_material.get();
  const bool same_mesh = m == e.mesh && (m == nullptr || m->version() == e.version);
  if (!same_mesh) {
    e.mesh = m;
    e.version = m ? m->version() : 0;
    e.filled = has_geometry(m);
  }
  const bool active = o.parent() == nullptr ? o.active_self() : o.active_in_hierarchy();
  const bool visible = active && mat != nullptr && e.filled;
  bool changed = !same_mesh || visible != e.visible || mat != e.material;
  e.visible = visible;
  e.material = mat;
  if (o.parent() == nullptr) {
    const pose now{o.local_position().glm(), o.local_rotation().q, o.local_scale().glm()};
    if (!(now == e.local)) {
      changed = true;
      e.local = now;
      e.world = local_matrix(o);
    }
  } else {
    const glm::mat4 w = world_matrix(o);
    if (w != e.world) {
      changed = true;
      e.world = w;
    }
  }
  return changed;
}

void mesh_painter::look_at_watched() {
  std::size_t kept = 0;
  const std::size_t n = watched_.size();
  for (std::size_t k = 0; k < n; ++k) {
    if (k + look_ahead < n) {
      // The addresses of what refresh() reads, taken without reading them: the object's flags and
      // pose, the material and mesh pointers, and the mesh's version, which lies after its lists.
      const entry& ahead = entries_[watched_[k + look_ahead]];
      __builtin_prefetch(ahead.object);
      __builtin_prefetch(&ahead.object->local_position());
      __builtin_prefetch(&ahead.object->local_scale());
      __builtin_prefetch(&ahead.renderer->shared_material);
      if (ahead.filter) __builtin_prefetch(&ahead.filter->shared_mesh);
      if (ahead.mesh) __builtin_prefetch(&ahead.mesh->triangles + 1);
    }
    const std::size_t i = watched_[k];
    entry& e = entries_[i];
    if (refresh(e)) {
      if (e.batch != no_batch) {
        leave(e);
        ++e.moves;
      }
      e.still = 0;
    } else if (e.still < settle_frames) {
      ++e.still;
    }
    if (e.visible && e.batch == no_batch && e.moves < 2 && (e.renderer->is_static || e.still >= settle_frames)) join(e);
    if (e.visible && e.batch == no_batch) drawn_alone_.push_back(i);
    if (!(e.renderer->is_static && e.batch != no_batch)) watched_[kept++] = i;
  }
  watched_.resize(kept);
}

int mesh_painter::draw(const engine::scene& s, const glm::mat4& view_projection) {
  ++frame_;
  gather(s);
  drawn_alone_.clear();
  if (look_at_all_) {
    watched_.resize(entries_.size());
    for (std::size_t i = 0; i < entries_.size(); ++i) watched_[i] = i;
    look_at_all_ = false;
  }
  look_at_watched();
  rebuild_batches();

  program_.use();
  glUniformMatrix4fv(view_projection_uniform_, 1, GL_FALSE, glm::value_ptr(view_projection));
  const glm::mat4 identity(1.0f);
  glUniformMatrix4fv(model_uniform_, 1, GL_FALSE, glm::value_ptr(identity));
  int draws = 0;
  blending_ = true;  // as the renderer leaves it
  for (batch& b : batches_) {
    if (b.members == 0) {
      b.gpu.release();
      continue;
    }
    b.gpu.send(b.lists);
    if (!b.lists.in_view(view_projection)) continue;
    paint(b.material->tint);
    draws += b.gpu.draw() ? 1 : 0;
  }
  for (const std::size_t i : drawn_alone_) {
    draw_single(entries_[i]);
    ++draws;
  }
  glBindVertexArray(0);
  glEnable(GL_BLEND);
  blending_ = true;

  // Meshes not drawn for a while give their buffers back.
  std::erase_if(singles_, [this](const auto& kept) { return frame_ - kept.second.used > 120; });
  return draws;
}

void mesh_painter::join(entry& e) {
  const batch_key key{e.material, static_cast<int>(std::floor(e.world[3].x / tile_metres)),
                      static_cast<int>(std::floor(e.world[3].z / tile_metres))};
  auto [found, made] = batch_of_.try_emplace(key, static_cast<std::uint32_t>(batches_.size()));
  if (made) {
    batches_.emplace_back();
    batches_.back().material = e.renderer->shared_material;
  }
  batch& b = batches_[found->second];
  e.batch = found->second;
  singles_.erase(e.mesh);  // its own buffers, from the frames it was drawn alone
  ++b.members;
  if (!b.rebuild) b.lists.append(*e.mesh, e.world);
}

void mesh_painter::leave(entry& e) {
  if (e.batch == no_batch) return;
  batch& b = batches_[e.batch];
  e.batch = no_batch;
  --b.members;
  b.rebuild = true;
}

void mesh_painter::rebuild_batches() {
  bool any = false;
  for (batch& b : batches_) {
    if (!b.rebuild) continue;
    any = true;
    b.lists.clear();
    b.gpu.restart();
  }
  if (!any) return;
  for (const entry& e : entries_)
    if (e.batch != no_batch && batches_[e.batch].rebuild) batches_[e.batch].lists.append(*e.mesh, e.world);
  for (batch& b : batches_) b.rebuild = false;
}

void mesh_painter::paint(const engine::colour& c) {
  // Solid colours need no blending: the picture is the same, and the software renderer saves the
  // work for every sample.
  const bool blend = c.a < 1.0f;
  if (blend != blending_) {
    if (blend)
      glEnable(GL_BLEND);
    else
      glDisable(GL_BLEND);
    blending_ = blend;
  }
  glUniform4f(tint_uniform_, c.r, c.g, c.b, c.a);
}

void mesh_painter::draw_single(const entry& e) {
  single& s = singles_[e.mesh];
  s.keep = e.filter->shared_mesh;
  if (s.version != e.version) {
    mesh_batch own;  // the mesh in its own space
    own.append(*e.mesh, glm::mat4(1.0f));
    s.gpu.restart();
    s.gpu.send(own);
    s.version = e.version;
  }
  s.used = frame_;
  paint(e.renderer->shared_material->tint);
  glUniformMatrix4fv(model_uniform_, 1, GL_FALSE, glm::value_ptr(e.world));
  s.gpu.draw();
}

}  // namespace vantorel::platform
