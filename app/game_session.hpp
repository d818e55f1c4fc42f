// The runtime the program plays with: data directory, location source, map source (the offline
// region or the OpenStreetMap API), the scenes in their order, and the presses a command line scripts.
#pragma once

#include "app/program_options.hpp"
#include "engine/runtime.hpp"

namespace vantorel::platform {
class key_walking_location;
}

namespace vantorel::app {

class game_session {
public:
  // Throws std::runtime_error saying what is wrong when the offline map cannot be read, or when
  // playing online the location source gives no position to start at.
  explicit game_session(const program_options& options);

  engine::runtime& rt() { return rt_; }
  // The keyboard-walked location source, or null for the others.
  platform::key_walking_location* walker() const { return walker_; }

  // Loads the first scene.
  void begin();
  // Presses the buttons the command line asks for before `frame` (counted from 1) runs.
  void press_scripted(int frame);

private:
  program_options options_;
  engine::runtime rt_;
  platform::key_walking_location* walker_ = nullptr;
};

}  // namespace vantorel::app
