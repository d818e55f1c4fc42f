// Frame cost of the engine with many objects that have no per-frame work (one per map way in a
// dense city), and the cost of finding an object by name among them.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/mesh.hpp"
#include "engine/runtime.hpp"

namespace {

using namespace vantorel::engine;

struct ticker : component {
  int ticks = 0;
  void update() override { ++ticks; }
};

void build(scene& s, int still_objects) {
  for (int i = 0; i < still_objects; ++i) s.create_object("way " + std::to_string(i)).add_component<mesh_filter>();
  for (int i = 0; i < 20; ++i) s.create_object("script " + std::to_string(i)).add_component<ticker>();
  s.create_object("player");
}

void frame_with_still_objects(benchmark::State& state) {
  runtime rt;
  const int n = static_cast<int>(state.range(0));
  rt.register_scene("world", 0, [n](scene& s, runtime&) { build(s, n); });
  rt.load_scene_now(0);
  for (auto _ : state) rt.step(1.0f / 60.0f);
  state.counters["objects"] = n;
}
BENCHMARK(frame_with_still_objects)->Arg(1'000)->Arg(10'000)->Arg(50'000);

void find_object_by_name(benchmark::State& state) {
  runtime rt;
  const int n = static_cast<int>(state.range(0));
  rt.register_scene("world", 0, [n](scene& s, runtime&) { build(s, n); });
  rt.load_scene_now(0);
  for (auto _ : state) benchmark::DoNotOptimize(rt.find_object("player"));
  state.counters["objects"] = n;
}
BENCHMARK(find_object_by_name)->Arg(1'000)->Arg(10'000)->Arg(50'000);

}  // namespace
