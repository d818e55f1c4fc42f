// Fills the header labels and the stock counters from the save file when the game world starts,
// then re-creates the player's buildings once the map centre is known, their timers primed with
// the time that passed since each building's stored date.
#pragma once

#include <string>

#include "engine/component.hpp"
#include "engine/routine.hpp"
#include "engine/ui.hpp"
#include "game/save/save_document.hpp"

namespace vantorel::game {

class read_user_data : public engine::component {
public:
  engine::text_label* level_ui = nullptr;
  engine::text_label* empire_name = nullptr;
  engine::text_label* capital_name = nullptr;

  void start() override;
  engine::routine build_buildings();

private:
  std::string user_save_data;
  save_document data;
};

}  // namespace vantorel::game
