// The player's level as the save file holds it now, for the menus that open by level.
#pragma once

#include <cstdint>

namespace vantorel::engine {
class runtime;
}

namespace vantorel::game {

// "user_level" of the save file; throws when the file or the member cannot be read.
std::int32_t saved_user_level(const engine::runtime& rt);

}  // namespace vantorel::game
