// Reading map files into the world model: the map reader's whole read (parse, records, projection
// and dictionary) against pugixml's bare parse of the same text, the floor of any reader built on
// it, and libosmium's XML reader counting nodes and ways, the reference.
//
// Counters: bytes_per_second and items_per_second (nodes); for the map reader also peak_ratio and
// model_ratio, memory over the file's size (see below).
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <new>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>

#include <osmium/handler.hpp>
#include <osmium/io/xml_input.hpp>
#include <osmium/osm/node.hpp>
#include <osmium/osm/way.hpp>
#include <osmium/visitor.hpp>
#include <pugixml.hpp>

#include "game/map/map_reader.hpp"

// The global operator new and delete below are replaced to count bytes; GCC cannot see that they
// pair malloc with free and warns.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

// Heap bytes live at once, counted for operator new and pugixml's allocations, only while `counting`
// is set: the timed runs pay nothing for it. Counting runs on the main thread alone.
bool counting = false;
std::int64_t live_bytes = 0;
std::int64_t peak_bytes = 0;

void count_allocation(void* p) {
  if (!counting || !p) return;
  live_bytes += static_cast<std::int64_t>(malloc_usable_size(p));
  if (live_bytes > peak_bytes) peak_bytes = live_bytes;
}

void count_release(void* p) {
  if (counting && p) live_bytes -= static_cast<std::int64_t>(malloc_usable_size(p));
}

void* counted_malloc(std::size_t size) {
  void* p = std::malloc(size);
  count_allocation(p);
  return p;
}

void counted_free(void* p) {
  count_release(p);
  std::free(p);
}

// The whole text of a file under the shared OSM data, read once per run.
const std::string& file_text(const std::string& relative) {
  static std::map<std::string, std::string> texts;
  auto found = texts.find(relative);
  if (found == texts.end()) {
    const std::string path = std::string(VANTOREL_SHARED_DIR) + "/data/osm/" + relative;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream all;
    all << in.rdbuf();
    found = texts.emplace(relative, all.str()).first;
  }
  return found->second;
}

const char* const moscow = "api-replies/moscow-api-reply.osm";
const char* const monaco = "extracts/monaco-2016-extract.osm";

void report(benchmark::State& state, const std::string& text, std::size_t nodes) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(nodes));
  state.counters["nodes"] = static_cast<double>(nodes);
}

void map_reader_chart_file(benchmark::State& state, const char* file) {
  const std::string& text = file_text(file);
  vantorel::game::map_reader reader;
  for (auto _ : state) {
    // The setup hands the file's text over to chart_file, which parses it in place: the copy made
    // here stands for the file read and is not timed (pugixml's load_buffer below copies the text
    // itself, and that copy is part of its time).
    state.PauseTiming();
    reader.nodes = {};
    reader.ways = {};
    std::string handed_over = text;
    state.ResumeTiming();
    reader.chart_file(std::move(handed_over));
    benchmark::DoNotOptimize(reader.nodes.size());
  }
  report(state, text, reader.nodes.size());
  state.counters["ways"] = static_cast<double>(reader.ways.size());

  // One more read with the heap counted: the most memory live at once, the text handed over
  // included (peak_ratio), and what the world model keeps afterwards (model_ratio), over the file size.
  reader.nodes = {};
  reader.ways = {};
  live_bytes = 0;
  peak_bytes = 0;
  counting = true;
  reader.chart_file(std::string(text));
  counting = false;
  state.counters["peak_ratio"] = static_cast<double>(peak_bytes) / static_cast<double>(text.size());
  state.counters["model_ratio"] = static_cast<double>(live_bytes) / static_cast<double>(text.size());
}

void pugixml_load_buffer(benchmark::State& state, const char* file) {
  const std::string& text = file_text(file);
  std::size_t nodes = 0;
  for (auto _ : state) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size());
    if (!parsed) state.SkipWithError(parsed.description());
    benchmark::DoNotOptimize(document.first_child());
  }
  {
    pugi::xml_document document;
    document.load_buffer(text.data(), text.size());
    for (const pugi::xml_node n : document.child("osm").children("node")) nodes += n ? 1 : 0;
  }
  report(state, text, nodes);
}

struct count_handler : osmium::handler::Handler {
  std::size_t nodes = 0;
  std::size_t ways = 0;
  void node(const osmium::Node&) { ++nodes; }
  void way(const osmium::Way&) { ++ways; }
};

void libosmium_xml(benchmark::State& state, const char* file) {
  const std::string& text = file_text(file);
  count_handler counted;
  for (auto _ : state) {
    counted = {};
    osmium::io::File input(text.data(), text.size(), "osm");
    osmium::io::Reader reader(input, osmium::osm_entity_bits::node | osmium::osm_entity_bits::way);
    osmium::apply(reader, counted);
    reader.close();
    benchmark::DoNotOptimize(counted.nodes);
  }
  report(state, text, counted.nodes);
  state.counters["ways"] = static_cast<double>(counted.ways);
}

const bool pugixml_counted = [] {
  pugi::set_memory_management_functions(counted_malloc, counted_free);
  return true;
}();

}  // namespace

void* operator new(std::size_t size) {
  void* p = std::malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  count_allocation(p);
  return p;
}
void operator delete(void* p) noexcept { counted_free(p); }
void operator delete(void* p, std::size_t) noexcept { counted_free(p); }

BENCHMARK_CAPTURE(map_reader_chart_file, moscow, moscow)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(pugixml_load_buffer, moscow, moscow)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(libosmium_xml, moscow, moscow)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(map_reader_chart_file, monaco, monaco)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(pugixml_load_buffer, monaco, monaco)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(libosmium_xml, monaco, monaco)->Unit(benchmark::kMillisecond)->UseRealTime();
