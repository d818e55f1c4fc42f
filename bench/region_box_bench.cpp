// Cutting the box around a player from an offline region: reading and indexing the region once
// (the bundled Monaco PBF, and the larger extracts of the shared OSM data read where they lie), and
// the API's `map` reply for each 0.01-degree box that tiles the region.
//
// Counters: nodes and ways of the region; peak_MB, the most heap live at once during one read (or
// one cut), and kept_MB, what the region keeps; for the cuts the mean reply size, the slowest box's
// time and the densest box's nodes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/heap_count.hpp"
#include "game/map/map_file_name.hpp"
#include "platform/osm_region/osm_region.hpp"

namespace {

using vantorel::platform::osm_region;
using vantorel::platform::region_box;

const std::string monaco_pbf = std::string(VANTOREL_SOURCE_DIR) + "/assets/maps/monaco-2016-extract.osm.pbf";
const std::string shared_extracts = std::string(VANTOREL_SHARED_DIR) + "/data/osm/extracts/";
const std::string monaco_xml = shared_extracts + "monaco-2016-extract.osm";
const std::string helsinki_pbf = shared_extracts + "helsinki-centre-2019-extract.osm.pbf";
const std::string helsinki_xml = shared_extracts + "helsinki-centre-2019-extract.osm";

constexpr double mebibyte = 1024.0 * 1024.0;

void read_region(benchmark::State& state, const std::string& file) {
  std::size_t nodes = 0, ways = 0;
  for (auto _ : state) {
    const osm_region region = osm_region::read_file(file);
    nodes = region.node_count();
    ways = region.way_count();
    benchmark::DoNotOptimize(nodes);
  }
  state.counters["nodes"] = static_cast<double>(nodes);
  state.counters["ways"] = static_cast<double>(ways);
  vantorel::bench::heap_count heap;
  const osm_region kept = osm_region::read_file(file);
  state.counters["peak_MB"] = static_cast<double>(heap.peak_bytes()) / mebibyte;
  state.counters["kept_MB"] = static_cast<double>(heap.live_bytes()) / mebibyte;
}

// A region read once per program, and the boxes the game would ask for that tile it.
struct tiled_region {
  std::unique_ptr<osm_region> region;
  std::vector<region_box> boxes;
};

const tiled_region& tiled(const std::string& file) {
  static std::map<std::string, tiled_region> regions;
  auto found = regions.find(file);
  if (found == regions.end()) {
    tiled_region t;
    t.region = std::make_unique<osm_region>(osm_region::read_file(file));
    const region_box& all = t.region->extent();
    for (double lat = all.south + 0.005; lat + 0.005 <= all.north; lat += 0.01)
      for (double lon = all.west + 0.005; lon + 0.005 <= all.east; lon += 0.01)
        t.boxes.push_back(vantorel::platform::parse_bbox(vantorel::game::map_box::around(lat, lon).bbox()));
    found = regions.emplace(file, std::move(t)).first;
  }
  return found->second;
}

void cut_box(benchmark::State& state, const std::string& file) {
  const tiled_region& t = tiled(file);
  std::size_t next = 0, bytes = 0;
  for (auto _ : state) {
    const std::string reply = t.region->map_xml(t.boxes[next]);
    bytes += reply.size();
    next = (next + 1) % t.boxes.size();
    benchmark::DoNotOptimize(reply.data());
  }
  state.counters["boxes"] = static_cast<double>(t.boxes.size());
  state.counters["reply_kB"] = static_cast<double>(bytes) / 1024.0 / static_cast<double>(state.iterations());

  // Each box once more: the slowest one's time, and the heap of the cut with the largest reply.
  double slowest = 0.0;
  std::size_t largest = 0;
  const region_box* densest = &t.boxes.front();
  for (const region_box& box : t.boxes) {
    const auto start = std::chrono::steady_clock::now();
    const std::size_t size = t.region->map_xml(box).size();
    slowest = std::max(slowest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    if (size > largest) {
      largest = size;
      densest = &box;
    }
  }
  vantorel::bench::heap_count heap;
  benchmark::DoNotOptimize(t.region->map_xml(*densest).size());
  state.counters["slowest_ms"] = slowest;
  state.counters["densest_kB"] = static_cast<double>(largest) / 1024.0;
  state.counters["densest_peak_MB"] = static_cast<double>(heap.peak_bytes()) / mebibyte;
}

}  // namespace

BENCHMARK_CAPTURE(read_region, monaco_pbf, monaco_pbf)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(read_region, helsinki_pbf, helsinki_pbf)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(read_region, monaco_xml, monaco_xml)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(read_region, helsinki_xml, helsinki_xml)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(cut_box, monaco_pbf, monaco_pbf)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(cut_box, helsinki_pbf, helsinki_pbf)->Unit(benchmark::kMillisecond)->UseRealTime();
