/*
 * Turns argc and argv into checked program options, or into a message and an exit code. CLI11
 * first reads the command line into plain words and flags, through a parser built once per thread.
 * Those words are then converted, given their defaults and weighed against each other, since some
 * options exclude or need others. The result receives its options only after every check has
 * passed. The environment is reached through a function the caller passes in.
 */
#include "app/program_options.hpp"

#include <cstdint>
#include <stdexcept>
#include <system_error>

#include <CLI/CLI.hpp>

#include "app/asset_location.hpp"
#include "engine/program_version.hpp"
#include "engine/decimal_number.hpp"

namespace vantorel::app {

namespace {

const char* description = R"(Vantorel: found an empire on the real streets around you.

Opens a window on the map around the player. Drag with the mouse (or a finger) to turn the view,
turn the mouse wheel (or pinch) to come closer or go further, press "View" to look straight down
or back. With the keys location source the arrow keys walk the player a few metres at a time.
Escape quits.

Around the player the game fetches a box of about a kilometre from a map source: by default the
bundled Monaco extract, played offline (the player starts in its middle); --map plays another
OpenStreetMap file offline, such as an extract of your own town; --osm-api plays online at the
real position, e.g. --osm-api https://api.openstreetmap.org --location gpsd.)";

// Numbers on the command line take one form: digits only for a count, and for the rest the location
// readers' decimal form (an optional minus, digits, a point and more digits: "0.02").
long long whole_number(const std::string& text, long long low, long long high, const std::string& what) {
  // Eighteen digits always fit a long long, so stoll cannot overflow. A minus sign fails the digit
  // test, so "-5" is refused whatever the range.
  const bool digits_only = !text.empty() && text.size() <= 18 && text.find_first_not_of("0123456789") == std::string::npos;
  const long long value = digits_only ? std::stoll(text) : 0;
  // digits_only is tested again because refused text leaves value at 0, which is a legal number
  // for --seed.
  if (!digits_only || value < low || value > high)
    throw std::invalid_argument(what + " must be a whole number (digits only) from " + std::to_string(low) + " to " +
                                std::to_string(high) + ", not \"" + text + "\"");
  return value;
}

// The map call's address up to "bbox=" from the API's base ("https://host" or "https://host/api/0.6").
// Plain http is taken only for this machine (a test server); the maps come over https.
std::string map_call_address(std::string base) {
  const bool loopback = base.starts_with("http://127.") || base.starts_with("http://localhost") ||
                        base.starts_with("http://[::1]");
  if (!base.starts_with("https://") && !loopback)
    throw std::invalid_argument("--osm-api takes an https address (plain http only on this machine), not \"" + base + "\"");
  // After a ? or # the path added below would land in the query or the fragment instead of the
  // path.
  if (base.find_first_of("?#") != std::string::npos)
    throw std::invalid_argument("--osm-api takes the API's base address without a query, not \"" + base + "\"");
  while (base.ends_with('/')) base.pop_back();
  if (!base.ends_with("/api/0.6")) base += "/api/0.6";
  return base + "/map?bbox=";
}

}  // namespace

// Uses XDG_DATA_HOME when it holds an absolute path; unset, empty or relative, it is passed over
// for HOME. With HOME=/home/me the result is /home/me/.local/share/vantorel. Nothing is created
// here.
std::filesystem::path default_data_dir(const std::function<const char*(const char*)>& environment) {
  const char* xdg = environment("XDG_DATA_HOME");
  if (xdg != nullptr && *xdg != '\0' && std::filesystem::path(xdg).is_absolute())
    return std::filesystem::path(xdg) / "vantorel";
  const char* home = environment("HOME");
  if (home == nullptr || *home == '\0') throw std::runtime_error("neither XDG_DATA_HOME nor HOME is set: give --data-dir");
  return std::filesystem::path(home) / ".local" / "share" / "vantorel";
}

namespace {

// What the options' words are read into, before they are checked and turned into program_options.
struct option_words {
  // Numbers stay text here, so that their form is judged by this program's own checks. An empty
  // string stands for an option that was not given, which works because parse_command_line refuses
  // empty values.
  std::string data_dir, map, osm_api, font, location = "keys", screenshot, size, script, seed, frames, dt;
  std::filesystem::path assets;
  std::vector<std::string> presses;
  bool headless = false, autoplay = false, stats = false;
};

// CLI11's parser, read again and again: clear() forgets the values of the last parse but not the
// order its options came in, which would grow by every parse.
class reusable_app : public CLI::App {
public:
  using CLI::App::App;
  // parse_order_ is a protected member of CLI::App, which is why this takes a subclass.
  void forget_last_parse() {
    clear();
    parse_order_.clear();
  }
};

// The description of the options, built once per thread (building it costs more than a parse)
// and reused for every command line read on that thread, into `words`.
struct option_parser {
  // The options are bound to the members of words by reference, so the object has to stay where it
  // was built.
  option_parser();
  reusable_app cli{description, "vantorel"};
  option_words words;
  // Kept so that the parse can ask whether --seed was given at all.
  CLI::Option* seed_option = nullptr;
};

option_parser::option_parser() {
  option_words& w = words;
  cli.get_formatter()->column_width(34);
  cli.set_version_flag("--version", std::string("vantorel ") + engine::program_version, "Print the program's version and quit");
  cli.add_option("--data-dir", w.data_dir,
                 "Where the save file and map files live (default $XDG_DATA_HOME/vantorel, else "
                 "~/.local/share/vantorel)");
  cli.add_option("--location", w.location,
                 "Where the player is:\n"
                 "  fixed:LAT,LON        stands at one point\n"
                 "  gpx:FILE             walks a GPX track in real time\n"
                 "  keys[:LAT,LON]       the arrow keys walk (default; starts in the map's middle)\n"
                 "  gpsd[:HOST[:PORT]]   a GPS receiver through gpsd (default localhost:2947)")
      ->default_str("keys");
  cli.add_option("--map", w.map, "An OpenStreetMap file (PBF or XML) played offline (default: the bundled Monaco extract)");
  cli.add_option("--osm-api", w.osm_api, "Play online: the OpenStreetMap API's address, e.g. https://api.openstreetmap.org");
  cli.add_option("--assets", w.assets, "The folder of the sounds and the bundled map")
      ->default_str("share/vantorel beside an installed program, else the source tree's assets/");
  cli.add_option("--font", w.font, "The UI font (default DejaVu Sans)");
  cli.add_flag("--headless", w.headless, "Run without a window (no drawing, no sound)");
  cli.add_option("--frames", w.frames, "Run this many frames, then quit (default with --headless: 600)");
  cli.add_option("--dt", w.dt, "Fixed frame time in seconds (default: the real time between frames; 1/60 headless)");
  cli.add_option("--screenshot", w.screenshot, "Write the last frame to this PNG file (needs the window)");
  // Bound to a vector, so that each --press adds an entry.
  cli.add_option("--press", w.presses,
                 "Press the button with this label just before frame N, as LABEL@N (repeatable), e.g. View@300");
  cli.add_option("--script", w.script,
                 "Play the actions of this file (presses, typing, touches, walks, waits, screenshots; see the "
                 "README), then quit; exits 3 when a wait runs out or a button is missing");
  seed_option = cli.add_option("--seed", w.seed,
                               "Seed the random generator with N (0 to 4294967295) to repeat a run; by default it is "
                               "seeded from the clock and the log says with what");
  cli.add_option("--size", w.size, "Window size as WIDTHxHEIGHT (default 450x800, a phone held upright)");
  cli.add_flag("--autoplay", w.autoplay,
               "Let the built-in player found an empire and play it to level 10 (walks with --location keys); "
               "exits 3 with the reason when it cannot go on");
  cli.add_flag("--stats", w.stats, "Print frames per second and draw calls per frame at the end");
}

}  // namespace

parsed_command_line parse_command_line(int argc, const char* const* argv,
                                       const std::function<const char*(const char*)>& environment) {
  // Each thread has its own parser and words, so parses on different threads share neither.
  thread_local option_parser parser;
  reusable_app& cli = parser.cli;
  option_words& w = parser.words;
  // Assigned in place, because the options refer to these very members. CLI11 leaves the variable
  // of an option that is not given alone, so without this a value from the last parse would stay.
  w = option_words{};
  // Comes after the reset, which would wipe it, and before the parse, so that --assets can replace
  // it.
  w.assets = default_assets_dir(running_program());
  cli.forget_last_parse();

  parsed_command_line result;
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    result.exit_code = e.get_exit_code();
    // CLI11 reports --help and --version as exceptions too, with code 0. The help text has to be
    // built here, while for --version what() already holds the text.
    result.message = e.get_name() == "CallForHelp" || e.get_name() == "CallForAllHelp" ? cli.help() : e.what();
    if (result.exit_code != 0) result.message += "\nRun with --help for more information.";
    return result;
  }
  program_options o;
  o.assets = w.assets;
  o.headless = w.headless;
  o.autoplay = w.autoplay;
  o.stats = w.stats;

