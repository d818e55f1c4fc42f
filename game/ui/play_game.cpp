/*
 * Passes the button press on to the asynchronous loader of scenes.
 */
#include "game/ui/play_game.hpp"

#include "game/ui/loading.hpp"

namespace vantorel::game {

void play_game::play_game_button() { loading::load(rt(), loading::Scene::game_world); }

}  // namespace vantorel::game
