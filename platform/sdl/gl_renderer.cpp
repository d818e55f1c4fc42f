/*
 * Draws one frame: the scene's meshes and then its lines go into a target of the window's drawable
 * size, and the UI, if there is one, is painted after the target has ended. Without a main camera
 * the scene is left out, but the clear and the UI still happen.
 */
#include "platform/sdl/gl_renderer.hpp"

#include <epoxy/gl.h>

#include "engine/runtime.hpp"
#include "engine/scene_object.hpp"
#include "platform/sdl/sdl_window.hpp"
#include "platform/sdl/transforms.hpp"

namespace vantorel::platform {

gl_renderer::gl_renderer(sdl_window& window, ui_painter* ui, int samples)
    : window_(window), ui_(ui), target_(samples) {}

void gl_renderer::render(engine::scene& s, engine::runtime& rt) {
  int width = 0, height = 0;
  window_.drawable_size(width, height);
  glViewport(0, 0, width, height);
  target_.begin(width, height);
  glClearColor(ground.r, ground.g, ground.b, ground.a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  // Lets a later fragment at equal depth replace an earlier one.
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

  draw_calls_ = 0;
  // Must come before both the lines and the UI, which read this index.
  index_.refresh(s);
  const engine::camera* camera = s.main_camera();
  if (camera != nullptr) {
    // A height of zero would divide by zero, so it counts as square.
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    const glm::mat4 vp = view_projection(*camera, aspect);
    draw_calls_ += meshes_.draw(s, vp);
    draw_calls_ += lines_.draw(index_, vp, camera->owner().position().glm());
  }
  target_.end();
  glDisable(GL_DEPTH_TEST);
  if (ui_ != nullptr) draw_calls_ += ui_->draw(index_, camera, rt.screen());
}

}  // namespace vantorel::platform
