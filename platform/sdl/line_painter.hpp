// Draws the scene's line renderers as ribbons that face the camera, with the width running from
// start to end and the colour from start colour to end colour, times the material's tint. Lines
// win the depth test against flat ground within `depth_lift` metres above them, so the range rings
// lie over the road strips and outlines they share a height with, in any view.
#pragma once

#include <epoxy/gl.h>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/scene.hpp"
#include "platform/sdl/gl_program.hpp"
#include "platform/sdl/scene_index.hpp"

namespace vantorel::platform {

class line_painter {
public:
  // More than the 0.1 between the road strips and the outlines above them.
  static constexpr float depth_lift = 0.25f;

  line_painter();
  ~line_painter();
  line_painter(const line_painter&) = delete;
  line_painter& operator=(const line_painter&) = delete;

  // Returns the number of draw calls made.
  int draw(const scene_index& index, const glm::mat4& view_projection, const glm::vec3& eye);

private:
  gl_program program_;
  GLint view_projection_uniform_, eye_uniform_, lift_uniform_;
  GLuint vao_ = 0, vbo_ = 0;
};

}  // namespace vantorel::platform
