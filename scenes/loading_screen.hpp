// The loading canvas over the game world while the map is laid: a title, a line of text and a
// bar that fills, then the whole canvas fades out and is hidden. Made last, it covers the rest.
#pragma once

#include "engine/colour.hpp"
#include "engine/scene.hpp"

namespace vantorel::scenes {

namespace loading_screen {
inline constexpr const char* message = "Laying the streets around you...";
// Seconds of the fade once the bar is full.
inline constexpr float fade_seconds = 0.4f;
inline constexpr engine::colour bar{0.36f, 0.70f, 0.98f, 1.0f};
}  // namespace loading_screen

void make_loading_screen(engine::scene& s);

}  // namespace vantorel::scenes
