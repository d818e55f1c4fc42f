/*
 * Each press plays the click, counts itself and flips the camera state string kept in
 * camera_movement, then poses the camera to match the new state. The audio source is fetched in
 * start, so start has to run before the first press.
 */
#include "game/geometry/switch_camera_mode.hpp"

#include <stdexcept>

#include "engine/quaternion.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "game/geometry/camera_movement.hpp"

namespace vantorel::game {

namespace {

// The high view looks straight down from 700 up; the low view looks north, 25 degrees down.
constexpr float high_view_height = 700.0f;
constexpr float high_view_pitch = 90.0f;
constexpr engine::vector3 low_view_position{0.0f, 50.0f, -50.0f};
constexpr float low_view_pitch = 25.0f;

}  // namespace

void switch_camera_mode::start() { source = get_component<engine::audio_source>(); }

engine::scene_object& switch_camera_mode::camera_object() const {
  if (main_camera == nullptr) throw std::logic_error("switch_camera_mode has no main_camera");
  return *main_camera;
}

// A state other than "low" or "high" still clicks and counts, but leaves both state and camera as
// they are.
void switch_camera_mode::switching_camera_mode() {
  if (source == nullptr) throw std::logic_error("switch_camera_mode has no audio source");
  source->play();
  ++achievement_camera;
  std::string& state = camera_movement::camera_state;
  if (state == "low") {
    state = "high";
    const engine::scene_object* player = owner_scene().find_object("player");
    if (player == nullptr) throw std::runtime_error("no object named player");
    // Only x and z come from the player: one at (10, 0, 20) puts the camera at (10, 700, 20).
    const engine::vector3 at = player->position();
    engine::scene_object& camera = camera_object();
    camera.set_position({at.x, high_view_height, at.z});
    camera.set_rotation(engine::quaternion::euler(high_view_pitch, 0.0f, 0.0f));
  } else if (state == "high") {
    state = "low";
    engine::scene_object& camera = camera_object();
    // Unlike the high view, this pose is fixed and does not depend on the player.
    camera.set_position(low_view_position);
    camera.set_rotation(engine::quaternion::euler(low_view_pitch, 0.0f, 0.0f));
  }
}

}  // namespace vantorel::game
