// Keeps the camera at a fixed offset from the player marker every frame; a one-finger horizontal
// swipe turns the view about the vertical and a two-finger pinch changes the camera's distance.
#pragma once

#include <string>

#include "engine/camera.hpp"
#include "engine/component.hpp"
#include "engine/scene_object.hpp"
#include "engine/vector.hpp"

namespace vantorel::game {

class camera_movement : public engine::component {
public:
  // The camera that is placed; set in the scene.
  engine::camera* cam = nullptr;
  // What the camera follows (the player marker); set in the scene.
  engine::scene_object* player = nullptr;
  // The view mode, "low" or "high"; written by switch_camera_mode only.
  static inline std::string camera_state = "low";
  // How far the camera sits back along its view direction; pinching changes it.
  float distance_to_target = 0.0f;
  // The last seen position (pixels) of the touch with finger id 0.
  engine::vector2 previous_position;
  // The rig named "camera" made at start, under which this object hangs.
  engine::scene_object* camera_parent = nullptr;
  // Distance change per pixel of pinch, and the bounds of the distance after a pinch.
  float zoom_speed = 0.0f;
  float min_clamp = 0.0f;
  float max_clamp = 0.0f;

  // Makes the rig and places the camera once.
  void start() override;
  void update() override;

  // Puts the camera on the player, moves the rig there, then backs the camera off along its own axes.
  void camera_dist();
  // One pass over the frame's touches (turning and pinching), ending with camera_dist().
  void swipe_control();

private:
  engine::scene_object& camera_object() const;
  engine::scene_object& player_object() const;
  engine::scene_object& rig() const;
};

}  // namespace vantorel::game
