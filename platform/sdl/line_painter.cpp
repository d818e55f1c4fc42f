#include "platform/sdl/line_painter.hpp"

#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/line_renderer.hpp"
#include "engine/scene_object.hpp"
#include "platform/sdl/transforms.hpp"

namespace vantorel::platform {

namespace {

// A line is tested for depth at the point where its view ray crosses the level `lift` metres above
// it: the same pixel, but nearer the eye, so a ring that lies at a strip's height (or just under an
// outline) is drawn over the strips, while anything standing up in front of it still hides it.
// The point moves at most a quarter of the way to the eye, for rays that graze the ground.
const char* vertex_source = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec4 colour;
uniform mat4 view_projection;
uniform vec3 eye;
uniform float lift;
out vec4 line_colour;
void main() {
  line_colour = colour;
  vec3 to_eye = eye - position;
  float toward = to_eye.y > 0.0 ? min(lift / to_eye.y, 0.25) : 0.0;
  gl_Position = view_projection * vec4(position + to_eye * toward, 1.0);
}
)";

const char* fragment_source = R"(#version 330 core
in vec4 line_colour;
out vec4 colour;
void main() { colour = line_colour; }
)";

engine::colour mix(const engine::colour& a, const engine::colour& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

line_painter::line_painter()
    : program_(vertex_source, fragment_source),
      view_projection_uniform_(program_.uniform("view_projection")),
      eye_uniform_(program_.uniform("eye")),
      lift_uniform_(program_.uniform("lift")) {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
  glBindVertexArray(0);
}

line_painter::~line_painter() {
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
}

int line_painter::draw(const scene_index& index, const glm::mat4& view_projection, const glm::vec3& eye) {
  std::vector<float> data;
  std::vector<std::pair<GLint, GLsizei>> strips;
  for (const engine::line_renderer* line : index.lines()) {
    if (!line->owner().active_in_hierarchy()) continue;
    std::vector<glm::vec3> points;
    const glm::mat4 to_world = line->use_world_space ? glm::mat4(1.0f) : world_matrix(line->owner());
    for (const auto& p : line->positions) points.push_back(glm::vec3(to_world * glm::vec4(p.glm(), 1.0f)));
    if (line->loop && points.size() > 2) points.push_back(points.front());
    if (points.size() < 2) continue;
    const engine::colour tint = line->shared_material ? line->shared_material->tint : engine::colour::white();
    const auto first = static_cast<GLint>(data.size() / 7);
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(n - 1);
      const glm::vec3 along = points[i == n - 1 ? i : i + 1] - points[i == 0 ? 0 : i - 1];
      glm::vec3 side = glm::cross(along, eye - points[i]);
      const float length = glm::length(side);
      side = length > 1e-6f ? side / length : glm::vec3(0.0f);
      const float width = line->start_width + (line->end_width - line->start_width) * t;
      const engine::colour c = mix(line->start_colour, line->end_colour, t);
      for (const float sign : {0.5f, -0.5f}) {
        const glm::vec3 v = points[i] + side * (sign * width);
        data.insert(data.end(), {v.x, v.y, v.z, c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a});
      }
    }
    strips.emplace_back(first, static_cast<GLsizei>(2 * n));
  }
  if (strips.empty()) return 0;
  program_.use();
  glUniformMatrix4fv(view_projection_uniform_, 1, GL_FALSE, glm::value_ptr(view_projection));
  glUniform3f(eye_uniform_, eye.x, eye.y, eye.z);
  glUniform1f(lift_uniform_, depth_lift);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STREAM_DRAW);
  for (const auto& [first, count] : strips) glDrawArrays(GL_TRIANGLE_STRIP, first, count);
  glBindVertexArray(0);
  return static_cast<int>(strips.size());
}

}  // namespace vantorel::platform
