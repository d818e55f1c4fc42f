/*
 * Looks the main camera up afresh on each late update, so a change of main camera is followed; a
 * scene without one throws.
 */
#include "game/geometry/sprite_billboard.hpp"

#include <stdexcept>

#include "engine/camera.hpp"
#include "engine/scene.hpp"
#include "engine/scene_object.hpp"

namespace vantorel::game {

void sprite_billboard::late_update() {
  const engine::camera* cam = owner_scene().main_camera();
  if (cam == nullptr) throw std::runtime_error("the scene has no main camera");
  const engine::vector3 angles = cam->owner().euler_angles();
  owner().set_euler_angles({angles.x, angles.y, 0.0f});
}

}  // namespace vantorel::game
