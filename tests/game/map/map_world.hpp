// A headless game world for the map tests: the location start-up scene (build index 1) and the
// game world (2) with a map reader on the object "map", a data directory of their own, and a
// simulated fix. The class-wide map centre starts unset for every test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/runtime.hpp"
#include "engine/simulated_location.hpp"
#include "game/map/map_reader.hpp"
#include "tests/support/paths.hpp"

namespace vantorel::test {

class map_world : public ::testing::Test {
protected:
  engine::runtime rt;
  scratch_dir scratch{"vantorel-map"};
  std::filesystem::path data = scratch.path();

  void SetUp() override {
    game::map_reader::centre = engine::vector3::zero();
    rt.register_scene("account_creation", 0, [](engine::scene&, engine::runtime&) {});
    rt.register_scene("location_startup", 1, [](engine::scene&, engine::runtime&) {});
    rt.register_scene("game_world", 2, [](engine::scene& s, engine::runtime&) {
      s.create_object("map").add_component<game::map_reader>();
    });
    rt.set_data_dir(data);
  }
  void TearDown() override { game::map_reader::centre = engine::vector3::zero(); }

  engine::simulated_location& location() { return rt.location_as<engine::simulated_location>(); }

  std::filesystem::path write(const std::string& name, const std::string& text) {
    const auto path = data / name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  // Loads the game world; its first frame runs the setup and the first edge check.
  void enter_world(float latitude, float longitude) {
    location().set_position(latitude, longitude);
    rt.load_scene_now("game_world");
    rt.step(0.1f);
  }

  game::map_reader* reader() const {
    engine::scene_object* map = rt.find_object("map");
    return map ? map->get_component<game::map_reader>() : nullptr;
  }

  int scene_index() const { return rt.current().build_index(); }

  // The "*.txt" files of the data directory in the order the directory lists them.
  std::vector<std::string> listing() const {
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::directory_iterator(data))
      if (entry.path().extension() == ".txt") paths.push_back(entry.path().string());
    return paths;
  }
};

// A small map in the form of an API reply: the given box, then nodes and ways.
inline std::string map_text(const std::string& bounds, const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<osm version=\"0.6\" generator=\"test\">\n <bounds " + bounds +
         "/>\n" + body + "</osm>\n";
}

// The Berlin box of key.52.525,,13.405.txt with three nodes and one closed way.
inline const char* const berlin_bounds = R"(minlat="52.515" minlon="13.395" maxlat="52.525" maxlon="13.405")";
inline std::string berlin_map() {
  return map_text(berlin_bounds, R"(
 <node id="1" visible="true" lat="52.516" lon="13.396"/>
 <node id="2" visible="true" lat="52.517" lon="13.397"/>
 <node id="3" visible="true" lat="52.518" lon="13.396"/>
 <way id="10" visible="true"><nd ref="1"/><nd ref="2"/><nd ref="3"/><nd ref="1"/><tag k="building" v="yes"/></way>
)");
}

}  // namespace vantorel::test
