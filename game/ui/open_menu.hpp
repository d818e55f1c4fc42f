// The menu buttons of the game world. For now only the class-wide flag that a tutorial page was
// opened since the program started (the Scholar achievement reads it); the menu's methods come
// with the menus.
#pragma once

namespace vantorel::game {

class open_menu {
public:
  // False when the program starts; never stored.
  static inline bool tutorial_achievement = false;
};

}  // namespace vantorel::game
