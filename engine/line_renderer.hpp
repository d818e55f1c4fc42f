// A line through points, drawn with a width that runs from start to end and a colour gradient.
#pragma once

#include <memory>
#include <vector>

#include "engine/colour.hpp"
#include "engine/component.hpp"
#include "engine/mesh.hpp"
#include "engine/vector.hpp"

namespace vantorel::engine {

class line_renderer : public component {
public:
  std::vector<vector3> positions;
  // Points are world positions when true, else in the object's own space.
  bool use_world_space = true;
  bool loop = false;
  float start_width = 1.0f;
  float end_width = 1.0f;
  colour start_colour;
  colour end_colour;
  std::shared_ptr<engine::material> shared_material;

  void set_positions(std::vector<vector3> points) { positions = std::move(points); }
  int position_count() const { return static_cast<int>(positions.size()); }
  void set_width(float start, float end) {
    start_width = start;
    end_width = end;
  }
};

}  // namespace vantorel::engine
