// Draws the scene's UI element components with Dear ImGui and the DejaVu font: screen labels,
// buttons in their tint, images with their fill amount, text entries, each faded by the opacity
// groups on its object and above, children over their parents; labels marked in_world hang at
// their object's place on screen, and the button under the pointer lights up. Clicks press nothing
// here: they reach the runtime as touches, which gives them to the element drawn on top.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/camera.hpp"
#include "engine/runtime.hpp"
#include "engine/ui.hpp"
#include "platform/sdl/scene_index.hpp"

struct SDL_Window;
union SDL_Event;

namespace vantorel::platform {

class ui_painter {
public:
  // The font is loaded at `font_pixels`; text labels scale it to their font size.
  static constexpr float font_pixels = 32.0f;

  // Throws when the font cannot be loaded.
  ui_painter(SDL_Window* window, void* gl_context, const std::filesystem::path& font);
  ~ui_painter();
  ui_painter(const ui_painter&) = delete;
  ui_painter& operator=(const ui_painter&) = delete;

  void process_event(const SDL_Event& event);
  // The pointer is over something the UI takes input from, or a text entry has the keyboard.
  bool wants_mouse() const;
  bool wants_keyboard() const;

  // Draws one frame of UI; returns the draw calls ImGui made.
  int draw(const scene_index& index, const engine::camera* camera, engine::screen_size screen);
  // A line the program shows at the bottom of the screen over everything, such as why the game
  // cannot start; empty shows none.
  void set_status_line(std::string text) { status_line_ = std::move(text); }

private:
  void draw_status_line(float width, float height);

  std::string status_line_;
  bool over_ui_ = false;  // the pointer was over an element that takes touches in the last frame
};

}  // namespace vantorel::platform
