// Lays a flat outline strip along every closed way of the map, one way per frame, once the world
// model is ready. Each closed way becomes a scene object of its own with one mesh.
#pragma once

#include <memory>

#include "engine/mesh.hpp"
#include "engine/routine.hpp"
#include "engine/scene_object.hpp"
#include "game/geometry/infrastructure_behaviour.hpp"

namespace vantorel::game {

class building_maker : public infrastructure_behaviour {
public:
  // Given to every outline object; set in the scene.
  std::shared_ptr<engine::material> building_material;
  // Every outline object has been made.
  static inline bool buildings_built = false;

  // Starts the builder's routine.
  void start() override;

  // Makes the outline object of one closed way: placed at its centre less the map centre, with a
  // mesh of one quad per segment. The object exists before the way's nodes are looked up, so a
  // missing node leaves it without a mesh.
  engine::scene_object& make_outline(const osm_way& way);

private:
  engine::routine build();
};

}  // namespace vantorel::game
