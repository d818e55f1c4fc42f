// The building menu: a "Build" button and five pages (city, farm, mine, factory, windmill), each
// showing the type's costs, whether the stock pays them, a build button and the three pop-ups of
// a placement (too close, not enough, built). A page opens from the level that asks for its type.
#pragma once

#include <array>

#include "engine/scene.hpp"
#include "engine/scene_object.hpp"

namespace vantorel::scenes {

// The menu for `templates` (in the order of balance::buildings); its panel starts closed.
void make_building_menu(engine::scene& s, const std::array<engine::scene_object*, 5>& templates);

}  // namespace vantorel::scenes
