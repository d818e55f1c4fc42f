/*
 * Runs parse_command_line on made-up arguments and a made-up environment, so the results do not
 * hang on the machine's own HOME or XDG_DATA_HOME. The helper parse builds both and hands back the
 * parsed_command_line. Success shows as filled options; a refusal or --help leaves options empty
 * and speaks through exit_code and message. That is why tests assert that options is filled before
 * they dereference it.
 */
#include "app/program_options.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace vantorel::app {
namespace {

// Works like getenv: a name missing from the map gives nullptr, while one set to "" gives an empty
// string, so tests can tell unset from empty. The map is moved into the closure, and the returned
// pointers last only as long as that function object.
std::function<const char*(const char*)> environment(std::map<std::string, std::string> values) {
  return [values = std::move(values)](const char* name) -> const char* {
    const auto found = values.find(name);
    return found == values.end() ? nullptr : found->second.c_str();
  };
}

// The program name goes in first, since argv[0] is not an option. argv only borrows the strings of
// args, so args must be complete before the loop: a later insert could move them and leave the
// pointers dangling. The default HOME is enough to give a data directory.
parsed_command_line parse(std::vector<std::string> args, const std::map<std::string, std::string>& env = {{"HOME", "/home/ana"}}) {
  args.insert(args.begin(), "vantorel");
  std::vector<const char*> argv;
  for (const auto& a : args) argv.push_back(a.c_str());
  return parse_command_line(static_cast<int>(argv.size()), argv.data(), environment(env));
}

TEST(program_options, defaults_open_the_window_on_the_bundled_map_with_keys) {
  const parsed_command_line p = parse({});
  ASSERT_TRUE(p.options) << p.message;
  const program_options& o = *p.options;
  EXPECT_FALSE(o.headless);
  // An empty frames or dt means that no value was given and none was filled in; the headless run
  // below gets both.
  EXPECT_FALSE(o.frames);
  EXPECT_FALSE(o.dt);
  EXPECT_EQ(o.location.kind, location_choice::source::keys);
  EXPECT_FALSE(o.location.latitude);
  EXPECT_EQ(o.data_dir, "/home/ana/.local/share/vantorel");
  EXPECT_EQ(o.map.filename(), "monaco-2016-extract.osm.pbf");
  EXPECT_FALSE(o.osm_api);
  EXPECT_EQ(o.font.filename(), "DejaVuSans.ttf");
  EXPECT_EQ(o.width, 450);
  EXPECT_EQ(o.height, 800);
}

TEST(program_options, the_data_directory_follows_xdg_then_home) {
  struct row {
    std::map<std::string, std::string> env;
    std::vector<std::string> args;
    std::string expected;  // empty: an error
  };
  // A path from XDG_DATA_HOME or HOME gets the program's own folder added ("/data/x" becomes
  // "/data/x/vantorel"), but --data-dir is taken as it stands. With neither variable nor option
  // there is no place to save, so the last row is an error.
  const row rows[] = {
      {{{"XDG_DATA_HOME", "/data/x"}, {"HOME", "/home/ana"}}, {}, "/data/x/vantorel"},
      {{{"XDG_DATA_HOME", ""}, {"HOME", "/home/ana"}}, {}, "/home/ana/.local/share/vantorel"},
      // A relative XDG_DATA_HOME is to be ignored.
      {{{"XDG_DATA_HOME", "rel"}, {"HOME", "/home/ana"}}, {}, "/home/ana/.local/share/vantorel"},
      {{}, {"--data-dir", "/tmp/v"}, "/tmp/v"},
      {{}, {}, ""},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.expected);
    const parsed_command_line p = parse(r.args, r.env);
    if (r.expected.empty()) {
      EXPECT_FALSE(p.options);
      EXPECT_EQ(p.exit_code, 2);
      EXPECT_NE(p.message.find("--data-dir"), std::string::npos);
    } else {
      ASSERT_TRUE(p.options) << p.message;
      EXPECT_EQ(p.options->data_dir, r.expected);
    }
  }
}

