// Draws the scene's mesh renderers with their materials' colours. Meshes that hold still are merged
// into one vertex buffer per material and ground tile of `tile_metres` (the map's thousands of
// strips cost a draw call per material and tile in sight; tiles out of the camera's view are not
// drawn at all); the scene keeps its one object per way. A mesh counts as still when it is marked
// static or its object, mesh and material have not changed for `settle_frames` frames; one that
// changes after it was merged leaves its batch (which is rebuilt) and, having moved twice, is
// drawn on its own from then on. A static mesh, once merged, is not looked at again until the
// scene's objects change (one is made, shown or hidden, or gets a component): the thousands of
// strips cost nothing per frame while the view turns. What each mesh was last seen as lies in one
// array in creation order, so that a look over all of them stays short.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>

#include "engine/mesh.hpp"
#include "engine/scene.hpp"
#include "platform/sdl/gl_program.hpp"
#include "platform/sdl/mesh_batch.hpp"

namespace vantorel::platform {

class mesh_painter {
public:
  static constexpr int settle_frames = 30;
  static constexpr float tile_metres = 250.0f;

  mesh_painter();
  mesh_painter(const mesh_painter&) = delete;
  mesh_painter& operator=(const mesh_painter&) = delete;

  // Draws every visible mesh of the scene; returns the number of draw calls made.
  int draw(const engine::scene& s, const glm::mat4& view_projection);

  // Batches that hold meshes, and the meshes merged into them.
  std::size_t batch_count() const;
  std::size_t batched_meshes() const;

private:
  static constexpr std::uint32_t no_batch = ~0u;

  struct pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    bool operator==(const pose&) const = default;
  };
  struct entry {
    engine::mesh_renderer* renderer = nullptr;
    const engine::scene_object* object = nullptr;
    engine::mesh_filter* filter = nullptr;
    const engine::mesh* mesh = nullptr;
    std::uint64_t version = 0;
    const engine::material* material = nullptr;
    pose local;
    glm::mat4 world{1.0f};
    std::uint32_t batch = no_batch;  // the batch it is merged into
    int still = 0;
    int moves = 0;
    bool visible = false;
    bool filled = false;  // its mesh has vertices and triangles
    bool seen = false;
  };
  struct batch_key {
    const engine::material* material = nullptr;
    int tile_x = 0, tile_z = 0;
    bool operator==(const batch_key&) const = default;
  };
  struct key_hash {
    std::size_t operator()(const batch_key& k) const {
      return std::hash<const void*>()(k.material) ^ (std::hash<int>()(k.tile_x) * 31u) ^ (std::hash<int>()(k.tile_z) * 131071u);
    }
  };
  struct batch {
    std::shared_ptr<engine::material> material;
    std::size_t members = 0;
    bool rebuild = false;
    mesh_batch lists;
    mesh_buffers gpu;
  };
  struct single {
    std::shared_ptr<const engine::mesh> keep;  // so that its address is not reused while cached
    mesh_buffers gpu;
    std::uint64_t version = 0;
    std::uint64_t used = 0;  // frame it was last drawn in
  };

  void gather(const engine::scene& s);
  // Whether the entry changed since the last frame; updates what it remembers.
  static bool refresh(entry& e);
  // Looks at the entries of watched_ and keeps there those to be looked at again next frame.
  void look_at_watched();
  void join(entry& e);
  void leave(entry& e);
  // Fills again the batches that lost a mesh, from the entries still merged into them.
  void rebuild_batches();
  // Sets the colour drawn with, blending only where it lets the ground through.
  void paint(const engine::colour& c);
  void draw_single(const entry& e);

  gl_program program_;
  GLint view_projection_uniform_, model_uniform_, tint_uniform_;
  const engine::scene* scene_ = nullptr;
  std::uint64_t structure_version_ = 0;
  std::size_t object_count_ = 0;
  const engine::scene_object* last_object_ = nullptr;
  std::uint64_t last_full_gather_ = 0;
  std::vector<entry> entries_;  // creation order
  std::unordered_map<const engine::mesh_renderer*, std::size_t> slot_;  // place in entries_
  std::vector<batch> batches_;
  std::unordered_map<batch_key, std::uint32_t, key_hash> batch_of_;
  std::unordered_map<const engine::mesh*, single> singles_;
  std::vector<std::size_t> drawn_alone_;  // this frame's entries outside the batches
  std::vector<std::size_t> watched_;      // entries looked at each frame: all but the merged static ones
  bool look_at_all_ = true;               // the scene's objects changed since the last look
  std::uint64_t frame_ = 0;
  bool blending_ = true;
};

}  // namespace vantorel::platform
