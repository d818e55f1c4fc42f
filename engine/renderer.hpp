// What draws a scene. The platform implements it; a headless runtime has none.
#pragma once

namespace vantorel::engine {

class scene;
class runtime;

class renderer {
public:
  virtual ~renderer() = default;
  // Draws the active scene at the end of a frame.
  virtual void render(scene& s, runtime& rt) = 0;
};

}  // namespace vantorel::engine
