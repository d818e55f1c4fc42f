// Tells the player when the save file cannot be read: when the game world starts it loads the file
// and, if the file cannot be read or parsed, or its stock is not four whole numbers, shows a panel
// saying so and where the file is. The
// file is left as it is: every writer loads it before writing, so an unreadable file is never
// written over.
#pragma once

#include <string>

#include "engine/component.hpp"
#include "engine/scene_object.hpp"
#include "engine/ui.hpp"

namespace vantorel::game {

class save_file_check : public engine::component {
public:
  engine::scene_object* panel = nullptr;  // hidden until the file cannot be read
  engine::text_label* message = nullptr;  // gets the text naming the file

  void start() override;

private:
  // Writes `line` to the log and shows the panel with `text`.
  void warn(const std::string& line, const std::string& text);
};

}  // namespace vantorel::game
