/*
 * Asks the save file cache at each call and keeps no level itself.
 */
#include "game/ui/user_level.hpp"

#include "game/save/save_file_cache.hpp"
#include "game/save/save_members.hpp"

namespace vantorel::game {

std::int32_t saved_user_level(const engine::runtime& rt) { return read_int(*save_file_cache::load(rt), "user_level"); }

}  // namespace vantorel::game
