// Runs the game without a window: a fixed number of frames of a fixed frame time. Exits 1 with the
// reason on standard error when the game world never became ready in that time, or when the save
// file could not be read, so that nothing was stored.
#pragma once

#include "app/game_session.hpp"

namespace vantorel::app {

int run_headless(game_session& session, const program_options& options);

}  // namespace vantorel::app
