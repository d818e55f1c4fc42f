/*
 * Loads the scene one build index above or below the current one, after logging which way was
 * asked.
 */
#include "game/ui/scene_switcher.hpp"

#include "engine/runtime.hpp"

namespace vantorel::game {

void scene_switcher::sceneForward() {
  rt().log().log("Call Forward");
  rt().load_scene(rt().current().build_index() + 1);
}

void scene_switcher::sceneBack() {
  rt().log().log("Call Backward");
  rt().load_scene(rt().current().build_index() - 1);
}

}  // namespace vantorel::game
