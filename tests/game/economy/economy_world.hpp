// A game world for the economy scripts: a scratch data directory holding a save file, a runtime
// and the class-wide values put back to their program-start state.
#pragma once

#include <fstream>
#include <functional>
#include <string>

#include "engine/runtime.hpp"
#include "game/economy/collect_resources.hpp"
#include "game/economy/place_building.hpp"
#include "game/geometry/switch_camera_mode.hpp"
#include "game/map/map_reader.hpp"
#include "game/save/json_text.hpp"
#include "game/save/save_file.hpp"
#include "game/ui/open_menu.hpp"
#include "tests/support/paths.hpp"

namespace vantorel::game::test_support {

// An account as the form creates it, with no buildings and no achievements.
inline save_document fresh_account() {
  return save_document::parse(
      R"({"user_name":"Zoë","empire_name":"Vantoria","capital_name":"Kirchberg","user_level":1,"buildings":0,)"
      R"("battles":0,"pawns":202,"food":546,"coal":1984,"gears":19,"hacker":false,"last_battle":"20240305",)"
      R"("building_obj":[],"achievement_obj":[]})");
}

// Appends `count` elements of `type` to the account's building list.
inline void add_buildings(save_document& account, const std::string& type, int count) {
  for (int i = 0; i < count; ++i)
    account["building_obj"].push_back(save_document::parse(
        R"({"building_type":")" + type +
        R"(","latitude":48.0,"longitude":11.5,"storage":0,"date":"2024-03-05T14:07:09+01:00"})"));
}

// Three building elements that name no type as text: no type, a number, not an object.
inline void add_untyped_buildings(save_document& account) {
  auto& list = account["building_obj"];
  list.push_back(save_document::parse(R"({"latitude":48.0,"longitude":11.5,"storage":0,"date":"2024-03-05T14:07:09+01:00"})"));
  list.push_back(save_document::parse(
      R"({"building_type":7,"latitude":48.0,"longitude":11.5,"storage":0,"date":"2024-03-05T14:07:09+01:00"})"));
  list.push_back(save_document::parse("\"farm\""));
}

struct economy_world {
  ::vantorel::test::scratch_dir dir{"economy"};
  engine::runtime rt;

  economy_world() {
    rt.set_data_dir(dir.path());
    collect_resources::pawns_stored = 0;
    collect_resources::food_stored = 0;
    collect_resources::coal_stored = 0;
    collect_resources::gears_stored = 0;
    collect_resources::stock_loaded = false;
    place_building::achievement_stubborn = 0;
    switch_camera_mode::achievement_camera = 0;
    open_menu::tutorial_achievement = false;
    map_reader::centre = engine::vector3::zero();
  }

  std::string path() const { return save_file_path(rt); }
  void write(const save_document& account) const { write_text(compact_text(account)); }
  void write_text(const std::string& text) const { std::ofstream(path(), std::ios::binary) << text; }
  std::string text() const { return ::vantorel::test::read_text(path()); }
  save_document saved() const { return load_save_file(path()); }

  // Builds the game world with `build` and loads it at once.
  void load(std::function<void(engine::scene&)> build) {
    rt.register_scene("game_world", 2, [build](engine::scene& s, engine::runtime&) { build(s); });
    rt.load_scene_now("game_world");
  }

  std::size_t lines_mentioning(const std::string& fragment) {
    std::size_t n = 0;
    for (const auto& line : rt.log().lines()) n += line.text.find(fragment) != std::string::npos ? 1 : 0;
    return n;
  }

  bool logged_errors() {
    for (const auto& line : rt.log().lines())
      if (line.kind == engine::log_line::level::error) return true;
    return false;
  }
};

// A label on a new object of its own.
inline engine::text_label* label(engine::scene& s, const std::string& name, engine::scene_object* parent = nullptr) {
  return &s.create_object(name, parent).add_component<engine::text_label>();
}

// A hidden object, as pop-ups and badges start.
inline engine::scene_object* hidden(engine::scene& s, const std::string& name) {
  engine::scene_object& made = s.create_object(name);
  made.set_active(false);
  return &made;
}

}  // namespace vantorel::game::test_support
