/*
 * On each update, finds the player and the camera by name and puts its own object at their
 * midpoint, with the height held constant.
 */
#include "game/geometry/walle.hpp"

#include <stdexcept>
#include <string>

#include "engine/scene.hpp"
#include "engine/scene_object.hpp"

namespace vantorel::game {

namespace {

// Markers stand 0.3 above the ground, like the buildings.
constexpr float marker_height = 0.3f;

// Throws instead of returning null, so update can use the result directly.
const engine::scene_object& named(const engine::scene& s, const char* name) {
  const engine::scene_object* found = s.find_object(name);
  if (found == nullptr) throw std::runtime_error(std::string("no object named ") + name);
  return *found;
}

}  // namespace

void walle::update() {
  const engine::vector3 player = named(owner_scene(), "player").position();
  const engine::vector3 camera = named(owner_scene(), "main_camera").position();
  // Player x 10 and camera x 30 give 20.
  owner().set_position({(player.x + camera.x) / 2.0f, marker_height, (player.z + camera.z) / 2.0f});
}

}  // namespace vantorel::game
