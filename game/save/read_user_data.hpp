// Fills the header labels and the stock counters from the save file when the game world starts,
// then re-creates the player's buildings once the map centre is known, their timers primed with
// the time that passed since each building's stored date.
#pragma once

#include <cstddef>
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
  // Waits for the map centre, then restores every building in one step and writes the moved dates
  // in one save-file update at its end. An element it cannot restore (a member missing or of
  // another type, a type naming no building template) is logged and left as it is in the file.
  engine::routine build_buildings();

private:
  // Copies the template for element i and moves its date in `data`; throws, leaving the element as
  // it is, when the element cannot be restored.
  void restore_building(std::size_t i);

  std::string user_save_data;
  save_document data;
};

}  // namespace vantorel::game
