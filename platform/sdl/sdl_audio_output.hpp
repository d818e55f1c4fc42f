// Sound through SDL2_mixer: clips are sound files under the assets folder, loaded on first play
// and kept. A machine without a sound device plays nothing; that is not an error.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "engine/audio.hpp"

struct Mix_Chunk;

namespace vantorel::platform {

class sdl_audio_output : public engine::audio_output {
public:
  explicit sdl_audio_output(std::filesystem::path assets);
  ~sdl_audio_output() override;
  sdl_audio_output(const sdl_audio_output&) = delete;
  sdl_audio_output& operator=(const sdl_audio_output&) = delete;

  // Throws when the clip's file cannot be loaded (while a device is open).
  void play(const engine::audio_clip& clip, float volume) override;
  bool has_device() const { return open_; }
  // Why no device could be opened; empty when one is open.
  const std::string& no_device_reason() const { return no_device_; }
  int plays() const { return plays_; }

private:
  std::filesystem::path assets_;
  bool open_ = false;
  std::string no_device_;
  std::map<std::string, Mix_Chunk*> chunks_;
  int plays_ = 0;
};

}  // namespace vantorel::platform
