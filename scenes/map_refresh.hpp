// The game world's map refresh: one object that checks every 10 seconds that a stored map holds
// the fix, fetches the box around it when none does, and shows a download under way.
#pragma once

#include "engine/scene.hpp"

namespace vantorel::scenes {

void make_map_refresh(engine::scene& s);

}  // namespace vantorel::scenes
