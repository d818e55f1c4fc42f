#include "game/ui/level_textbox_script.hpp"

#include <stdexcept>
#include <string>

#include "game/ui/button_sound.hpp"
#include "game/ui/user_level.hpp"

namespace vantorel::game {

void level_textbox_script::open_level_textbox_canvas() {
  sources_ = &own_sound(*this);
  sources_->play();
  const int level = saved_user_level(rt());
  // Checked before the state changes, so a bad level leaves the button as it was.
  if (level < 1 || level > 10 || static_cast<std::size_t>(level) > level_textbox.size() ||
      level_textbox[static_cast<std::size_t>(level - 1)] == nullptr)
    throw std::out_of_range("level_textbox_script: no text box for level " + std::to_string(level));
  const auto entry = static_cast<std::size_t>(level - 1);
  const bool opening = state == "closed";
  state = opening ? "open" : "closed";
  level_textbox[entry]->set_active(opening);
}

}  // namespace vantorel::game
