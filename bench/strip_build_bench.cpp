// Building the strip meshes of the largest real map reply (Moscow, 1,652 ways): the outline of every
// closed way and the road strip of every highway way, as the builders lay them one per frame.
//
// outline_meshes, road_meshes: the mesh lists alone (node lookups by id, quads, the four lists).
// strip_objects: the builders' whole step for every way, scene object, components and mesh included.
// Counters: ways_per_second and vertices_per_second, and allocs_per_way, the heap allocations one
// way costs (the mesh's four lists, reserved once, and for objects the object and its components;
// never one per vertex, and no copy of the world model).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <new>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/runtime.hpp"
#include "game/geometry/building_maker.hpp"
#include "game/geometry/outline_strip.hpp"
#include "game/geometry/road_maker.hpp"
#include "game/geometry/road_strip.hpp"
#include "game/geometry/strip_mesh.hpp"
#include "game/map/map_reader.hpp"

namespace {

std::atomic<std::int64_t> allocations{0};

}  // namespace

// Counts every allocation made through operator new; the frees pair with its malloc.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using namespace vantorel;

const char* const reply = VANTOREL_SHARED_DIR "/data/osm/api-replies/moscow-api-reply.osm";

std::string file_text(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open the benchmark's map reply");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A scene whose one object carries the map reader, holding the reply's world model, and both builders.
struct world {
  engine::runtime rt;
  game::map_reader* map = nullptr;
  game::building_maker* buildings = nullptr;
  game::road_maker* roads = nullptr;
  std::vector<const game::osm_way*> closed;
  std::vector<const game::osm_way*> highways;

  explicit world(const std::string& text) {
    rt.register_scene("bench", 0, [this](engine::scene& s, engine::runtime&) {
      auto& holder = s.create_object("map");
      map = &holder.add_component<game::map_reader>();
      buildings = &holder.add_component<game::building_maker>();
      roads = &holder.add_component<game::road_maker>();
    });
    rt.load_scene_now(0);
    map->chart_file(text);
    for (const game::osm_way& way : map->ways) {
      if (way.is_boundary()) closed.push_back(&way);
      if (way.is_road()) highways.push_back(&way);
    }
  }
};

const std::string& reply_text() {
  static const std::string text = file_text(reply);
  return text;
}

world& shared_world() {
  static world w(reply_text());
  return w;
}

template <class Lay>
void strip_meshes(benchmark::State& state, const std::vector<const game::osm_way*>& ways, const world& w,
                  std::size_t (*quads)(std::size_t), Lay lay) {
  std::int64_t vertices = 0;
  std::int64_t allocs = 0;
  for (auto _ : state) {
    for (const game::osm_way* way : ways) {
      const auto& ids = way->node_ids();
      // The way's centre, summed in list order like the builders do.
      engine::vector3 c;
      for (const std::uint64_t id : ids) c += engine::vector3(w.map->nodes.at(id));
      c = c / static_cast<float>(ids.size());
      const std::int64_t before = allocations.load(std::memory_order_relaxed);
      game::strip_mesh lists;
      lists.reserve_quads(quads(ids.size()));
      lay(lists, ids.size(), [&](std::size_t k) { return engine::vector3(w.map->nodes.at(ids[k])) - c; });
      allocs += allocations.load(std::memory_order_relaxed) - before;
      vertices += static_cast<std::int64_t>(lists.vertices.size());
      benchmark::DoNotOptimize(lists.vertices.data());
    }
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["ways_per_second"] =
      benchmark::Counter(static_cast<double>(ways.size()) * n, benchmark::Counter::kIsRate);
  state.counters["vertices_per_second"] = benchmark::Counter(static_cast<double>(vertices), benchmark::Counter::kIsRate);
  state.counters["allocs_per_way"] = static_cast<double>(allocs) / (static_cast<double>(ways.size()) * n);
}

std::size_t outline_quads(std::size_t n) { return n - 1; }
std::size_t road_quad_count(std::size_t n) { return game::road_quads(n); }

void outline_meshes(benchmark::State& state) {
  const world& w = shared_world();
  strip_meshes(state, w.closed, w, outline_quads,
               [](game::strip_mesh& m, std::size_t n, auto&& point) { game::lay_outline(m, n, point); });
}

void road_meshes(benchmark::State& state) {
  const world& w = shared_world();
  strip_meshes(state, w.highways, w, road_quad_count,
               [](game::strip_mesh& m, std::size_t n, auto&& point) { game::lay_road(m, n, point); });
}

void strip_objects(benchmark::State& state) {
  std::int64_t ways = 0;
  std::int64_t vertices = 0;
  std::int64_t allocs = 0;
  for (auto _ : state) {
    // A fresh world each round, so the scene does not grow from round to round.
    state.PauseTiming();
    auto w = std::make_unique<world>(reply_text());
    state.ResumeTiming();
    const std::int64_t before = allocations.load(std::memory_order_relaxed);
    for (const game::osm_way* way : w->closed) {
      auto& o = w->buildings->make_outline(*way);
      vertices += static_cast<std::int64_t>(o.get_component<engine::mesh_filter>()->mesh().vertices.size());
    }
    for (const game::osm_way* way : w->highways) {
      auto& o = w->roads->make_road(*way);
      vertices += static_cast<std::int64_t>(o.get_component<engine::mesh_filter>()->mesh().vertices.size());
    }
    allocs += allocations.load(std::memory_order_relaxed) - before;
    ways += static_cast<std::int64_t>(w->closed.size() + w->highways.size());
    state.PauseTiming();
    w.reset();
    state.ResumeTiming();
  }
  state.counters["ways_per_second"] = benchmark::Counter(static_cast<double>(ways), benchmark::Counter::kIsRate);
  state.counters["vertices_per_second"] = benchmark::Counter(static_cast<double>(vertices), benchmark::Counter::kIsRate);
  state.counters["allocs_per_way"] = static_cast<double>(allocs) / static_cast<double>(ways);
}

BENCHMARK(outline_meshes)->Unit(benchmark::kMillisecond);
BENCHMARK(road_meshes)->Unit(benchmark::kMillisecond);
BENCHMARK(strip_objects)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace
