// How a run that ends on its frame count is judged, in the window and headless alike: it failed
// when the game world never became ready, or when the save file cannot be read (the game leaves
// such a file as it is, so nothing the player did was stored). Either way one line on standard
// error says why.
#pragma once

#include <string>

#include "app/world_readiness.hpp"
#include "engine/runtime.hpp"

namespace vantorel::app {

// What is wrong with the save file of the run's data directory; empty when it reads as an account
// (or is not there, when nothing was to be stored).
std::string save_file_problem(const engine::runtime& rt);

// 0 for a run of `frames` frames that did its job; else 1, after printing "vantorel: " and the reason.
int frame_limit_exit_code(const world_readiness& readiness, int frames, const engine::runtime& rt);

}  // namespace vantorel::app
