// A game world for the strip builder tests: a map file in a scratch data directory, the fix in
// the middle of its box, and one object carrying the map reader and both builders.
#pragma once

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/mesh.hpp"
#include "engine/runtime.hpp"
#include "engine/simulated_location.hpp"
#include "game/geometry/building_maker.hpp"
#include "game/geometry/road_maker.hpp"
#include "game/map/map_reader.hpp"
#include "tests/support/paths.hpp"

namespace vantorel::test {

// The box 52.515..52.525 north, 13.395..13.405 east, as a map reply's header.
inline std::string map_xml(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<osm version=\"0.6\">\n"
         " <bounds minlat=\"52.515\" minlon=\"13.395\" maxlat=\"52.525\" maxlon=\"13.405\"/>\n" +
         body + "</osm>\n";
}

struct map_world {
  scratch_dir dir{"geometry"};
  engine::runtime rt;
  std::shared_ptr<engine::material> building_material = std::make_shared<engine::material>(engine::material{"outline", {}});
  std::shared_ptr<engine::material> road_material = std::make_shared<engine::material>(engine::material{"road", {}});
  game::map_reader* map = nullptr;
  game::building_maker* buildings = nullptr;
  game::road_maker* roads = nullptr;

  // Writes `text` as the map file named after its box's north and east edges, puts the fix at
  // (lat, lon) and loads the game world (its first frame has not run yet).
  void load(const std::string& text, const std::string& file_name = "key.52.525,,13.405.txt", float lat = 52.52f,
            float lon = 13.40f) {
    game::map_reader::centre = engine::vector3::zero();
    game::building_maker::buildings_built = false;
    game::road_maker::roads_built = false;
    std::ofstream(dir / file_name, std::ios::binary) << text;
    rt.set_data_dir(dir.path());
    rt.location_as<engine::simulated_location>().set_position(lat, lon);
    rt.register_scene("location_start", 0, [](engine::scene&, engine::runtime&) {});
    rt.register_scene("game_world", 1, [this](engine::scene& s, engine::runtime&) {
      auto& holder = s.create_object("map");
      map = &holder.add_component<game::map_reader>();
      buildings = &holder.add_component<game::building_maker>();
      buildings->building_material = building_material;
      roads = &holder.add_component<game::road_maker>();
      roads->road_material = road_material;
    });
    rt.load_scene_now(1);
  }

  // The objects whose renderer carries `m`, in creation order.
  std::vector<engine::scene_object*> made_with(const std::shared_ptr<engine::material>& m) const {
    std::vector<engine::scene_object*> found;
    for (const auto& o : rt.current().objects()) {
      const auto* r = o->get_component<engine::mesh_renderer>();
      if (r != nullptr && r->shared_material == m) found.push_back(o.get());
    }
    return found;
  }
  std::vector<engine::scene_object*> outlines() const { return made_with(building_material); }
  std::vector<engine::scene_object*> road_objects() const { return made_with(road_material); }
  // Objects the builders made (named by the engine's default), with or without a mesh.
  std::size_t unnamed_objects() const {
    std::size_t n = 0;
    for (const auto& o : rt.current().objects())
      if (o->name() == "New Game Object") ++n;
    return n;
  }

  static engine::mesh& mesh_of(const engine::scene_object& o) {
    return o.get_component<engine::mesh_filter>()->mesh();
  }
  // The ground point of a node less the map centre.
  engine::vector3 world_point(std::uint64_t id) const {
    return engine::vector3(map->nodes.at(id)) - map->bounds.centre();
  }
};

}  // namespace vantorel::test

namespace vantorel::test {

// Six nodes around the fix: a square 1-2-3-4 about 70 m wide, 5 in its middle and 6 beside it.
inline const std::string six_nodes =
    " <node id=\"1\" visible=\"true\" lat=\"52.5195\" lon=\"13.3995\"/>\n"
    " <node id=\"2\" visible=\"true\" lat=\"52.5195\" lon=\"13.4005\"/>\n"
    " <node id=\"3\" visible=\"true\" lat=\"52.5205\" lon=\"13.4005\"/>\n"
    " <node id=\"4\" visible=\"true\" lat=\"52.5205\" lon=\"13.3995\"/>\n"
    " <node id=\"5\" visible=\"true\" lat=\"52.5200\" lon=\"13.4000\"/>\n"
    " <node id=\"6\" visible=\"true\" lat=\"52.5201\" lon=\"13.4001\"/>\n";

// A way element with the given node refs and tags ("k=v", comma-free).
inline std::string way_xml(int id, const std::vector<int>& refs, const std::vector<std::string>& tags = {}) {
  std::string xml = " <way id=\"" + std::to_string(id) + "\" visible=\"true\">";
  for (const int r : refs) xml += "<nd ref=\"" + std::to_string(r) + "\"/>";
  for (const std::string& t : tags) {
    const auto eq = t.find('=');
    xml += "<tag k=\"" + t.substr(0, eq) + "\" v=\"" + t.substr(eq + 1) + "\"/>";
  }
  return xml + "</way>\n";
}

}  // namespace vantorel::test
