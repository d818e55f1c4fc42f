#include "app/program_options.hpp"

#include <cstdio>
#include <limits>
#include <stdexcept>

#include <CLI/CLI.hpp>

namespace vantorel::app {

namespace {

const char* description = R"(Vantorel: found an empire on the real streets around you.

Opens a window on the map around the player. Drag with the mouse (or a finger) to turn the view,
turn the mouse wheel (or pinch) to come closer or go further, press "View" to look straight down
or back. With the keys location source the arrow keys walk the player a few metres at a time.
Escape quits.

Until the game fetches maps itself it plays on the bundled map (--map): it is stored in the data
directory under the name of its box and the player starts in its middle.)";

std::filesystem::path assets_dir() { return VANTOREL_ASSETS_DIR; }

}  // namespace

std::filesystem::path default_data_dir(const std::function<const char*(const char*)>& environment) {
  const char* xdg = environment("XDG_DATA_HOME");
  if (xdg != nullptr && *xdg != '\0' && std::filesystem::path(xdg).is_absolute())
    return std::filesystem::path(xdg) / "vantorel";
  const char* home = environment("HOME");
  if (home == nullptr || *home == '\0') throw std::runtime_error("neither XDG_DATA_HOME nor HOME is set: give --data-dir");
  return std::filesystem::path(home) / ".local" / "share" / "vantorel";
}

parsed_command_line parse_command_line(int argc, const char* const* argv,
                                       const std::function<const char*(const char*)>& environment) {
  CLI::App cli(description, "vantorel");
  cli.get_formatter()->column_width(34);
  program_options o;
  o.assets = assets_dir();
  std::string data_dir, map, font, location = "keys", screenshot, size, script, seed;
  std::vector<std::string> presses;
  std::optional<int> frames;
  std::optional<float> dt;

  cli.add_option("--data-dir", data_dir,
                 "Where the save file and map files live (default $XDG_DATA_HOME/vantorel, else "
                 "~/.local/share/vantorel)");
  cli.add_option("--location", location,
                 "Where the player is:\n"
                 "  fixed:LAT,LON        stands at one point\n"
                 "  gpx:FILE             walks a GPX track in real time\n"
                 "  keys[:LAT,LON]       the arrow keys walk (default; starts in the map's middle)\n"
                 "  gpsd[:HOST[:PORT]]   a GPS receiver through gpsd (default localhost:2947)")
      ->default_str("keys");
  cli.add_option("--map", map, "The OpenStreetMap XML file played offline (default: the bundled map)");
  cli.add_option("--assets", o.assets, "The folder of the sounds and the bundled map")->default_str("the source tree's assets/");
  cli.add_option("--font", font, "The UI font (default DejaVu Sans)");
  cli.add_flag("--headless", o.headless, "Run without a window (no drawing, no sound)");
  cli.add_option("--frames", frames, "Run this many frames, then quit (default with --headless: 600)")
      ->check(CLI::PositiveNumber);
  cli.add_option("--dt", dt, "Fixed frame time in seconds (default: the real time between frames; 1/60 headless)")
      ->check(CLI::Range(0.0001, 1.0));
  cli.add_option("--screenshot", screenshot, "Write the last frame to this PNG file (needs the window)");
  cli.add_option("--press", presses,
                 "Press the button with this label just before frame N, as LABEL@N (repeatable), e.g. View@300");
  cli.add_option("--script", script,
                 "Play the actions of this file (presses, typing, touches, walks, waits, screenshots; see the "
                 "README), then quit; exits 3 when a wait runs out or a button is missing");
  CLI::Option* seed_option = cli.add_option("--seed", seed,
                 "Seed the random generator with N (0 to 4294967295) to repeat a run; by default it is "
                 "seeded from the clock and the log says with what");
  cli.add_option("--size", size, "Window size as WIDTHxHEIGHT (default 450x800, a phone held upright)");
  cli.add_flag("--stats", o.stats, "Print frames per second and draw calls per frame at the end");

  parsed_command_line result;
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    result.exit_code = e.get_exit_code();
    result.message = e.get_name() == "CallForHelp" || e.get_name() == "CallForAllHelp" ? cli.help() : e.what();
    if (result.exit_code != 0) result.message += "\nRun with --help for more information.";
    return result;
  }

  try {
    o.data_dir = data_dir.empty() ? default_data_dir(environment) : std::filesystem::path(data_dir);
    o.location = location_choice::parse(location);
    o.map = map.empty() ? o.assets / "maps" / "hcmc-district1-api-reply.osm" : std::filesystem::path(map);
    o.font = font.empty() ? std::filesystem::path("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf") : std::filesystem::path(font);
    o.frames = frames;
    if (!script.empty()) {
      o.script = read_play_script(script);
      if (o.headless && o.script->takes_screenshots())
        throw std::invalid_argument("the script takes screenshots, which need the window: leave out --headless");
      if (o.script->moves_player() && o.location.kind != location_choice::source::keys)
        throw std::invalid_argument("the script moves the player, which needs --location keys[:LAT,LON]");
    }
    // A script ends the run itself; every wait in it has a limit.
    if (o.headless && !o.frames && !o.script) o.frames = 600;
    o.dt = dt;
    if (o.headless && !o.dt) o.dt = 1.0f / 60.0f;
    if (!screenshot.empty()) {
      if (o.headless) throw std::invalid_argument("--screenshot needs the window: leave out --headless");
      o.screenshot = screenshot;
    }
    for (const std::string& p : presses) {
      const std::size_t at = p.rfind('@');
      std::size_t used = 0;
      int frame = 0;
      try {
        frame = at == std::string::npos ? 0 : std::stoi(p.substr(at + 1), &used);
      } catch (const std::exception&) {
        frame = 0;
      }
      if (at == std::string::npos || at == 0 || frame < 1 || used != p.size() - at - 1)
        throw std::invalid_argument("--press takes LABEL@FRAME with a frame from 1, not \"" + p + "\"");
      o.presses.push_back({p.substr(0, at), frame});
    }
    if (seed_option->count() > 0) {
      std::size_t used = 0;
      unsigned long long value = 0;
      try {
        // stoull would take "-1" as the largest number.
        if (!seed.empty() && seed.front() != '-') value = std::stoull(seed, &used);
      } catch (const std::exception&) {
        used = 0;
      }
      if (seed.empty() || used != seed.size() || value > std::numeric_limits<std::uint32_t>::max())
        throw std::invalid_argument("--seed takes a whole number from 0 to 4294967295, not \"" + seed + "\"");
      o.seed = static_cast<std::uint32_t>(value);
    }
    if (!size.empty()) {
      int w = 0, h = 0, used = 0;
      if (std::sscanf(size.c_str(), "%dx%d%n", &w, &h, &used) != 2 || used != static_cast<int>(size.size()) || w < 100 || h < 100 ||
          w > 8192 || h > 8192)
        throw std::invalid_argument("--size takes WIDTHxHEIGHT from 100x100 to 8192x8192, not \"" + size + "\"");
      o.width = w;
      o.height = h;
    }
  } catch (const std::exception& e) {
    result.exit_code = 2;
    result.message = std::string(e.what()) + "\nRun with --help for more information.";
    return result;
  }
  result.options = std::move(o);
  return result;
}

}  // namespace vantorel::app
