// Bad input through the real program, headless (and a few in a window): damaged location files,
// damaged or odd map and save files, odd options and unreachable sources. Each case ends with the
// exit code and the message a player would see, the program never crashes, and the player's own
// files in the data directory are the same afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/app/program_run.hpp"
#include "tests/platform/child_process.hpp"
#include "tests/platform/virtual_display.hpp"
#include "tests/support/paths.hpp"

namespace vantorel::app {
namespace {

namespace fs = std::filesystem;

// The name of the box around the middle of the bundled region, where the player starts, and a map
// file beside it whose box holds that middle too.
const char* const bundled_name = "key.43.745,,07.425.txt";
const char* const neighbour_name = "key.43.746,,07.426.txt";

std::string gpx(const std::string& points) { return "<gpx><trk><trkseg>" + points + "</trkseg></trk></gpx>"; }

void write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string good_map_text() { return test::read_text(test::data_file("chertsey-api-reply.osm")); }

// Every regular file of the directory, by name, with its bytes.
std::map<std::string, std::string> files_of(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.is_regular_file()) files[entry.path().filename().string()] = test::read_text(entry.path());
  return files;
}

struct bad_input {
  const char* what;
  // Lays out the data directory (which holds the player's save file already) and other files.
  std::function<void(const fs::path& data, const fs::path& scratch)> prepare;
  // The options after --headless (and --data-dir with the data directory, unless they name another
  // one); "@" stands for the scratch directory.
  std::vector<std::string> options;
  int exit_code;
  // A line the program prints must hold this (empty: not checked); a run that failed ends with
  // "vantorel: " and the reason, and a command line it refused is answered with the form it takes.
  std::string message;
  // Files of the data directory that must be there, unchanged, afterwards (the save file always).
  std::vector<std::string> kept;
  // Played in a window (on a display of the test's own) instead of headless.
  bool window = false;
};

std::vector<bad_input> cases() {
  const auto nothing = [](const fs::path&, const fs::path&) {};
  const auto track = [](std::string text) {
    return [text](const fs::path&, const fs::path& scratch) { write(scratch / "track.gpx", text); };
  };
  const auto damaged_save = [](const fs::path& data, const fs::path&) { write(data / "user_data.json", R"({"user_name":"Ana",)"); };
  const auto good_then_empty = [](const fs::path& data, const fs::path&) {
    write(data / bundled_name, good_map_text());
    write(data / neighbour_name, "");
  };
  return {
      {"a plain run", nothing, {}, 0, "", {}},
      {"a GPX time of nan seconds", track(gpx(R"(<trkpt lat="10.785" lon="106.691"><time>2024-01-01T00:00:00Z</time></trkpt>
<trkpt lat="10.786" lon="106.691"><time>2024-01-01T00:00:nanZ</time></trkpt>)")),
       {"--location", "gpx:@/track.gpx"}, 1, "line 2: time \"2024-01-01T00:00:nanZ\" is not an ISO 8601 time", {}},
      {"a GPX point at nan", track(gpx(R"(<trkpt lat="nan" lon="nan"/>)")), {"--location", "gpx:@/track.gpx"}, 1,
       "GPX line 1: lat must be a decimal number such as -33.865 from -90 to 90, not \"nan\"", {}},
      {"a GPX latitude of 1e999", track(gpx(R"(<trkpt lat="1e999" lon="106.691"/>)")),
       {"--location", "gpx:@/track.gpx"}, 1, "lat must be a decimal number such as -33.865 from -90 to 90, not \"1e999\"", {}},
      {"a GPX elevation that is no number", track(gpx("\n<trkpt lat=\"10.785\" lon=\"106.691\"><ele>abc</ele></trkpt>")),
       {"--location", "gpx:@/track.gpx"}, 1, "GPX line 2: ele must be a decimal number", {}},
      {"a folder as the GPX file", nothing, {"--location", "gpx:@"}, 1, "the GPX file @ is a folder", {}},
      {"a GPX file that is not there", nothing, {"--location", "gpx:@/gone.gpx"}, 1, "cannot open GPX file @/gone.gpx", {}},
      // The start-up clears the game's own map files before it fetches the box around the player.
      {"an empty map file after a good one", good_then_empty, {}, 0, "", {}},
      {"an empty map file alone", [](const fs::path& data, const fs::path&) { write(data / bundled_name, ""); }, {}, 0,
       "", {}},
      {"map bounds off the plane",
       [](const fs::path& data, const fs::path&) {
         write(data / bundled_name,
               R"(<osm><bounds minlat="10.78" minlon="3e38" maxlat="10.79" maxlon="106.696"/></osm>)");
       },
       {}, 0, "", {}},
      {"a folder named as the map file", [](const fs::path& data, const fs::path&) { fs::create_directory(data / bundled_name); },
       {}, 1, "the game world never became ready: key.43.745,,07.425.txt in @/data is not a map file (a folder)", {}},
      {"a dangling link named as the map file",
       [](const fs::path& data, const fs::path& scratch) { fs::create_symlink(scratch / "gone.osm", data / bundled_name); },
       {}, 1, "is not a map file (a broken link): move it away to play", {}},
      {"outside every map", nothing, {"--location", "fixed:0,0"}, 1,
       "the game world never became ready: Error Code: 1001 - HTTP 400: the box -0.005,-0.005,0.005,0.005 lies outside the "
       "offline map monaco-2016-extract.osm.pbf, which covers latitudes 43.7100 to 43.7700 and longitudes 7.3490 to "
       "7.4910; walk back into it, or play online with --osm-api URL",
       {}},
      {"no gpsd", nothing, {"--location", "gpsd:127.0.0.1:1"}, 1,
       "the game world never became ready: the location service failed: cannot reach gpsd at 127.0.0.1:1", {}},
      {"spaces in a position", nothing, {"--location", "fixed: 10.78, 106.69"}, 2,
       "the latitude must be a decimal number such as -33.865 from -90 to 90, not \" 10.78\"", {}},
      {"a hexadecimal latitude", nothing, {"--location", "fixed:0x1p3,0"}, 2,
       "the latitude must be a decimal number such as -33.865", {}},
      {"an exponent as the frame time", nothing, {"--dt", "1e-2"}, 2, "--dt must be a decimal number", {}},
      {"an empty data directory name", nothing, {"--data-dir", ""}, 2, "--data-dir was given an empty value", {}},
      {"a damaged save file", damaged_save, {}, 1,
       "the save file @/data/user_data.json cannot be read (", {}},
      {"a damaged save file in the window", damaged_save, {}, 1, "the save file @/data/user_data.json cannot be read (", {},
       true},
      {"the window outside every map", nothing, {"--location", "fixed:0,0"}, 1,
       "the game world never became ready: Error Code: 1001 - HTTP 400: the box -0.005,-0.005,0.005,0.005 lies outside",
       {}, true},
      // libosmium's own coordinate reader overflows on such an exponent.
      {"an offline map with a latitude of 1e99999",
       [](const fs::path&, const fs::path& scratch) {
         fs::copy_file(test::source_dir() / "fuzz" / "regressions" / "osm_region" / "node-latitude-huge-exponent.osm",
                       scratch / "region.osm");
       },
       {"--map", "@/region.osm"}, 1,
       "cannot read the map @/region.osm: line 3: node lat must be a decimal number such as -33.865 from -90 to 90, not "
       "\"1e99999\"",
       {}},
      {"a script time without a digit before its point",
       [](const fs::path&, const fs::path& scratch) { write(scratch / "play.txt", "press View\nwait .5\n"); },
       {"--script", "@/play.txt"}, 2, "script line 2: a time in seconds must be a decimal number such as -33.865, not \".5\"",
       {}},
      {"the data directory is a file",
       [](const fs::path&, const fs::path& scratch) { write(scratch / "plain-file", "mine"); },
       {"--data-dir", "@/plain-file"}, 2, "is a file, not a folder", {}},
  };
}

// The text with "@" standing for the scratch directory.
std::string with_scratch(std::string text, const fs::path& scratch) {
  if (const auto at = text.find('@'); at != std::string::npos) text.replace(at, 1, scratch.string());
  return text;
}

// The last line of a text that is not empty.
std::string last_line(const std::string& text) {
  std::size_t end = text.find_last_not_of('\n');
  if (end == std::string::npos) return "";
  const std::size_t start = text.rfind('\n', end);
  return text.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1) + 1);
}

