// What the tests that run the real program share: a returning player's save file, so that a run
// goes straight to the map, and a script played headless or in a window on a virtual display.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/save/account.hpp"
#include "game/save/save_file.hpp"
#include "tests/platform/child_process.hpp"
#include "tests/platform/virtual_display.hpp"
#include "tests/support/paths.hpp"

namespace vantorel::test {

// A level 1 player with a new player's stock, in `data_dir` (made if missing).
inline void save_returning_player(const std::filesystem::path& data_dir) {
  std::filesystem::create_directories(data_dir);
  game::account a;
  a.user_name = "ana";
  a.empire_name = "Saigon";
  a.capital_name = "Ben Thanh";
  a.user_level = 1;
  a.pawns = 202;
  a.food = 546;
  a.coal = 1984;
  a.gears = 19;
  a.last_battle = "20000101";
  game::create_save_file((data_dir / "user_data.json").string(), a);
}

// Plays `script` headless with the data directory "data" of `dir` and a fixed seed, `extra` options
// after the rest. The exit status, with the output in `log`.
inline int play_headless(const scratch_dir& dir, const std::string& script, const std::vector<std::string>& extra,
                         std::string& log) {
  std::ofstream(dir / "play.txt") << script;
  std::vector<std::string> args = {std::string(VANTOREL_BINARY_DIR) + "/app/vantorel", "--headless", "--data-dir",
                                   (dir / "data").string(), "--script", (dir / "play.txt").string(), "--seed", "1"};
  args.insert(args.end(), extra.begin(), extra.end());
  const int status = child_process(args, (dir / "run.log").string()).wait();
  log = read_text(dir / "run.log");
  return status;
}

// Plays `script` in the program's window with the data directory "data" of `dir`, frames of
// 0.05 s and a fixed seed, `extra` options (plain words) after the rest; screenshots land in `dir`.
// The exit status, with the output in `log`.
inline int play_in_window(const virtual_display& display, const scratch_dir& dir, const std::string& script,
                          std::string& log, const std::vector<std::string>& extra = {}) {
  std::ofstream(dir / "play.txt") << script;
  std::string options;
  for (const std::string& e : extra) options += " '" + e + "'";
  const std::vector<std::string> args = {
      "sh", "-c",
      "cd '" + dir.path().string() + "' && exec env DISPLAY=" + display.name() +
          " LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 '" +
          std::string(VANTOREL_BINARY_DIR) + "/app/vantorel' --data-dir data --dt 0.05 --seed 1 --script play.txt" +
          options};
  const int status = child_process(args, (dir / "run.log").string()).wait();
  log = read_text(dir / "run.log");
  return status;
}

}  // namespace vantorel::test
