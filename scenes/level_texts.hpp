// The level button of the game world and its ten text boxes, one per level: the empire's name, the
// level, and the goal that raises it. The button shows the box of the player's level and hides it
// again; each box also has its own close button.
#pragma once

#include <array>

#include "engine/scene.hpp"
#include "engine/ui.hpp"

namespace vantorel::scenes {

namespace level_text {
inline constexpr const char* button = "Level";
// What raises each level to the next, entry k for level k+1.
inline constexpr std::array<const char*, 10> goals{
    "Found your capital: build a city.",
    "Feed your people: have 3 farms.",
    "Dig for coal: have 2 mines.",
    "Make gears: build a factory.",
    "Stock up, all at once: 80 pawns, 20 gears, 1000 coal and 350 food.",
    "Found a second city: have 2 cities.",
    "Grow the land: have 12 farms and 8 mines.",
    "Build industry: have 5 factories.",
    "Rule the region: have 6 cities.",
    "The highest level: your empire is complete.",
};
}  // namespace level_text

// The empire-name label on each box, entry k on level k+1's; the level script fills them in.
using empire_name_labels = std::array<engine::text_label*, 10>;

empire_name_labels make_level_button(engine::scene& s);

}  // namespace vantorel::scenes
