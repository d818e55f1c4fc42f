/*
 * Shows a panel and, on the toggling path, tracks it in a state string that decides what the next
 * press does.
 */
#include "game/ui/open_menu.hpp"

#include "engine/wired.hpp"
#include "game/ui/button_sound.hpp"
#include "game/ui/user_level.hpp"

namespace vantorel::game {

void open_menu::start() {
  source_ = &own_sound(*this);
  if (type != "tutorial") return;
  // Opening here leaves tutorial_achievement unset: the flag records a press that finds the state
  // closed.
  if (saved_user_level(rt()) <= 1) {
    state = "open";
    engine::wired(level_textbox, "open_menu.level_textbox").set_active(true);
  }
}

void open_menu::open_level_textbox_canvas() {
  engine::wired(source_, "open_menu.source").play();
  engine::scene_object& panel = engine::wired(level_textbox, "open_menu.level_textbox");
  if (state == "closed") {
    state = "open";
    panel.set_active(true);
    if (type == "tutorial") tutorial_achievement = true;
  } else if (type != "tutorial") {
    state = "closed";
    panel.set_active(false);
  }
}

void open_menu::open_canvas() {
  // Fetched here as well, so this handler does not depend on start() having run.
  source_ = &own_sound(*this);
  source_->play();
  engine::wired(level_textbox, "open_menu.level_textbox").set_active(true);
}

}  // namespace vantorel::game