TEST(program_options, headless_runs_and_scripted_presses) {
  const parsed_command_line p = parse({"--headless", "--press", "View@300", "--press", "a@b@2", "--stats"});
  ASSERT_TRUE(p.options) << p.message;
  EXPECT_TRUE(p.options->headless);
  // --headless alone fills in 600 frames of 1/60 s, which is 10 s of game time.
  EXPECT_EQ(p.options->frames, 600);
  EXPECT_FLOAT_EQ(*p.options->dt, 1.0f / 60.0f);
  ASSERT_EQ(p.options->presses.size(), 2u);
  EXPECT_EQ(p.options->presses[0].label, "View");
  EXPECT_EQ(p.options->presses[0].frame, 300);
  // The label ends at the last @, so "a@b@2" is the label "a@b" at frame 2.
  EXPECT_EQ(p.options->presses[1].label, "a@b");
  EXPECT_EQ(p.options->presses[1].frame, 2);

  const parsed_command_line w = parse({"--frames", "90", "--dt", "0.02", "--screenshot", "out.png", "--size", "600x900"});
  ASSERT_TRUE(w.options) << w.message;
  EXPECT_EQ(w.options->frames, 90);
  EXPECT_FLOAT_EQ(*w.options->dt, 0.02f);
  EXPECT_EQ(*w.options->screenshot, "out.png");
  EXPECT_EQ(w.options->width, 600);
  EXPECT_EQ(w.options->height, 900);
}

TEST(program_options, a_seed_repeats_a_run) {
  const parsed_command_line none = parse({});
  ASSERT_TRUE(none.options);
  // No seed must stay apart from seed 0, which is a valid value in the first row below.
  EXPECT_FALSE(none.options->seed);

  struct row {
    const char* seed;
    std::uint32_t expected;
  };
  for (const row r : {row{"0", 0u}, row{"42", 42u}, row{"4294967295", 4294967295u}}) {
    SCOPED_TRACE(r.seed);
    const parsed_command_line p = parse({"--seed", r.seed});
    ASSERT_TRUE(p.options) << p.message;
    EXPECT_EQ(p.options->seed, r.expected);
  }
}

TEST(program_options, rejects_what_it_cannot_run_with) {
  // Rows fail for the form of a number (hex, exponent, plus sign, leading space, trailing
  // letters), for its range (4294967296 is one past the largest 32-bit seed) or for a combination,
  // such as --map with --osm-api. Plain http is refused for a public host, though the address test
  // below accepts it for 127.0.0.1.
  const std::vector<std::string> bad[] = {
      {"--headless", "--screenshot", "x.png"},
      {"--frames", "0"},
      {"--frames", "many"},
      {"--dt", "5"},
      {"--press", "View"},
      {"--press", "View@0"},
      {"--press", "@3"},
      {"--press", "View@3x"},
      {"--size", "450"},
      {"--size", "10x10"},
      {"--size", " 450x800"},
      {"--size", "450x800x"},
      {"--size", "0x1C2x800"},
      {"--frames", "0x10"},
      {"--frames", "1e3"},
      {"--frames", "+60"},
      {"--dt", "1e-2"},
      {"--dt", " 0.02"},
      {"--dt", "nan"},
      {"--press", "View@+3"},
      {"--location", "moon"},
      {"--seed", "-1"},
      {"--seed", "4294967296"},
      {"--seed", "12ab"},
      {"--seed", "+5"},
      {"--seed", " 5"},
      {"--seed", ""},
      {"--osm-api", "http://api.openstreetmap.org"},
      {"--osm-api", "ftp://api.openstreetmap.org"},
      {"--osm-api", "https://api.openstreetmap.org/api/0.6/map?bbox="},
      {"--osm-api", "https://api.openstreetmap.org", "--map", "town.osm.pbf"},
      {"--nonsense"},
  };
  for (const auto& args : bad) {
    SCOPED_TRACE(args.front() + (args.size() > 1 ? " " + args[1] : ""));
    const parsed_command_line p = parse(args);
    EXPECT_FALSE(p.options);
    EXPECT_NE(p.exit_code, 0);
    EXPECT_NE(p.message.find("--help"), std::string::npos);
  }
}

