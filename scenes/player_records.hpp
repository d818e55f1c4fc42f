// What the save file says about the player, on screen: the header with the empire's and capital's
// names and the level, filled when the game world starts (which also restores the buildings), and
// the panel that tells the player when the save file cannot be read.
#pragma once

#include "engine/scene.hpp"
#include "engine/ui.hpp"

namespace vantorel::scenes {

// Returns the header's level label, which the level rise also sets.
engine::text_label& make_player_records(engine::scene& s);

}  // namespace vantorel::scenes
