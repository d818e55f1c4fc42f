/*
 * Decides on awake whether the account form is needed and, on submit, creates the save file from
 * it. An existing file leads straight to the scene with the next build index; otherwise the form
 * waits until submit_data finds all three names long enough, writes the file and makes the same
 * scene change.
 */
#include "game/save/user_data.hpp"

#include <stdexcept>
#include <string>

#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "engine/wired.hpp"
#include "game/save/account.hpp"
#include "game/save/date_time_text.hpp"
#include "game/save/save_file.hpp"

namespace vantorel::game {

namespace {

// Every name needs at least this many characters.
constexpr std::size_t shortest_name = 2;

// Characters, not bytes: a name of two accented letters is two characters long.
std::size_t character_count(const std::string& utf8) {
  std::size_t count = 0;
  // UTF-8 continuation bytes look like 10xxxxxx, so masking with 0xC0 gives 0x80 and they are not
  // counted: "é" is the bytes C3 A9 and counts as 1.
  for (const char c : utf8)
    if ((static_cast<unsigned char>(c) & 0xC0u) != 0x80u) ++count;
  return count;
}

}  // namespace

void user_data::awake() {
  user_save_data = save_file_path(rt());
  read_file();
}

void user_data::read_file() {
  if (save_file_exists(user_save_data)) rt().load_scene(owner_scene().build_index() + 1);
}

void user_data::submit_data() {
  const std::string& name = engine::wired(entered_user_name, "user_data: entered_user_name").text;
  const std::string& empire = engine::wired(entered_empire_name, "user_data: entered_empire_name").text;
  const std::string& capital = engine::wired(entered_capital_name, "user_data: entered_capital_name").text;
  rt().log().log("Entered User Name: " + std::to_string(character_count(name)));

  if (character_count(name) < shortest_name || character_count(empire) < shortest_name ||
      character_count(capital) < shortest_name) {
    engine::wired(set_fields, "user_data: set_fields").set_active(true);
    return;
  }

  const std::string today = format_day(rt().clock().now());

  account record;
  record.user_name = name;
  record.empire_name = empire;
  record.capital_name = capital;
  record.user_level = 1;
  record.buildings = 0;
  record.battles = 0;
  record.pawns = 202;
  record.food = 546;
  record.coal = 1984;
  record.gears = 19;
  record.hacker = false;
  record.last_battle = today;

  user_save_data = save_file_path(rt());
  // Written before the scene change: when the write throws, load_scene is not reached.
  create_save_file(user_save_data, record);
  rt().load_scene(owner_scene().build_index() + 1);
}

}  // namespace vantorel::game
