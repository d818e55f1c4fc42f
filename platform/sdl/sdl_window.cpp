/*
 * Starts SDL video, opens a window and makes a GL context current on the constructing thread. Each
 * step that fails undoes the ones before it, as the destructor does not run when the constructor
 * throws; a finished object thus holds both a window and a context, and the destructor needs no
 * null checks.
 */
#include "platform/sdl/sdl_window.hpp"

#include <stdexcept>

#include <SDL.h>

namespace vantorel::platform {

sdl_window::sdl_window(const window_options& options) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    throw std::runtime_error(std::string("cannot start SDL video: ") + SDL_GetError());
  // SDL reads these attributes while it creates the window and the context, so they are set before
  // both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  // Touches are handled as touches; the mouse SDL would make of them would count twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                             options.height, flags);
  if (window_ == nullptr) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw std::runtime_error(std::string("cannot open the window: ") + SDL_GetError());
  }
  context_ = SDL_GL_CreateContext(window_);
  if (context_ == nullptr) {
    // Copied first, as the clean-up calls may replace SDL's error text.
    const std::string why = SDL_GetError();
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw std::runtime_error("cannot make an OpenGL 3.3 core context: " + why);
  }
  SDL_GL_MakeCurrent(window_, context_);
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
}

sdl_window::~sdl_window() {
  // The context goes before the window it was made for.
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void sdl_window::size(int& width, int& height) const { SDL_GetWindowSize(window_, &width, &height); }

// On high-density screens this can exceed size(): 900 × 1600 for 450 × 800 at a factor of 2.
void sdl_window::drawable_size(int& width, int& height) const { SDL_GL_GetDrawableSize(window_, &width, &height); }

void sdl_window::swap() { SDL_GL_SwapWindow(window_); }

}  // namespace vantorel::platform
