/*
 * Builds GLM matrices for column vectors, so the rightmost factor acts on a point first: scale,
 * then rotation, then translation.
 */
#include "platform/sdl/transforms.hpp"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

namespace vantorel::platform {

glm::mat4 local_matrix(const engine::scene_object& object) {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), object.local_position().glm());
  m *= glm::mat4_cast(object.local_rotation().q);
  return glm::scale(m, object.local_scale().glm());
}

glm::mat4 world_matrix(const engine::scene_object& object) {
  const glm::mat4 local = local_matrix(object);
  // Climbs to the root: an unrotated parent at x 10 with scale 2 puts a child at local x 3 at 16.
  return object.parent() ? world_matrix(*object.parent()) * local : local;
}

glm::mat4 view_projection(const engine::camera& camera, float aspect) {
  const engine::scene_object& eye = camera.owner();
  // Undoes the camera's place, then its turn; its scale plays no part.
  const glm::mat4 view = glm::mat4_cast(glm::inverse(eye.rotation().q)) * glm::translate(glm::mat4(1.0f), -eye.position().glm());
  const glm::mat4 projection =
      glm::perspectiveLH_NO(glm::radians(camera.field_of_view), aspect, camera.near_clip, camera.far_clip);
  return projection * view;
}

}  // namespace vantorel::platform
