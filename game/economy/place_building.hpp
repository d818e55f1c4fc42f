// A building panel's build button: shows the type's costs and, every frame, whether the stock can
// pay them; a press either refuses (something stands too close, or the stock is short) or pays,
// places a copy of the type's template at the player's position and records it in the save file.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio.hpp"
#include "engine/component.hpp"
#include "engine/routine.hpp"
#include "engine/scene_object.hpp"
#include "engine/ui.hpp"

namespace vantorel::game {

class place_building : public engine::component {
public:
  // Refused presses of any panel since the program started; never stored.
  static inline std::int32_t achievement_stubborn = 0;

  engine::scene_object* current_building = nullptr;  // the template; its name is the stored type
  engine::scene_object* player = nullptr;            // wired but unused: the player is found by name
  engine::scene_object* pop_up_lack_resources = nullptr;
  engine::scene_object* pop_up_built = nullptr;
  engine::scene_object* pop_up_too_close = nullptr;
  std::int32_t pawn_cost = 0;
  std::int32_t food_cost = 0;
  std::int32_t coal_cost = 0;
  std::int32_t gear_cost = 0;
  engine::text_label* buildable_text = nullptr;  // "[O]" when the stock can pay, "[X]" when not
  engine::text_label* pawn_cost_text = nullptr;
  engine::text_label* food_cost_text = nullptr;
  engine::text_label* coal_cost_text = nullptr;
  engine::text_label* gear_cost_text = nullptr;
  float sphere_radius = 50.0f;  // free space needed around the player, in metres
  std::vector<engine::audio_source*> source;
  engine::audio_source* source_accept = nullptr;   // the first audio source of this object
  engine::audio_source* source_refused = nullptr;  // the second

  void start() override;
  void update() override;

  // Bound to the panel's build button. When the map centre is known the placement is recorded at
  // once; otherwise the copy stands and saving_data records it once the centre is known.
  void create_building();
  // Waits for the map centre, then records `building`, placed at (x, z).
  engine::routine saving_data(float x, float z, engine::scene_object& building);

  bool is_buildable() const { return buildable; }

private:
  // One save-file update with the paid stock and the new element; then the copy gets its index and
  // the "built" pop-up shows. When the update fails the payment is given back, the copy is hidden
  // for good (it holds no index, so it never writes) and the failure is passed on.
  void record(float x, float z, engine::scene_object& building);

  bool buildable = false;
};

}  // namespace vantorel::game
