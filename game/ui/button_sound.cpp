/*
 * Fetches the audio source from the script's own object, with wired refusing a missing one.
 */
#include "game/ui/button_sound.hpp"

#include "engine/scene_object.hpp"
#include "engine/wired.hpp"

namespace vantorel::game {

engine::audio_source& own_sound(const engine::component& script) {
  return engine::wired(script.get_component<engine::audio_source>(), "the button's audio source");
}

}  // namespace vantorel::game
