// A play script: timed actions, one a line, that `--script FILE` plays through the same input
// paths as a person (button presses, typing, touches, the location fix, screenshots, waits).
//
//   # comments and blank lines are skipped; words with spaces go in double quotes
//   at 2s press "View"            an action may wait for a frame ("at 120") or a time ("at 2s")
//   type "Rome"                   into the entry typed into last, else the first one shown
//   type empire_name "Rome"       into the entry of that object name or placeholder
//   touch 225 400                 a tap at a screen point (pixels, origin bottom left)
//   drag 100 400 300 400 20       a finger from one point to another over 20 frames (default 10)
//   location 43.7384 7.4246       puts the fix at a latitude and longitude
//   walk 30 -10                   moves the fix 30 m east and 10 m south
//   screenshot out.png            the picture of the next frame (needs the window)
//   wait 1.5                      simulated seconds
//   wait text "Level 2" within 60 until a label or button shows the text (default limit 60 s)
//   wait log "Built Roads." within 30   until a log line holds the text
//   quit                          ends the run (so does the script's end)
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vantorel::app {

struct script_action {
  enum class kind { press, type, touch, drag, location, walk, screenshot, wait, wait_text, wait_log, quit };
  kind what = kind::quit;
  int line = 0;                     // in the script file, from 1
  std::optional<int> at_frame;      // not before this frame (counted from 1)
  std::optional<double> at_seconds; // not before this much simulated time
  std::string text;                 // label, typed text, file, awaited text
  std::string target;               // the entry typed into; empty: the focused one
  std::vector<double> numbers;      // points, positions, distances, seconds
  double limit_seconds = 60.0;      // for the waits on a text or a log line
  int frames = 10;                  // for a drag
};

struct play_script {
  std::vector<script_action> actions;
  bool moves_player() const;
  bool takes_screenshots() const;
};

// Reads a script's text; throws std::invalid_argument naming the line and what is wrong.
play_script parse_play_script(const std::string& text);
// Reads a script file; a file that cannot be read throws std::invalid_argument as well.
play_script read_play_script(const std::filesystem::path& file);

}  // namespace vantorel::app
