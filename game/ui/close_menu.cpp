/*
 * Starts the button's sound and then hides the menu canvas; the tutorial variant does the same
 * first, then marks the open_menu on the tutorial button as closed.
 */
#include "game/ui/close_menu.hpp"

#include "engine/wired.hpp"
#include "game/ui/button_sound.hpp"
#include "game/ui/open_menu.hpp"

namespace vantorel::game {

void close_menu::canvas_close() {
  source_ = &own_sound(*this);
  source_->play();
  engine::wired(canvas, "close_menu.canvas").set_active(false);
}

void close_menu::canvas_close_tutorial() {
  canvas_close();
  open_menu* tutorial = engine::wired(tutorial_button, "close_menu.tutorial_button").get_component<open_menu>();
  engine::wired(tutorial, "the tutorial button's open_menu").state = "closed";
}

}  // namespace vantorel::game