  // The checks in this block throw, and one handler turns them all into exit code 2. Flags expect
  // no value, so their minimum is 0 and the test for empty values passes them over.
  try {
    // An empty value ("--data-dir ''", a variable that was not set) would quietly mean the default.
    for (const CLI::Option* option : cli.get_options())
      for (const std::string& value : option->results())
        if (option->get_expected_min() > 0 && value.empty())
          throw std::invalid_argument(option->get_name() + " was given an empty value");
    // The environment is asked only without --data-dir, so a run that names its folder works with
    // neither variable set.
    o.data_dir = w.data_dir.empty() ? default_data_dir(environment) : std::filesystem::path(w.data_dir);
    std::error_code error;
    // A folder that does not exist yet passes, since the session creates it. The error code
    // overloads keep a failed lookup from throwing.
    if (std::filesystem::exists(o.data_dir, error) && !std::filesystem::is_directory(o.data_dir, error))
      throw std::invalid_argument("the data directory " + o.data_dir.string() + " is a file, not a folder: give --data-dir a folder");
    // Parsed ahead of the script and autoplay checks, which need the kind.
    o.location = location_choice::parse(w.location);
    // The bundled map is looked up under the assets folder, so --assets moves it too. The path is
    // set even for online play, where the session tests osm_api first and does not read the map.
    o.map = w.map.empty() ? o.assets / "maps" / "monaco-2016-extract.osm.pbf" : std::filesystem::path(w.map);
    if (!w.osm_api.empty()) {
      if (!w.map.empty()) throw std::invalid_argument("--map plays offline and --osm-api online: give one of them");
      o.osm_api = map_call_address(w.osm_api);
    }
    o.font = w.font.empty() ? std::filesystem::path("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf") : std::filesystem::path(w.font);
    if (!w.frames.empty()) o.frames = static_cast<int>(whole_number(w.frames, 1, 100000000, "--frames"));
    if (!w.script.empty()) {
      // The whole script is parsed here, so a mistake in its last line stops the program before a
      // session is made.
      o.script = read_play_script(w.script);
      if (o.headless && o.script->takes_screenshots())
        throw std::invalid_argument("the script takes screenshots, which need the window: leave out --headless");
      if (o.script->moves_player() && o.location.kind != location_choice::source::keys)
        throw std::invalid_argument("the script moves the player, which needs --location keys[:LAT,LON]");
    }
    if (o.autoplay && o.script) throw std::invalid_argument("--autoplay and --script both play the game: give one");
    if (o.autoplay && o.location.kind != location_choice::source::keys)
      throw std::invalid_argument("--autoplay walks the player, which needs --location keys[:LAT,LON]");
    // A script or the autoplay ends the run itself; each has its limits.
    if (o.headless && !o.frames && !o.script && !o.autoplay) o.frames = 600;
    // The lower bound keeps out 0, with which simulated time would stand still.
    if (!w.dt.empty()) o.dt = static_cast<float>(engine::require_decimal(w.dt, 0.0001, 1.0, "--dt"));
    if (o.headless && !o.dt) o.dt = 1.0f / 60.0f;
    if (!w.screenshot.empty()) {
      if (o.headless) throw std::invalid_argument("--screenshot needs the window: leave out --headless");
      o.screenshot = w.screenshot;
    }
    for (const std::string& p : w.presses) {
      // The last @ is the separator, so a label may hold one itself: "A@B@300" presses "A@B" at
      // frame 300. An @ in first place would leave no label and is refused.
      const std::size_t at = p.rfind('@');
      if (at == std::string::npos || at == 0)
        throw std::invalid_argument("--press takes LABEL@FRAME, such as View@300, not \"" + p + "\"");
      o.presses.push_back({p.substr(0, at), static_cast<int>(whole_number(p.substr(at + 1), 1, 100000000, "the frame of --press"))});
    }
    // The upper bound is the largest 32-bit value, so the cast loses nothing. Without --seed the
    // field stays unset and the session takes a seed from the clock, so 0 remains an ordinary
    // seed.
    if (parser.seed_option->count() > 0) o.seed = static_cast<std::uint32_t>(whole_number(w.seed, 0, 4294967295, "--seed"));
    if (!w.size.empty()) {
      // Splits at the first x: "450x800" gives 450 and 800. In "450x800x2" the height would be
      // "800x2", which fails the digit test.
      const std::size_t x = w.size.find('x');
      if (x == std::string::npos)
        throw std::invalid_argument("--size takes WIDTHxHEIGHT such as 450x800, not \"" + w.size + "\"");
      o.width = static_cast<int>(whole_number(w.size.substr(0, x), 100, 8192, "the width of --size"));
      o.height = static_cast<int>(whole_number(w.size.substr(x + 1), 100, 8192, "the height of --size"));
    }
  } catch (const std::exception& e) {
    // Whatever o held so far is dropped; the result goes back without options, which tells main to
    // print the message.
    result.exit_code = 2;
    result.message = std::string(e.what()) + "\nRun with --help for more information.";
    return result;
  }
  result.options = std::move(o);
  return result;
}

}  // namespace vantorel::app
