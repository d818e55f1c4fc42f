// The command line of the vantorel program.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/location_choice.hpp"
#include "app/play_script.hpp"

namespace vantorel::app {

struct scripted_press {
  std::string label;  // the button's label
  int frame = 0;      // pressed just before this frame runs (counted from 1)
};

struct program_options {
  std::filesystem::path data_dir;
  std::filesystem::path assets;
  std::filesystem::path map;   // the OpenStreetMap file played offline (PBF or XML)
  // --osm-api: the address of the API's map call up to "bbox=", when the game plays online.
  std::optional<std::string> osm_api;
  std::filesystem::path font;
  location_choice location;
  bool headless = false;
  std::optional<int> frames;   // run this many frames, then quit
  std::optional<float> dt;     // fixed frame time in seconds; else the real time between frames
  std::optional<std::filesystem::path> screenshot;
  std::vector<scripted_press> presses;
  std::optional<play_script> script;  // --script: played through to its end, then the run ends
  // The random generator's seed; without one it is taken from the clock, so runs differ.
  std::optional<std::uint32_t> seed;
  int width = 450;
  int height = 800;
  bool stats = false;
  bool autoplay = false;  // --autoplay: the built-in player plays to level 10
};

// The outcome of reading the command line: options to run with, or an exit code with the text
// to print (help, or what was wrong).
struct parsed_command_line {
  std::optional<program_options> options;
  int exit_code = 0;
  std::string message;
};

// `environment` looks variables up (XDG_DATA_HOME, HOME), so tests need not change the process's.
parsed_command_line parse_command_line(int argc, const char* const* argv,
                                       const std::function<const char*(const char*)>& environment);

// $XDG_DATA_HOME/vantorel, else ~/.local/share/vantorel; throws when neither variable is set.
std::filesystem::path default_data_dir(const std::function<const char*(const char*)>& environment);

}  // namespace vantorel::app
