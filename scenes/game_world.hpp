// The game world (build index 2, "game_world"): the map laid as strips around the player marker,
// the camera that follows it, the view switch, the buildings the player places and collects from
// with their menu and the stock, the level, badges and battle panels, and the map's attribution.
#pragma once

#include "engine/colour.hpp"
#include "engine/runtime.hpp"

namespace vantorel::scenes {

// The colours the world is drawn in; tests look for them on screen.
namespace world_colours {
inline constexpr engine::colour outline{0.96f, 0.58f, 0.18f, 1.0f};
inline constexpr engine::colour road{0.86f, 0.86f, 0.80f, 1.0f};
inline constexpr engine::colour player{0.10f, 0.42f, 1.00f, 1.0f};
}  // namespace world_colours

inline constexpr int game_world_index = 2;

void register_game_world(engine::runtime& rt);

}  // namespace vantorel::scenes
