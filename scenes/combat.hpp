// The game world's battle: the enemy marker with its ring, the pop-up a touch on it opens, the
// battle screen with the six moves and the result screen with the dated report and the stock
// the battle left.
#pragma once

#include "engine/colour.hpp"
#include "engine/scene.hpp"
#include "engine/vector.hpp"

namespace vantorel::scenes {

namespace combat_values {
// Where the marker stands when the day's draw does not move it: in sight of the player's start,
// north-east of it. It is touchable there too.
inline constexpr engine::vector3 enemy_position{20.0f, 0.3f, 60.0f};
// The grey ring around the marker's spot, in metres.
inline constexpr float enemy_ring_radius = 12.0f;
// The touch sphere: the whole banner, from the ground to the top of the flag.
inline constexpr engine::vector3 enemy_touch_centre{0.0f, 8.0f, 0.0f};
inline constexpr float enemy_touch_radius = 10.0f;
inline constexpr engine::colour enemy_colour{0.86f, 0.10f, 0.12f, 1.0f};
}  // namespace combat_values

// Adds the marker, the pop-up, the battle screen and the result screen to the game world; the
// three panels start hidden.
void make_combat(engine::scene& s);

}  // namespace vantorel::scenes
