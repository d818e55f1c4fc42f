// The save file is loaded by several scripts every frame and rewritten on every collection pass:
// load (a copy to change, the shared parse of an unchanged file, and a file changed since the last
// load, which is parsed again), store (temporary file, flush, rename) and a whole update, for
// accounts of growing size.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/local_clock.hpp"
#include "game/save/save_file.hpp"
#include "game/save/save_file_cache.hpp"
#include "game/save/save_members.hpp"

namespace {

namespace fs = std::filesystem;
using namespace vantorel;

struct bench_dir {
  fs::path path = fs::temp_directory_path() / ("vantorel_save_bench_" + std::to_string(::getpid()));
  bench_dir() { fs::create_directories(path); }
  ~bench_dir() { fs::remove_all(path); }
};

std::string prepared_file(const bench_dir& dir, int buildings) {
  game::account a;
  a.user_name = "Zoë";
  a.empire_name = "Ærø Empire";
  a.capital_name = "Nuuk";
  a.user_level = 5;
  a.last_battle = "20240305";
  engine::local_clock clock;
  clock.set_local(2024, 3, 5, 14, 7, 9.1234567, std::chrono::minutes{60});
  for (int i = 0; i < buildings; ++i) {
    game::building_obj b;
    b.building_type = i % 2 ? "farm" : "mine";
    b.latitude = 48.137f + static_cast<float>(i) * 1e-5f;
    b.longitude = 11.575f - static_cast<float>(i) * 1e-5f;
    b.storage = i % 7;
    b.date = clock.now();
    a.building_obj.push_back(b);
  }
  const std::string path = (dir.path / "user_data.json").string();
  game::create_save_file(path, a);
  game::store_save_file(path, game::load_save_file(path));
  return path;
}

void BM_load(benchmark::State& state) {
  bench_dir dir;
  const std::string path = prepared_file(dir, static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(game::load_save_file(path));
  state.counters["bytes"] = static_cast<double>(fs::file_size(path));
}

void BM_load_shared(benchmark::State& state) {
  bench_dir dir;
  const std::string path = prepared_file(dir, static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(game::save_file_cache::load(path));
}

// Another program (or a test) changed the file in place since the last load.
void BM_load_changed(benchmark::State& state) {
  bench_dir dir;
  const std::string path = prepared_file(dir, static_cast<int>(state.range(0)));
  const std::string text = game::indented_text(game::load_save_file(path));
  const std::string variants[] = {text, text + "\n"};
  std::size_t n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::ofstream(path, std::ios::binary | std::ios::trunc) << variants[++n % 2];
    state.ResumeTiming();
    benchmark::DoNotOptimize(game::save_file_cache::load(path));
  }
}

void BM_text(benchmark::State& state) {
  bench_dir dir;
  const auto doc = game::load_save_file(prepared_file(dir, static_cast<int>(state.range(0))));
  for (auto _ : state) benchmark::DoNotOptimize(game::indented_text(doc));
}

void BM_update(benchmark::State& state) {
  bench_dir dir;
  const std::string path = prepared_file(dir, static_cast<int>(state.range(0)));
  int pawns = 0;
  for (auto _ : state) {
    auto doc = game::load_save_file(path);
    doc["pawns"] = ++pawns;
    game::store_save_file(path, doc);
  }
}

BENCHMARK(BM_load)->Arg(0)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_load_shared)->Arg(0)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_load_changed)->Arg(0)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_text)->Arg(0)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_update)->Arg(0)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
