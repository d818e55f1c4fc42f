// The player's stock: the sliding panel with the four counts, the button that slides it in and
// out, and the collection around the player that fills it.
#pragma once

#include "engine/scene.hpp"
#include "engine/scene_object.hpp"

namespace vantorel::scenes {

// Collection on `player` (never from the object named "enemy", if there is one) and the panel,
// which starts slid out to the right.
void make_stock_panel(engine::scene& s, engine::scene_object& player);

}  // namespace vantorel::scenes
