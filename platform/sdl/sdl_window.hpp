// The game's window: SDL2 with an OpenGL 3.3 core context. Resizable; phone-like portrait size
// unless told otherwise. Hidden windows serve benchmarks and screenshots.
#pragma once

#include <string>

struct SDL_Window;

namespace vantorel::platform {

struct window_options {
  std::string title = "Vantorel";
  int width = 450;
  int height = 800;
  bool hidden = false;
  bool vsync = true;
};

class sdl_window {
public:
  // Throws when SDL or the GL context cannot be made.
  explicit sdl_window(const window_options& options);
  ~sdl_window();
  sdl_window(const sdl_window&) = delete;
  sdl_window& operator=(const sdl_window&) = delete;

  SDL_Window* handle() const { return window_; }
  void* gl_context() const { return context_; }
  // Size in screen points (what input reports) and in framebuffer pixels.
  void size(int& width, int& height) const;
  void drawable_size(int& width, int& height) const;
  void swap();

private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace vantorel::platform
