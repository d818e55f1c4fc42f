// The scene before the game world (build index 1) while the game has no location start-up of its
// own: it stores the bundled map and brings the player into it (see bundled_map_start).
#pragma once

#include <functional>

#include "engine/runtime.hpp"
#include "scenes/bundled_map.hpp"

namespace vantorel::scenes {

inline constexpr int bundled_start_index = 1;

void register_bundled_start(engine::runtime& rt, const bundled_map& map,
                            std::function<void(double latitude, double longitude)> move_player);

}  // namespace vantorel::scenes
