// Runs the game in its window: SDL events to touches, keys and the UI, one engine frame per
// displayed frame, an optional screenshot of the last one.
#pragma once

#include "app/game_session.hpp"

namespace vantorel::app {

int run_window(game_session& session, const program_options& options);

}  // namespace vantorel::app
