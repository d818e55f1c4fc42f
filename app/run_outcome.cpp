/*
 * Judges a run that ended on its frame limit, looking at the save file only once the world is
 * known to have become ready. The first reason found is the one printed.
 */
#include "app/run_outcome.hpp"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>

#include "game/save/save_file.hpp"
#include "game/save/save_file_cache.hpp"

namespace vantorel::app {

std::string save_file_problem(const engine::runtime& rt) {
  const std::string path = game::save_file_path(rt);
  std::error_code error;
  // A file system error here counts as no file, since the error_code overload answers false
  // instead of throwing.
  if (!std::filesystem::exists(path, error)) return {};
  try {
    if (!game::save_file_cache::load(path)->is_object()) return "the save file " + path + " holds no account";
  } catch (const std::exception& e) {
    return "the save file " + path + " cannot be read (" + e.what() + ")";
  }
  return {};
}

int frame_limit_exit_code(const world_readiness& readiness, int frames, const engine::runtime& rt) {
  std::string why;
  if (!readiness.ever_ready()) {
    why = readiness.never_ready_line(frames);
  } else if (const std::string problem = save_file_problem(rt); !problem.empty()) {
    why = problem + ", so nothing was stored: the game left it as it is";
  }
  if (why.empty()) return 0;
  std::fprintf(stderr, "vantorel: %s\n", why.c_str());
  return 1;
}

}  // namespace vantorel::app
