/*
 * Picks what plays a run and turns its end into an exit code. The headless loop makes its driver
 * before the first frame, gets null when the options want neither kind, and asks for the code
 * after the last.
 */
#include "app/frame_driver.hpp"

#include <cstdio>

#include "app/autoplay.hpp"
#include "app/game_session.hpp"
#include "app/program_options.hpp"
#include "app/script_player.hpp"

namespace vantorel::app {

int driver_exit_code(frame_driver& driver, const std::string& limit) {
  driver.cut_short(limit);
  if (driver.failure().empty()) return 0;
  std::fprintf(stderr, "vantorel: %s\n", driver.failure().c_str());
  return 3;
}

std::unique_ptr<frame_driver> make_frame_driver(const program_options& options, game_session& session) {
  // A script wins here, though the command line parser refuses to combine it with autoplay.
  if (options.script) return std::make_unique<script_player>(*options.script, session.rt(), session.walker());
  // The options make sure the autoplayer has the keyboard-walked location to move.
  if (options.autoplay && session.walker() != nullptr) return std::make_unique<autoplayer>(session.rt(), *session.walker());
  return nullptr;
}

}  // namespace vantorel::app
