// The engine's renderer on OpenGL 3.3 core: clears to the ground colour, draws the meshes and the
// lines of the active scene through its main camera (multisampled where the GL offers it), then
// the UI, and counts the draw calls.
#pragma once

#include "engine/renderer.hpp"
#include "engine/colour.hpp"
#include "platform/sdl/line_painter.hpp"
#include "platform/sdl/mesh_painter.hpp"
#include "platform/sdl/multisample_target.hpp"
#include "platform/sdl/scene_index.hpp"
#include "platform/sdl/ui_painter.hpp"

namespace vantorel::platform {

class sdl_window;

class gl_renderer : public engine::renderer {
public:
  // The UI painter may be null (no UI drawn). Both must outlive the renderer.
  // `samples` per pixel for the world's picture (see multisample_target); 0 draws without.
  gl_renderer(sdl_window& window, ui_painter* ui, int samples = multisample_target::wanted_samples);

  void render(engine::scene& s, engine::runtime& rt) override;

  engine::colour ground{0.16f, 0.19f, 0.17f, 1.0f};
  int last_draw_calls() const { return draw_calls_; }
  const mesh_painter& meshes() const { return meshes_; }
  // Samples per pixel of the world's picture; 0 when it is drawn without multisampling.
  int samples() const { return target_.samples(); }

private:
  sdl_window& window_;
  ui_painter* ui_;
  multisample_target target_;
  mesh_painter meshes_;
  line_painter lines_;
  scene_index index_;
  int draw_calls_ = 0;
};

}  // namespace vantorel::platform
