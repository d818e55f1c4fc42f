// Lays every road way of the map as one continuous flat strip, one way per frame, once the world
// model is ready. Each road way becomes a scene object of its own with one mesh.
#pragma once

#include <memory>

#include "engine/mesh.hpp"
#include "engine/routine.hpp"
#include "engine/scene_object.hpp"
#include "game/geometry/infrastructure_behaviour.hpp"

namespace vantorel::game {

class road_maker : public infrastructure_behaviour {
public:
  // Given to every road object; set in the scene.
  std::shared_ptr<engine::material> road_material;
  // Every road object has been made.
  static inline bool roads_built = false;

  // Starts the builder's routine.
  void start() override;

  // Makes the road object of one way: placed at its centre less the map centre, with one strip
  // mesh. The object exists before the way's nodes are looked up, so a missing node leaves it
  // without a mesh.
  engine::scene_object& make_road(const osm_way& way);

private:
  engine::routine build();
};

}  // namespace vantorel::game
