// The account form: skipped when the save file exists; on submit checks the three names and
// creates the save file with the starting values, then moves on to the next scene.
#pragma once

#include <string>

#include "engine/component.hpp"
#include "engine/scene_object.hpp"
#include "engine/ui.hpp"

namespace vantorel::game {

class user_data : public engine::component {
public:
  engine::text_label* entered_user_name = nullptr;
  engine::text_label* entered_empire_name = nullptr;
  engine::text_label* entered_capital_name = nullptr;
  engine::scene_object* set_fields = nullptr;  // the prompt shown when a name is too short
  std::string user_save_data;                  // the save file's path

  // Skips the form for a returning player.
  void awake() override;
  void read_file();
  // Bound to the submit button.
  void submit_data();
};

}  // namespace vantorel::game
