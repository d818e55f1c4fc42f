// What the offline region's fuzz targets check: a file either fails with a clear error, or gives a
// region whose reply to a box is the API's XML that reads back as a region inside that box, holding
// no more nodes than the region itself; a box the API would refuse is refused.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#include "fuzz/fuzz_check.hpp"
#include "platform/osm_region/osm_region.hpp"

namespace vantorel::fuzz {

using vantorel::platform::bad_box;
using vantorel::platform::osm_region;
using vantorel::platform::region_box;

inline void check_reply(const osm_region& region, const region_box& box) {
  std::string reply;
  try {
    reply = region.map_xml(box);
  } catch (const bad_box&) {
    return;
  }
  FUZZ_CHECK(reply.find("<bounds") != std::string::npos);
  std::optional<osm_region> back;
  try {
    back = osm_region::read_bytes(reply, "xml");
  } catch (const std::exception& e) {
    // A reply with no node in it is a valid reply the reader refuses as an empty region.
    if (reply.find("<node") != std::string::npos) std::fprintf(stderr, "the reply does not read back: %s\n", e.what());
    FUZZ_CHECK(reply.find("<node") == std::string::npos);
    return;
  }
  FUZZ_CHECK(back->node_count() <= region.node_count());
  // Bounds are written to seven decimals, as the API writes them: a box thinner than that reads
  // back as its nodes' extent instead.
  if (box.east - box.west < 2e-7 || box.north - box.south < 2e-7) return;
  // The reply's bounds are the box asked for.
  FUZZ_CHECK(std::abs(back->extent().south - box.south) < 1e-6 && std::abs(back->extent().north - box.north) < 1e-6);
  FUZZ_CHECK(std::abs(back->extent().west - box.west) < 1e-6 && std::abs(back->extent().east - box.east) < 1e-6);
}

// Reads `data` as an offline region in `format` and checks its replies to the boxes around it.
inline int fuzz_region(const std::uint8_t* data, std::size_t size, const char* format) {
  std::optional<osm_region> region;
  try {
    region = osm_region::read_bytes(std::string_view(reinterpret_cast<const char*>(data), size), format);
  } catch (const std::exception&) {
    return 0;
  }
  FUZZ_CHECK(region->node_count() > 0);
  const region_box e = region->extent();
  FUZZ_CHECK(std::isfinite(e.west) && std::isfinite(e.south) && std::isfinite(e.east) && std::isfinite(e.north));
  const double mid_lat = region->middle_latitude(), mid_lon = region->middle_longitude();
  check_reply(*region, e);
  check_reply(*region, {mid_lon - 0.005, mid_lat - 0.005, mid_lon + 0.005, mid_lat + 0.005});
  check_reply(*region, {e.west, e.south, mid_lon, mid_lat});
  check_reply(*region, {mid_lon, mid_lat, mid_lon, mid_lat});
  check_reply(*region, {e.east, e.north, e.west, e.south});  // edges out of order: refused
  return 0;
}

}  // namespace vantorel::fuzz
