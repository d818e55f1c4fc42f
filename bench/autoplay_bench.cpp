// The headless autoplay from an empty data directory to level 10 on the bundled region: simulated
// game seconds per wall second, frames per second, and the process's peak resident memory.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/game_session.hpp"
#include "app/headless_loop.hpp"
#include "app/program_options.hpp"

namespace {

void autoplay_to_level_10(benchmark::State& state) {
  const double dt = 0.1;  // seconds of play per frame, as the CI run of the autoplay uses
  for (auto _ : state) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vantorel_autoplay_bench_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const std::string data_dir = dir.string(), step = std::to_string(dt);
    const char* argv[] = {"vantorel", "--headless", "--autoplay", "--seed", "7", "--dt", step.c_str(),
                          "--stats",  "--data-dir", data_dir.c_str()};
    const auto parsed = vantorel::app::parse_command_line(static_cast<int>(std::size(argv)), argv, [](const char* name) {
      return std::getenv(name);
    });
    if (!parsed.options) {
      state.SkipWithError(parsed.message.c_str());
      return;
    }
    // The game's log goes to standard error; the figures below are what counts.
    const auto start = std::chrono::steady_clock::now();
    vantorel::app::game_session session(*parsed.options);
    const int status = vantorel::app::run_headless(session, *parsed.options);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::filesystem::remove_all(dir);
    if (status != 0) {
      state.SkipWithError("the autoplay did not reach level 10");
      return;
    }
    state.SetIterationTime(wall);
    state.counters["game_s_per_wall_s"] = session.rt().time().time / wall;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
  }
}
BENCHMARK(autoplay_to_level_10)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
