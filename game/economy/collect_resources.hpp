// The player's stock: the four class-wide counters (the in-memory mirror of the save file's
// "pawns", "food", "coal" and "gears"), their labels, and a collection pass every few seconds
// that takes one unit from each building in range.
#pragma once

#include <cstdint>

#include "engine/audio.hpp"
#include "engine/component.hpp"
#include "engine/scene_object.hpp"
#include "engine/ui.hpp"

namespace vantorel::game {

class collect_resources : public engine::component {
public:
  // The stock, 0 when the program starts; restoring, placing, collecting and battles set them.
  static inline std::int32_t pawns_stored = 0;
  static inline std::int32_t food_stored = 0;
  static inline std::int32_t coal_stored = 0;
  static inline std::int32_t gears_stored = 0;
  // True once all four were read from the save file when the game world started; until then
  // nothing pays from the counters.
  static inline bool stock_loaded = false;

  float sphere_radius = 0.0f;    // collection radius around this object, in metres
  float countdown_start = 2.0f;  // seconds between passes
  float countdown = 2.0f;        // seconds left until the next pass
  engine::text_label* pawn_ui = nullptr;
  engine::text_label* food_ui = nullptr;
  engine::text_label* coal_ui = nullptr;
  engine::text_label* gear_ui = nullptr;
  engine::audio_source* source = nullptr;          // this object's sound, once per unit collected
  engine::scene_object* enemy_template = nullptr;  // the enemy marker, never collected from

  void start() override;
  void update() override;

  // One pass: a unit from every building in range that holds any, into the counters and the file.
  void resource_collecting();
};

}  // namespace vantorel::game
