/*
 * A source counts each play before handing its clip and volume to the runtime's output.
 */
#include "engine/audio.hpp"

#include "engine/runtime.hpp"

namespace vantorel::engine {

void null_audio_output::play(const audio_clip& clip, float /*volume*/) { played_.push_back(clip.name); }

void audio_source::play() {
  ++plays_;
  rt().audio().play(clip, volume);
}

}  // namespace vantorel::engine
