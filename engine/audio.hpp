// Sound: clips, the output the platform provides, and the audio source component.
#pragma once

#include <string>
#include <vector>

#include "engine/component.hpp"

namespace vantorel::engine {

struct audio_clip {
  std::string name;   // what the scene calls it
  std::string file;   // a sound file under assets/, empty for silence
};

class audio_output {
public:
  virtual ~audio_output() = default;
  virtual void play(const audio_clip& clip, float volume) = 0;
};

// Plays nothing and remembers what was asked, so tests can see which clips played.
class null_audio_output : public audio_output {
public:
  void play(const audio_clip& clip, float volume) override;
  const std::vector<std::string>& played() const { return played_; }

private:
  std::vector<std::string> played_;
};

class audio_source : public component {
public:
  audio_clip clip;
  float volume = 1.0f;

  void play();
  int play_count() const { return plays_; }

private:
  int plays_ = 0;
};

}  // namespace vantorel::engine
