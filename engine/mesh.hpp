// Meshes and what draws them: mesh data, the mesh filter that holds it, the mesh renderer with its
// material, and generated shapes for markers and building templates.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/colour.hpp"
#include "engine/component.hpp"
#include "engine/vector.hpp"

namespace vantorel::engine {

struct material {
  std::string name;
  colour tint;
};

// Vertex data in the object's own space; triangles index the vertices three at a time.
class mesh {
public:
  std::vector<vector3> vertices;
  std::vector<vector3> normals;
  std::vector<vector2> uv;
  std::vector<std::int32_t> triangles;

  // Renderers cache uploaded meshes; every change of the lists above must call this.
  void mark_changed() { ++version_; }
  std::uint64_t version() const { return version_; }
  void clear() {
    vertices.clear();
    normals.clear();
    uv.clear();
    triangles.clear();
    mark_changed();
  }

private:
  std::uint64_t version_ = 1;
};

class mesh_filter : public component {
public:
  std::shared_ptr<engine::mesh> shared_mesh;
  // The mesh of this filter, made empty on first use if it has none yet.
  engine::mesh& mesh();
};

class mesh_renderer : public component {
public:
  std::shared_ptr<engine::material> shared_material;
  // Static meshes do not move, nor change their mesh or material, after they are made; the
  // renderer may batch them by material and look at them again only when the scene's objects
  // change (one is made, shown or hidden, or gets a component).
  bool is_static = false;
};

// Unit shapes centred on the origin: a cube of side 1, a cylinder of height 2 and radius 0.5
// (upright), and a sphere of radius 0.5.
std::shared_ptr<mesh> make_box_mesh();
std::shared_ptr<mesh> make_cylinder_mesh(int segments = 24);
std::shared_ptr<mesh> make_sphere_mesh(int rings = 12, int segments = 24);

}  // namespace vantorel::engine