TEST(bad_input, never_crashes_loops_loses_a_file_or_passes_as_success) {
  test::scratch_dir display_dir("bad-input-display");
  const test::virtual_display display(display_dir);
  for (const bad_input& c : cases()) {
    SCOPED_TRACE(c.what);
    test::scratch_dir scratch("bad-input");
    const fs::path data = scratch / "data";
    fs::create_directory(data);
    test::save_returning_player(data);
    c.prepare(data, scratch.path());
    const std::map<std::string, std::string> before = files_of(data);

    std::vector<std::string> args = {std::string(VANTOREL_BINARY_DIR) + "/app/vantorel", "--frames", "120"};
    if (c.window) {
      // Mesa and D-Bus keep a few allocations to the end; they are not ours.
      args.insert(args.begin(), {"env", "DISPLAY=" + display.name(), "LIBGL_ALWAYS_SOFTWARE=1", "SDL_AUDIODRIVER=dummy",
                                 "ASAN_OPTIONS=detect_leaks=0"});
      args.insert(args.end(), {"--dt", "0.02"});
    } else {
      args.push_back("--headless");
    }
    if (std::find(c.options.begin(), c.options.end(), "--data-dir") == c.options.end())
      args.insert(args.end(), {"--data-dir", data.string()});
    for (std::string option : c.options) {
      args.push_back(with_scratch(option, scratch.path()));
    }
    const fs::path log = scratch / "run.log";
    test::child_process program(args, log.string());
    EXPECT_EQ(program.wait(), c.exit_code);
    const std::string output = test::read_text(log);
    const std::string line = last_line(output);
    const std::string message = with_scratch(c.message, scratch.path());
    if (!message.empty()) {
      EXPECT_NE(output.find(message), std::string::npos) << output.substr(0, 4000);
    }
    if (c.exit_code == 1) {
      EXPECT_EQ(line.rfind("vantorel: ", 0), 0u) << "last line: " << line;
      EXPECT_NE(line.find(message), std::string::npos) << "last line: " << line;
    }
    EXPECT_EQ(output.find("Sanitizer"), std::string::npos) << output.substr(0, 4000);

    const std::map<std::string, std::string> after = fs::is_directory(data) ? files_of(data) : before;
    std::vector<std::string> kept = c.kept;
    kept.push_back("user_data.json");
    for (const std::string& name : kept) {
      SCOPED_TRACE(name);
      ASSERT_TRUE(before.count(name));
      ASSERT_TRUE(after.count(name)) << "lost";
      EXPECT_TRUE(after.at(name) == before.at(name)) << "changed";
    }
  }
}

}  // namespace
}  // namespace vantorel::app
