// The game world's map reader: picks the stored map file whose box holds the fix, reads it into the
// world model (nodes, ways, bounds, the map centre) and throws the world away when the player comes
// within 0.002 degrees of the box's edge, going back one scene so that a new map is fetched.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <pugixml.hpp>

#include "engine/component.hpp"
#include "engine/routine.hpp"
#include "engine/vector.hpp"
#include "game/map/osm_bounds.hpp"
#include "game/map/osm_node.hpp"
#include "game/map/osm_way.hpp"

namespace vantorel::game {

class map_reader : public engine::component {
public:
  // Every node of the map file, by id.
  std::unordered_map<std::uint64_t, osm_node> nodes;
  // Every way of the map file, in document order.
  std::vector<osm_way> ways;
  osm_bounds bounds;
  // Full paths of the "*.txt" files found in the data directory, in listing order.
  std::vector<std::string> resource_file;
  // The map centre: the projected centre of the bounds. The zero vector (by vector equality) means unset.
  static inline engine::vector3 centre{};
  // Raised by every osm_bounds that is built; never cleared.
  static inline bool centre_found = false;
  // Full path of the map file read last; empty until one is read.
  std::string used_file;

  // The world model is complete.
  bool is_ready() const { return is_ready_; }

  // Runs setup(), once the map of the fix has finished downloading when it is under way.
  void start() override;
  // The edge check, once per frame while ready.
  void update() override;

  // Lists the map files, reads every one whose box holds the fix (any first one while the centre is
  // unset), and resets when none could be read. A file that is not a readable map (an empty one too)
  // is logged and deleted, and the next one is tried.
  void setup();

  // Reads the whole text of a map file into the world model. All or nothing: on a throw (XML not
  // well-formed, no bounds, an element its record cannot be built from) nodes, ways, bounds and
  // centre stay as they were. Takes the text by value: it is parsed in place.
  void chart_file(std::string file);

private:
  // The parts of a read, each building the record of one element (found at `byte` of the text)
  // into the given containers only.
  static osm_bounds SetBounds(const pugi::xml_node& xml_node);
  static void get_nodes(const pugi::xml_node& element, std::size_t byte,
                        std::unordered_map<std::uint64_t, osm_node>& into);
  static void get_ways(const pugi::xml_node& element, std::size_t byte, std::vector<osm_way>& into);

  // Whether the transfer under way is of a box that holds the fix.
  bool download_holds_fix() const;
  // Waits frame by frame while the map of the fix is downloading, then runs setup().
  engine::routine wait_for_download();

  // Stops the location service, deletes the used file, clears the centre and goes back one scene.
  void reset();
  void reset_world();

  bool is_ready_ = false;
  double top_long = 0.0;
  double bottom_long = 0.0;
  double top_lat = 0.0;
  double bottom_lat = 0.0;
};

}  // namespace vantorel::game
