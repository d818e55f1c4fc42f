// A headless chain of the location start-up (build index 1: gps_location and local_map_data on one
// object, with their labels) and the game world (2: a map reader, and the refresh with its own
// local_map_data), a scripted HTTP client, a simulated fix and a data directory of its own.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "engine/scene_object.hpp"
#include "engine/scripted_http_client.hpp"
#include "engine/simulated_location.hpp"
#include "engine/ui.hpp"
#include "game/map/gps_location.hpp"
#include "game/map/local_map_data.hpp"
#include "game/map/map_download.hpp"
#include "game/map/map_reader.hpp"
#include "game/map/map_update.hpp"
#include "tests/support/paths.hpp"

namespace vantorel::test {

// The runtime and its scripted client live as long as one test, but the map centre, the base URL
// and the state of map_download are static and outlive it. SetUp therefore clears the centre and
// map_download before scenes are registered, and TearDown clears them again for whatever test runs
// next. Registering builds nothing: a scene's objects come into being when a test loads it, so a
// test adjusts the location, the files and refresh_off first.
class download_world : public ::testing::Test {
protected:
  engine::runtime rt;
  scratch_dir scratch{"vantorel-download"};
  // Declared after scratch, because members are initialised in order of declaration and this one
  // copies its path.
  std::filesystem::path data = scratch.path();
  // The client is handed over to the runtime; this reference is for scripting replies and reading
  // requests. It needs rt to be declared above it.
  engine::scripted_http_client& http = rt.set_http(std::make_unique<engine::scripted_http_client>());
  // Read through the captured this when the game world is built, so a change made before that load
  // still counts.
  bool refresh_off = false;

  void SetUp() override {
    game::map_reader::centre = engine::vector3::zero();
    game::map_download::forget();
    // Ends in "bbox=" because the four numbers of the box are appended straight to it, as in
    // "bbox=13.4,52.515,13.41,52.525".
    game::local_map_data::base_url = "https://api.test/api/0.6/map?bbox=";
    rt.set_data_dir(data);
    rt.register_scene("account_creation", 0, [](engine::scene&, engine::runtime&) {});
    rt.register_scene("location_startup", 1, [](engine::scene& s, engine::runtime&) {
      engine::scene_object& gps = s.create_object("gps");
      auto& startup = gps.add_component<game::gps_location>();
      gps.add_component<game::local_map_data>();
      // Paired by index with the names below, so both arrays need the same order and length; the
      // loop takes its bound from this one.
      engine::text_label** fields[] = {&startup.gps_status,    &startup.latitude_value,
                                       &startup.longitude_value, &startup.altitude_value,
                                       &startup.horizontal_accuracyValue, &startup.timestamp_value,
                                       &startup.log};
      const char* names[] = {"gps_status", "latitude_value", "longitude_value", "altitude_value",
                             "horizontal_accuracyValue", "timestamp_value", "log"};
      for (std::size_t i = 0; i < std::size(fields); ++i) {
        auto& label = s.create_object(names[i]).add_component<engine::text_label>();
        // A placeholder the start-up does not write itself, so a test can tell an untouched label
        // from a written one.
        label.text = "(scene text)";
        *fields[i] = &label;
      }
      engine::scene_object& again = s.create_object("try_again");
      again.add_component<engine::button>().bind(&startup, &game::gps_location::try_again_pressed);
      // Starts hidden: find_object finds no inactive object, which is how tests see whether the
      // button is offered.
      again.set_active(false);
      startup.try_again = &again;
    });
    rt.register_scene("game_world", 2, [this](engine::scene& s, engine::runtime&) {
      s.create_object("map").add_component<game::map_reader>();
      engine::scene_object& refresh = s.create_object("map_data");
      refresh.add_component<game::map_update>().gps_off = refresh_off;
      // The label sits on the same object as the downloader, so label("map_data") reads the
      // progress text.
      refresh.add_component<game::local_map_data>().progress_label = &refresh.add_component<engine::text_label>();
    });
  }
  void TearDown() override {
    game::map_reader::centre = engine::vector3::zero();
    game::map_download::forget();
  }

  engine::simulated_location& location() { return rt.location_as<engine::simulated_location>(); }
  int scene_index() const { return rt.current().build_index(); }

  // Gives "(none)" when there is no such object; one that exists must carry a text_label.
  std::string label(const std::string& name) const {
    engine::scene_object* o = rt.find_object(name);
    return o ? o->get_component<engine::text_label>()->text : "(none)";
  }
  // Null outside the game world, the one scene here that creates "map".
  game::map_reader* reader() const {
    engine::scene_object* map = rt.find_object("map");
    return map ? map->get_component<game::map_reader>() : nullptr;
  }
  // For scenes 1 and 2 only: the object is looked up by scene and dereferenced at once.
  game::local_map_data& downloader() const {
    engine::scene_object* o = rt.find_object(scene_index() == 1 ? "gps" : "map_data");
    return *o->get_component<game::local_map_data>();
  }

  // Every name directly in the data directory, sorted.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(data)) out.push_back(entry.path().filename().string());
    // Directory order is unspecified, so sorting is what lets tests compare with a fixed list.
    std::sort(out.begin(), out.end());
    return out;
  }
  std::vector<std::string> urls() const {
    std::vector<std::string> out;
    for (const auto& r : http.requests()) out.push_back(r->url());
    return out;
  }
};

// The Berlin box of key.52.525,,13.410.txt (the box around 52.52, 13.405) with one closed way.
inline std::string berlin_reply() {
  return R"(<?xml version="1.0" encoding="UTF-8"?>
<osm version="0.6" generator="test">
 <bounds minlat="52.515" minlon="13.4" maxlat="52.525" maxlon="13.41"/>
 <node id="1" visible="true" lat="52.516" lon="13.401"/>
 <node id="2" visible="true" lat="52.517" lon="13.402"/>
 <node id="3" visible="true" lat="52.518" lon="13.401"/>
 <way id="10" visible="true"><nd ref="1"/><nd ref="2"/><nd ref="3"/><nd ref="1"/><tag k="building" v="yes"/></way>
</osm>
)";
}

}  // namespace vantorel::test
