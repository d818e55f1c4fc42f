/*
 * Opens the audio device once and plays clips through a cache of chunks keyed by file name. When
 * no device opens, the constructor keeps the reason and leaves `open_` false, which makes play and
 * the destructor return at once.
 */
#include "platform/sdl/sdl_audio_output.hpp"

#include <algorithm>
#include <stdexcept>

#include <SDL.h>
#include <SDL_mixer.h>

namespace vantorel::platform {

sdl_audio_output::sdl_audio_output(std::filesystem::path assets) : assets_(std::move(assets)) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    no_device_ = SDL_GetError();
    return;
  }
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    no_device_ = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  open_ = true;
}

sdl_audio_output::~sdl_audio_output() {
  if (!open_) return;
  // Channels stop first, since a playing one still reads its chunk.
  Mix_HaltChannel(-1);
  for (auto& [file, chunk] : chunks_) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void sdl_audio_output::play(const engine::audio_clip& clip, float volume) {
  if (!open_ || clip.file.empty()) return;
  // A new name gets a null slot, which the load below fills through this reference.
  Mix_Chunk*& chunk = chunks_[clip.file];
  if (chunk == nullptr) {
    const std::filesystem::path file = assets_ / clip.file;
    chunk = Mix_LoadWAV(file.c_str());
    if (chunk == nullptr) {
      chunks_.erase(clip.file);
      throw std::runtime_error("cannot load the sound " + file.string() + ": " + Mix_GetError());
    }
  }
  Mix_VolumeChunk(chunk, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
  // No free channel: the click is skipped, as a busy phone would.
  if (Mix_PlayChannel(-1, chunk, 0) != -1) ++plays_;
}

}  // namespace vantorel::platform
