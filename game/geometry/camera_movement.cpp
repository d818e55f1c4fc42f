/*
 * Follows the player with a camera that normally hangs under a rig: swipes turn the rig, pinches
 * change the distance. The rig is made in start, and camera_dist throws without it. Touches are
 * handled before the camera is placed, so a new heading or distance shows in the same frame.
 */
#include "game/geometry/camera_movement.hpp"

#include <cmath>
#include <stdexcept>

#include "engine/input.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"

namespace vantorel::game {

namespace {

// Degrees per radian, as the swipe turn has always used it.
constexpr float degrees_per_radian = 57.29578f;
// A pinch must change the finger distance by more than this many pixels to zoom.
constexpr float pinch_dead_zone = 0.01f;

}  // namespace

engine::scene_object& camera_movement::camera_object() const {
  if (cam == nullptr) throw std::logic_error("camera_movement has no cam");
  return cam->owner();
}

engine::scene_object& camera_movement::player_object() const {
  if (player == nullptr) throw std::logic_error("camera_movement has no player");
  return *player;
}

engine::scene_object& camera_movement::rig() const {
  if (camera_parent == nullptr) throw std::logic_error("camera_movement has no camera rig yet");
  return *camera_parent;
}

void camera_movement::start() {
  // Read before set_parent replaces it, so the rig can take this object's old place in the
  // hierarchy.
  engine::scene_object* old_parent = owner().parent();
  camera_parent = &owner_scene().create_object("camera");
  owner().set_parent(camera_parent);
  camera_parent->set_parent(old_parent);
  camera_dist();
}

void camera_movement::update() {
  if (camera_state == "low") {
    swipe_control();
    // swipe_control has already placed the camera, but moving the rig there can carry a camera
    // hung under it along. The rig now stands at the player, so this pass starts the camera
    // exactly from there.
    camera_dist();
  } else if (camera_state == "high") {
    swipe_control();
  }
}

void camera_movement::camera_dist() {
  engine::scene_object& camera = camera_object();
  const engine::vector3 target = player_object().position();
  camera.set_position(target);
  // Whatever hangs under the rig (the camera too, usually) moves along with it.
  rig().set_position(target);
  camera.translate({0.0f, 20.0f, -distance_to_target});
}

void camera_movement::swipe_control() {
  const engine::input& in = rt().input();
  const auto& touches = in.touches();
  for (const engine::touch& t : touches) {
    if (t.phase == engine::touch_phase::began) {
      if (t.finger_id == 0) previous_position = t.position;
    } else if (t.phase == engine::touch_phase::moved || t.phase == engine::touch_phase::stationary) {
      if (t.finger_id == 0) {
        const float dx = t.position.x - previous_position.x;
        // Treats the swipe as an arc on a circle of radius distance_to_target, which must not be
        // 0: 10 pixels at distance 50 turn the rig by about 11.5 degrees.
        if (dx != 0.0f) rig().rotate_about_up(dx * degrees_per_radian / distance_to_target);
        previous_position = t.position;
      }
      if (touches.size() == 2) {
        const engine::touch& first = touches[0];
        const engine::touch& second = touches[1];
        // Last frame's finger positions come from the deltas, so no pinch state is stored. Going
        // from 100 to 120 pixels apart gives a change of 20, and a positive zoom_speed then brings
        // the camera closer.
        const float before = engine::vector2::distance(first.position - first.delta_position,
                                                       second.position - second.delta_position);
        const float now = engine::vector2::distance(first.position, second.position);
        const float change = now - before;
        if (std::fabs(change) > pinch_dead_zone) {
          distance_to_target -= change * zoom_speed;
          if (distance_to_target < min_clamp)
            distance_to_target = min_clamp;
          else if (distance_to_target > max_clamp)
            distance_to_target = max_clamp;
        }
      }
    } else if (t.phase == engine::touch_phase::ended) {
      if (t.finger_id == 0) previous_position = t.position;
    }
  }
  camera_dist();
}

}  // namespace vantorel::game
