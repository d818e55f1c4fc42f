// The five building templates of the game world ("city", "farm", "mine", "factory", "windmill"):
// each a look of its own, a collider, a production timer with its two labels above it, and the
// ring that shows where the player stands to collect from it. Placing and restoring copy them.
#pragma once

#include <array>

#include "engine/scene.hpp"
#include "engine/scene_object.hpp"

namespace vantorel::scenes {

// The templates, in the order of balance::buildings. They stand far outside the map, where no
// collection or placement reaches and the camera never looks.
std::array<engine::scene_object*, 5> make_building_templates(engine::scene& s);

}  // namespace vantorel::scenes
