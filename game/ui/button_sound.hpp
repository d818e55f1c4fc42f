// The sound a menu button plays before it acts: the audio source on the button's own object.
#pragma once

#include "engine/audio.hpp"
#include "engine/component.hpp"

namespace vantorel::game {

// The audio source on the component's object; throws when the object has none.
engine::audio_source& own_sound(const engine::component& script);

}  // namespace vantorel::game
