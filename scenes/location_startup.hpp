// The location start-up (build index 1): starts the location service, shows its state, the fix and
// the map download's progress, and hands the first fix to the map download, which moves on to the
// game world. It is entered after the account form and again after every map reset.
#pragma once

#include "engine/runtime.hpp"

namespace vantorel::scenes {

inline constexpr int location_startup_index = 1;

void register_location_startup(engine::runtime& rt);

}  // namespace vantorel::scenes
