// The location start-up: makes sure the location service runs, shows its state and the fix on
// text labels, and hands the first fix to the map download on the same object, which moves the
// game on to the game world. When the service times out or fails, a "Try again" button (if the
// scene gives one) reloads the scene, so the player is never stuck.
#pragma once

#include <cstdint>

#include "engine/component.hpp"
#include "engine/routine.hpp"
#include "engine/scene_object.hpp"
#include "engine/ui.hpp"

namespace vantorel::game {

class gps_location : public engine::component {
public:
  engine::text_label* gps_status = nullptr;
  engine::text_label* latitude_value = nullptr;
  engine::text_label* longitude_value = nullptr;
  engine::text_label* altitude_value = nullptr;
  engine::text_label* horizontal_accuracyValue = nullptr;
  engine::text_label* timestamp_value = nullptr;
  engine::text_label* log = nullptr;
  // Shown once the status reads "Timed out." or "Connection Failed"; hidden by the scene at first.
  engine::scene_object* try_again = nullptr;

  void start() override;
  // Bound to the "Try again" button: the start-up begins anew.
  void try_again_pressed();

private:
  engine::routine gps_loc();
  void updating_gps_data();
  void give_up(const char* status);

  std::int32_t maxWait = 0;
};

}  // namespace vantorel::game