TEST(program_options, a_bad_number_is_told_the_form_numbers_take) {
  struct row {
    std::vector<std::string> args;
    std::string message;
  };
  // The message names the part at fault, not just the option: in "450x 800" the height is blamed
  // and quoted with its space.
  const row rows[] = {
      {{"--dt", "1e-2"}, "--dt must be a decimal number such as -33.865 from 0.0001 to 1, not \"1e-2\""},
      {{"--frames", "0x10"}, "--frames must be a whole number (digits only) from 1 to 100000000, not \"0x10\""},
      {{"--size", "450x 800"}, "the height of --size must be a whole number (digits only) from 100 to 8192, not \" 800\""},
      {{"--press", "View@3x"}, "the frame of --press must be a whole number (digits only) from 1"},
      {{"--location", "fixed:0x1p3,0"}, "the latitude must be a decimal number such as -33.865 from -90 to 90, not \"0x1p3\""},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.message);
    const parsed_command_line p = parse(r.args);
    EXPECT_FALSE(p.options);
    EXPECT_EQ(p.exit_code, 2);
    // rfind with position 0 can match only at the start, so this checks a prefix and lets more
    // text follow.
    EXPECT_EQ(p.message.rfind(r.message, 0), 0u) << p.message;
  }
}

TEST(program_options, an_empty_value_is_refused_not_taken_as_the_default) {
  for (const char* option : {"--data-dir", "--map", "--font", "--assets", "--location", "--screenshot", "--script", "--size",
                             "--frames", "--press"}) {
    SCOPED_TRACE(option);
    const parsed_command_line p = parse({option, ""});
    EXPECT_FALSE(p.options);
    EXPECT_EQ(p.exit_code, 2);
    EXPECT_EQ(p.message.rfind(std::string(option) + " was given an empty value", 0), 0u) << p.message;
  }
}

TEST(program_options, the_osm_api_base_becomes_the_map_call_address) {
  struct row {
    std::string given, address;
  };
  // A trailing slash is dropped, and /api/0.6 is added only if the base does not end in it
  // already, so the first three rows give one address.
  const row rows[] = {
      {"https://api.openstreetmap.org", "https://api.openstreetmap.org/api/0.6/map?bbox="},
      {"https://api.openstreetmap.org/", "https://api.openstreetmap.org/api/0.6/map?bbox="},
      {"https://api.openstreetmap.org/api/0.6", "https://api.openstreetmap.org/api/0.6/map?bbox="},
      {"https://maps.example/osm/api/0.6/", "https://maps.example/osm/api/0.6/map?bbox="},
      // A test server on this machine may speak plain http.
      {"http://127.0.0.1:8080", "http://127.0.0.1:8080/api/0.6/map?bbox="},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.given);
    const parsed_command_line p = parse({"--osm-api", r.given});
    ASSERT_TRUE(p.options) << p.message;
    EXPECT_EQ(p.options->osm_api, r.address);
  }
}

TEST(program_options, help_explains_every_option) {
  const parsed_command_line p = parse({"--help"});
  // Help leaves options empty just as an error does, so exit_code 0 is what tells them apart.
  EXPECT_FALSE(p.options);
  EXPECT_EQ(p.exit_code, 0);
  for (const char* part : {"--data-dir", "XDG_DATA_HOME", "--location", "fixed:LAT,LON", "gpx:FILE", "keys[:LAT,LON]",
                           "gpsd[:HOST[:PORT]]", "--headless", "--frames", "--dt", "--screenshot", "--press", "--map",
                           "--osm-api", "--size", "--stats", "--seed", "arrow keys"}) {
    SCOPED_TRACE(part);
    EXPECT_NE(p.message.find(part), std::string::npos);
  }
}

}  // namespace
}  // namespace vantorel::app
