#include "game/geometry/resource_radius.hpp"

#include <memory>
#include <stdexcept>
#include <utility>

#include "engine/colour.hpp"
#include "engine/line_renderer.hpp"
#include "engine/mesh.hpp"
#include "engine/scene_object.hpp"
#include "game/geometry/ring_points.hpp"

namespace vantorel::game {

namespace {

constexpr float ring_height = 0.1f;
constexpr float ring_width = 0.5f;

}  // namespace

void resource_radius::start() { DoRenderer(); }

void resource_radius::DoRenderer() {
  auto* line = get_component<engine::line_renderer>();
  if (line == nullptr) throw std::logic_error("resource_radius needs a line renderer on its object");
  // Points first: settings out of range fail before the line is touched.
  auto points = detail::ring_points(owner().position(), radius_size, numSegments, ring_height);
  // An unlit textured material of its own, tinted cyan; the line's colours stay as the scene set them.
  auto made = std::make_shared<engine::material>();
  made->name = "unlit_texture";
  made->tint = engine::colour::cyan();
  line->shared_material = std::move(made);
  line->set_width(ring_width, ring_width);
  line->use_world_space = true;
  line->set_positions(std::move(points));
}

}  // namespace vantorel::game
