/*
 * Turns a scene's enum value into the name the runtime loads by; a value outside the enum throws
 * before a load starts.
 */
#include "game/ui/loading.hpp"

#include <stdexcept>

#include "engine/runtime.hpp"

namespace vantorel::game {

std::string loading::scene_name(Scene scene) {
  switch (scene) {
    case Scene::game_world: return "game_world";
  }
  throw std::invalid_argument("loading: no such scene");
}

void loading::load(engine::runtime& rt, Scene scene) { rt.load_scene_async(scene_name(scene)); }

}  // namespace vantorel::game
