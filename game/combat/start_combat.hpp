// The enemy marker: at most once a day it is moved to a random spot near the map centre when the
// game world starts, and touching it records the day and opens the combat pop-up.
#pragma once

#include "engine/component.hpp"
#include "engine/scene_object.hpp"

namespace vantorel::game {

class start_combat : public engine::component {
public:
  engine::scene_object* combat_popup = nullptr;  // shown when the marker is touched
  engine::scene_object* enemy = nullptr;         // the object the touch must hit; hidden then

  // Above level 4, with no battle started today, the marker moves with chance 0.67 to a spot
  // up to 100 m east or west and north or south of the map centre.
  void start() override;
  // A touch that begins on the marker, with nothing in front of it, starts the day's battle.
  void update() override;
};

}  // namespace vantorel::game
