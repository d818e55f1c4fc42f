#include "app/headless_loop.hpp"

#include <chrono>
#include <cstdio>

namespace vantorel::app {

int run_headless(game_session& session, const program_options& options) {
  const int frames = options.frames.value_or(600);
  const float dt = options.dt.value_or(1.0f / 60.0f);
  session.begin();
  const auto start = std::chrono::steady_clock::now();
  for (int frame = 1; frame <= frames; ++frame) {
    session.press_scripted(frame);
    session.rt().step(dt);
  }
  if (options.stats) {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("frames: %d, %.1f frames per second without drawing\n", frames, frames / seconds);
  }
  return 0;
}

}  // namespace vantorel::app
