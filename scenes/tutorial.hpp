// The tutorial of the game world: eight pages that say how to play, paged with "<" and ">", a
// "Got it" button that closes it, and the "Help" button that opens it again. It opens by itself
// for a player still at level 1.
#pragma once

#include "engine/scene.hpp"

namespace vantorel::scenes {

namespace tutorial_text {
inline constexpr const char* help = "Help";
inline constexpr const char* close = "Got it";
inline constexpr const char* previous = "<";
inline constexpr const char* next = ">";
}  // namespace tutorial_text

// The button and the panel; the panel is drawn over what was made before it.
void make_tutorial(engine::scene& s);

}  // namespace vantorel::scenes
