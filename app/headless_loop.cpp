/*
 * Steps a session frame by frame with a fixed frame time and no drawing, then turns the outcome
 * into an exit code. In each frame the driver acts first, then the command line's presses, then
 * the runtime steps.
 */
#include "app/headless_loop.hpp"

#include <chrono>
#include <cstdio>
#include <memory>

#include "app/frame_driver.hpp"
#include "app/run_outcome.hpp"
#include "app/wall_clock_pace.hpp"
#include "app/world_readiness.hpp"

namespace vantorel::app {

int run_headless(game_session& session, const program_options& options) {
  const float dt = options.dt.value_or(1.0f / 60.0f);
  session.begin();
  const std::unique_ptr<frame_driver> driver = make_frame_driver(options, session);
  const auto start = std::chrono::steady_clock::now();
  world_readiness readiness;
  wall_clock_pace pace(options);
  double elapsed = 0.0;
  int frames = 0;
  // Without a frame limit only a finished driver ends this loop; the option parser sets 600 frames
  // when no limit, script or autoplay is given.
  for (int frame = 1; !options.frames || frame <= *options.frames; ++frame) {
    if (driver) {
      driver->before_frame(frame, elapsed);
      if (driver->finished()) break;
    }
    session.press_scripted(frame);
    session.rt().step(dt);
    readiness.observe(session.rt());
    elapsed += dt;
    // Counts completed steps: a driver that finishes before frame 10 leaves 9 here.
    frames = frame;
    pace.after_frame(elapsed);
  }
  if (options.stats) {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("frames: %d, %.1f frames per second without drawing\n", frames, frames / seconds);
  }
  // A script or the autoplay is the judge of its own run; without one, the run is for the game world.
  if (driver) return driver_exit_code(*driver, "the frame limit");
  return frame_limit_exit_code(readiness, frames, session.rt());
}

}  // namespace vantorel::app
