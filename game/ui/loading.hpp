// The scenes the game loads by name, and loading one of them in the background.
#pragma once

#include <string>

namespace vantorel::engine {
class runtime;
}

namespace vantorel::game {

class loading {
public:
  loading() = delete;

  // Each member's name is the name of its scene.
  enum class Scene { game_world = 0 };

  static std::string scene_name(Scene scene);
  // Starts loading the scene asynchronously, replacing the current one; returns at once.
  static void load(engine::runtime& rt, Scene scene);
};

}  // namespace vantorel::game
