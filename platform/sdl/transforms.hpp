// The matrices the renderer needs from the engine's objects: an object's world matrix and a
// camera's view-projection (left-handed world, the camera looking along its own +z).
#pragma once

#include <glm/mat4x4.hpp>

#include "engine/camera.hpp"
#include "engine/scene_object.hpp"

namespace vantorel::platform {

glm::mat4 local_matrix(const engine::scene_object& object);
glm::mat4 world_matrix(const engine::scene_object& object);
glm::mat4 view_projection(const engine::camera& camera, float aspect);

}  // namespace vantorel::platform
