/*
 * Hides the button at start while the stored level is 6 or lower, and on a press loads the save
 * document, sets its flag and stores it again.
 */
#include "game/economy/hacker.hpp"

#include <stdexcept>
#include <utility>

#include "engine/runtime.hpp"
#include "game/save/save_file.hpp"
#include "game/save/save_file_cache.hpp"
#include "game/save/save_members.hpp"

namespace vantorel::game {

void hacker::start() {
  if (read_int(*save_file_cache::load(rt()), "user_level") <= 6) {
    if (self == nullptr) throw std::logic_error("hacker: self is not wired");
    self->set_active(false);
  }
}

void hacker::clicked() {
  save_document data = load_save_file(rt());
  read_member(data, "hacker") = true;
  store_save_file(rt(), std::move(data));
}

}  // namespace vantorel::game
