// The map file reader on any text: it reads a whole map (nodes, ways, bounds, a finite centre) or
// throws and leaves the world model as it was.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "fuzz/fuzz_check.hpp"
#include "game/map/map_reader.hpp"

namespace {

using vantorel::game::map_reader;

// One closed way over two nodes, its references running 1, 2, 1. The checks after a failed read
// count on these exact figures, so the two must change together.
const char* const baseline = R"(<?xml version="1.0" encoding="UTF-8"?>
<osm version="0.6"><bounds minlat="52.515" minlon="13.395" maxlat="52.525" maxlon="13.405"/>
<node id="1" visible="true" lat="52.516" lon="13.396"/><node id="2" visible="true" lat="52.517" lon="13.397"/>
<way id="10" visible="true"><nd ref="1"/><nd ref="2"/><nd ref="1"/><tag k="building" v="yes"/></way></osm>)";

bool finite(const vantorel::engine::vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static map_reader reader;
  // The reader is static and outlives the call, so each run charts the baseline first; otherwise
  // the failure checks would meet whatever an earlier input left behind.
  reader.chart_file(baseline);
  const vantorel::engine::vector3 centre = map_reader::centre;

  // The flag keeps the checks outside the try block, where a throw from nodes.at(2) would be
  // swallowed as a refused input.
  bool read = false;
  try {
    reader.chart_file(std::string(reinterpret_cast<const char*>(data), size));
    read = true;
  } catch (const std::exception&) {
  }
  if (!read) {
    FUZZ_CHECK(reader.nodes.size() == 2 && reader.ways.size() == 1);
    FUZZ_CHECK(reader.nodes.at(2).latitude() == 52.517f);
    FUZZ_CHECK(reader.ways.front().node_ids().size() == 3);
    FUZZ_CHECK(reader.bounds.max_lon() == 13.405f);
    FUZZ_CHECK(map_reader::centre.exactly(centre));
    return 0;
  }
  // The centre belongs to the class, not the reader, so a successful read must have moved it to
  // the new bounds.
  FUZZ_CHECK(map_reader::centre.exactly(reader.bounds.centre()));
  FUZZ_CHECK(finite(map_reader::centre));
  for (const auto& [id, node] : reader.nodes) {
    FUZZ_CHECK(node.id() == id);
    FUZZ_CHECK(std::isfinite(node.x()) && std::isfinite(node.y()));
  }
  for (const auto& way : reader.ways) {
    FUZZ_CHECK(std::isfinite(way.height()));
    // Fewer than two references make no segment.
    if (way.node_ids().size() < 2) FUZZ_CHECK(!way.is_boundary());
  }
  return 0;
}
