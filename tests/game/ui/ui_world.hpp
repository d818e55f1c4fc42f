// A scene for the menu scripts: a scratch data directory with a save file at a chosen level, a
// runtime, and the class-wide menu values back at their program-start state.
#pragma once

#include <fstream>
#include <functional>
#include <string>

#include "engine/audio.hpp"
#include "engine/runtime.hpp"
#include "game/save/save_file.hpp"
#include "game/ui/cycle_buildings.hpp"
#include "game/ui/cycle_buildings_tutorial.hpp"
#include "game/ui/open_menu.hpp"
#include "tests/support/paths.hpp"

namespace vantorel::game::test_support {

struct ui_world {
  ::vantorel::test::scratch_dir dir{"ui"};
  engine::runtime rt;

  explicit ui_world(int level = 1) {
    rt.set_data_dir(dir.path());
    open_menu::tutorial_achievement = false;
    cycle_buildings::current_canvas_num = 0;
    cycle_buildings_tutorial::current_canvas_num = 0;
    set_level(level);
  }
  ~ui_world() {
    open_menu::tutorial_achievement = false;
    cycle_buildings::current_canvas_num = 0;
    cycle_buildings_tutorial::current_canvas_num = 0;
  }

  // Writes a save file of a player at `level`.
  void set_level(int level) const {
    std::ofstream(save_file_path(rt), std::ios::binary)
        << R"({"user_name":"Zoë","empire_name":"Vantoria","capital_name":"Kirchberg","user_level":)" << level
        << R"(,"buildings":0,"battles":0,"pawns":202,"food":546,"coal":1984,"gears":19,"hacker":false,)"
        << R"("last_battle":"20240305","building_obj":[],"achievement_obj":[]})";
  }

  // Builds the scene with `build` and loads it at once; one frame runs the start calls.
  void load(const std::function<void(engine::scene&)>& build) {
    rt.register_scene("game_world", 2, [build](engine::scene& s, engine::runtime&) { build(s); });
    rt.load_scene_now("game_world");
    rt.step(0.02f);
  }

  std::vector<std::string> played() { return rt.audio_as<engine::null_audio_output>().played(); }
  bool logged(const std::string& part) { return rt.log().mentions(part); }
};

// An object with a click sound, as every menu button has.
inline engine::scene_object& button_object(engine::scene& s, const std::string& name) {
  engine::scene_object& made = s.create_object(name);
  made.add_component<engine::audio_source>().clip = {"click", "sounds/click.wav"};
  return made;
}

// A hidden object, as panels start.
inline engine::scene_object* hidden(engine::scene& s, const std::string& name) {
  engine::scene_object& made = s.create_object(name);
  made.set_active(false);
  return &made;
}

}  // namespace vantorel::game::test_support
