#include "app/window_loop.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <memory>
#include <optional>

#include <SDL.h>

#include "app/frame_driver.hpp"
#include "app/run_outcome.hpp"
#include "app/world_readiness.hpp"

#include "platform/location/key_walking_location.hpp"
#include "platform/sdl/gl_renderer.hpp"
#include "platform/sdl/screenshot.hpp"
#include "platform/sdl/sdl_audio_output.hpp"
#include "platform/sdl/sdl_window.hpp"
#include "platform/sdl/touch_mapper.hpp"
#include "platform/sdl/ui_painter.hpp"

namespace vantorel::app {

namespace {

// Arrow keys walk the player; true when the key was one of them.
bool walk(platform::key_walking_location& walker, SDL_Keycode key) {
  const double step = platform::key_walking_location::step_metres;
  switch (key) {
    case SDLK_UP: walker.walk(0.0, step); return true;
    case SDLK_DOWN: walker.walk(0.0, -step); return true;
    case SDLK_RIGHT: walker.walk(step, 0.0); return true;
    case SDLK_LEFT: walker.walk(-step, 0.0); return true;
    default: return false;
  }
}

}  // namespace

int run_window(game_session& session, const program_options& options) {
  engine::runtime& rt = session.rt();
  platform::window_options w;
  w.width = options.width;
  w.height = options.height;
  // Runs of a set number of frames (tests, measurements) go as fast as they can.
  w.vsync = !options.frames.has_value();
  platform::sdl_window window(w);
  platform::ui_painter ui(window.handle(), window.gl_context(), options.font);
  platform::gl_renderer renderer(window, &ui);
  auto& audio = rt.set_audio(std::make_unique<platform::sdl_audio_output>(options.assets));
  if (!audio.has_device()) rt.log().log("No sound device: playing without sound (" + audio.no_device_reason() + ")");
  rt.set_renderer(&renderer);
  platform::touch_mapper touches;

  session.begin();
  const std::unique_ptr<frame_driver> driver = make_frame_driver(options, session);
  double elapsed = 0.0;
  using clock = std::chrono::steady_clock;
  auto last = clock::now();
  std::deque<double> recent;  // real seconds of the latest frames
  long draw_calls = 0;
  bool quit = false;
  int frames_run = 0;
  world_readiness readiness;  // what keeps the world from being shown goes on screen
  for (int frame = 1; !quit && (!options.frames || frame <= *options.frames); ++frame) {
    int width = 0, height = 0;
    window.size(width, height);
    rt.set_screen({width, height});
    touches.set_screen(width, height);

    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      ui.process_event(event);
      if (event.type == SDL_QUIT) quit = true;
      if (event.type == SDL_KEYDOWN && !ui.wants_keyboard()) {
        if (event.key.keysym.sym == SDLK_ESCAPE) quit = true;
        if (session.walker() != nullptr) walk(*session.walker(), event.key.keysym.sym);
      }
      // Clicks and fingers are touches: the runtime gives those that begin on a button or panel to
      // the UI, as it does headless. The wheel over the UI is the UI's.
      if (!(event.type == SDL_MOUSEWHEEL && ui.wants_mouse())) touches.handle(event);
    }
    rt.input().set_touches(touches.frame());
    if (driver) {
      driver->before_frame(frame, elapsed);
      // This frame is still drawn, so a --screenshot shows where the script or the autoplay ended.
      if (driver->finished()) quit = true;
    }
    session.press_scripted(frame);

    const auto now = clock::now();
    const double real = std::chrono::duration<double>(now - last).count();
    last = now;
    // A stall (a window drag, a breakpoint) does not become one giant step of the game.
    const float dt = options.dt.value_or(static_cast<float>(std::min(real, 0.1)));
    rt.step(dt);
    elapsed += dt;
    readiness.observe(rt);
    ui.set_status_line(readiness.problem());
    draw_calls = renderer.last_draw_calls();
    if (frame > 1) {
      recent.push_back(real);
      if (recent.size() > 120) recent.pop_front();
    }
    // The screenshot is of the last frame: the counted last one, or the one drawn as the player quit.
    const bool final_frame = quit || (options.frames && frame == *options.frames);
    std::optional<std::filesystem::path> asked = driver ? driver->take_screenshot_request() : std::nullopt;
    if (options.screenshot && final_frame) asked = options.screenshot;
    if (asked) {
      int pixels_wide = 0, pixels_high = 0;
      window.drawable_size(pixels_wide, pixels_high);
      platform::write_screenshot(*asked, pixels_wide, pixels_high);
    }
    window.swap();
    frames_run = frame;
  }
  if (options.stats) {
    double total = 0.0;
    for (double r : recent) total += r;
    std::printf("frames per second over the last %zu frames: %.1f; draw calls in the last frame: %ld; "
                "meshes merged: %zu in %zu batches\n",
                recent.size(), total > 0.0 ? static_cast<double>(recent.size()) / total : 0.0, draw_calls,
                renderer.meshes().batched_meshes(), renderer.meshes().batch_count());
  }
  rt.set_renderer(nullptr);
  if (driver) return driver_exit_code(*driver, quit ? "the window was closed" : "the frame limit");
  // A run the player ended is theirs to judge; one ended by --frames is judged as a headless one.
  return quit ? 0 : frame_limit_exit_code(readiness, frames_run, rt);
}

}  // namespace vantorel::app
