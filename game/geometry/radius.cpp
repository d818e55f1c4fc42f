#include "game/geometry/radius.hpp"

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

constexpr float ring_height = 0.3f;
constexpr float ring_width = 0.5f;

}  // namespace

void radius::start() { DoRenderer(); }

void radius::DoRenderer() {
  auto* line = get_component<engine::line_renderer>();
  if (line == nullptr) throw std::logic_error("radius needs a line renderer on its object");
  // Points first: settings out of range fail before the line is touched.
  auto points = detail::ring_points(owner().position(), radius_size, numSegments, ring_height);
  // A lit diffuse material of its own; the ring's grey comes from the line's colours.
  auto made = std::make_shared<engine::material>();
  made->name = "standard_diffuse";
  line->shared_material = std::move(made);
  line->start_colour = engine::colour::grey();
  line->end_colour = engine::colour::grey();
  line->set_width(ring_width, ring_width);
  line->use_world_space = true;
  line->set_positions(std::move(points));
}

}  // namespace vantorel::game
