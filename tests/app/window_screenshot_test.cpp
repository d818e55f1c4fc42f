// Plays the real program in a real window under Xvfb (Mesa's software GL) and looks at what it
// drew: the account form for a new player, the roads and outlines of the box around the middle of
// the bundled region around the player marker for a returning one, and a changed picture after the
// view switch.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "scenes/account_form.hpp"
#include "scenes/game_world.hpp"
#include "scenes/panel_style.hpp"
#include "tests/app/picture.hpp"
#include "tests/platform/child_process.hpp"
#include "tests/platform/virtual_display.hpp"
#include "tests/support/paths.hpp"

namespace vantorel::app {
namespace {

using test::count_colour;
using test::load_png;
using test::picture;

// Runs the program for `frames` frames of 0.02 s on the display; its exit status.
int play(const test::virtual_display& display, const test::scratch_dir& dir, const std::string& name, int frames,
         const std::vector<std::string>& extra) {
  std::vector<std::string> args = {"env", "DISPLAY=" + display.name(), "LIBGL_ALWAYS_SOFTWARE=1", "SDL_AUDIODRIVER=dummy",
                                   // Mesa and D-Bus keep a few allocations to the end; they are not ours.
                                   "ASAN_OPTIONS=detect_leaks=0",
                                   std::string(VANTOREL_BINARY_DIR) + "/app/vantorel", "--data-dir",
                                   (dir / "data").string(), "--frames", std::to_string(frames), "--dt", "0.02",
                                   "--screenshot", (dir / (name + ".png")).string(), "--seed", "1"};
  args.insert(args.end(), extra.begin(), extra.end());
  test::child_process program(args, (dir / (name + ".log")).string());
  return program.wait();
}

// A returning player: the save file exists, so the form goes by on its own.
void write_save_file(const test::scratch_dir& dir) {
  std::filesystem::create_directories(dir / "data");
  std::ofstream(dir / "data" / "user_data.json")
      << R"({"user_name":"Ana","empire_name":"Vantoria","capital_name":"Kirchberg","user_level":2,"buildings":0,)"
      << R"("battles":0,"pawns":202,"food":546,"coal":1984,"gears":19,"hacker":false,"last_battle":"20261223",)"
      << R"("building_obj":[],"achievement_obj":[]})";
}

TEST(window_screenshot, a_new_player_sees_the_form_and_a_short_name_brings_the_prompt) {
  test::scratch_dir dir("screenshot");
  const test::virtual_display display(dir);
  // The picture is taken, but a run of ten frames that never reached the game world failed, and says so.
  ASSERT_EQ(play(display, dir, "form", 10, {}), 1) << test::read_text(dir / "form.log");
  EXPECT_NE(test::read_text(dir / "form.log").find("vantorel: the game world never became ready in 10 frames"), std::string::npos);
  const picture form = load_png(dir / "form.png");
  const int total = form.width * form.height;
  // The form's dark panel fills most of the screen; no map is drawn yet (a map shows roads on more
  // than a hundredth of the screen; the edges of the white letters match a few pixels).
  EXPECT_GT(count_colour(form, scenes::panel_style::colours::background), total / 3);
  EXPECT_LT(count_colour(form, scenes::world_colours::road), total / 1000);
  EXPECT_FALSE(std::filesystem::exists(dir / "data" / "user_data.json"));

  // Submitting the empty form shows the prompt above the button and nothing else changes.
  ASSERT_EQ(play(display, dir, "prompt", 10, {"--press", std::string(scenes::account_form_text::submit) + "@5"}), 1);
  const picture prompt = load_png(dir / "prompt.png");
  ASSERT_EQ(prompt.pixels.size(), form.pixels.size());
  int differing = 0, lower_half = 0;
  for (std::size_t i = 0; i < form.pixels.size(); ++i)
    if (form.pixels[i] != prompt.pixels[i]) {
      ++differing;
      lower_half += static_cast<int>(i) / form.width > form.height / 2 ? 1 : 0;
    }
  EXPECT_GT(differing, 300);
  EXPECT_EQ(lower_half, differing);
  EXPECT_FALSE(std::filesystem::exists(dir / "data" / "user_data.json"));
}

TEST(window_screenshot, shows_the_streets_around_the_player_and_the_view_switch_changes_them) {
  test::scratch_dir dir("screenshot");
  const test::virtual_display display(dir);
  write_save_file(dir);
  // The box around the middle of the bundled region has about 1,800 ways, laid one per frame by
  // each builder once the start-up (a second and a half) has fetched it.
  const int frames = 2100;
  ASSERT_EQ(play(display, dir, "low", frames, {}), 0) << test::read_text(dir / "low.log");
  const std::string log = test::read_text(dir / "low.log");
  EXPECT_NE(log.find("Built Buildings."), std::string::npos) << log;
  EXPECT_NE(log.find("Built Roads."), std::string::npos) << log;
  EXPECT_TRUE(std::filesystem::exists(dir / "data" / "key.43.745,,07.425.txt"));

  const picture low = load_png(dir / "low.png");
  EXPECT_EQ(low.width, 450);
  EXPECT_EQ(low.height, 800);
  const int total = low.width * low.height;
  const int roads = count_colour(low, scenes::world_colours::road);
  const int outlines = count_colour(low, scenes::world_colours::outline);
  const int marker = count_colour(low, scenes::world_colours::player);
  EXPECT_GT(roads, total / 100) << "road pixels";
  EXPECT_GT(outlines, total / 100) << "outline pixels";
  EXPECT_GT(marker, 300) << "player marker pixels";
  // The marker stands in the lower middle of the low view.
  int marker_middle = 0;
  for (int y = low.height / 2; y < low.height; ++y)
    for (int x = low.width / 3; x < 2 * low.width / 3; ++x)
      marker_middle += test::shows_colour(low.at(x, y), scenes::world_colours::player) ? 1 : 0;
  EXPECT_GT(marker_middle, marker * 9 / 10);

  ASSERT_EQ(play(display, dir, "high", frames, {"--press", "View@50"}), 0) << test::read_text(dir / "high.log");
  const picture high = load_png(dir / "high.png");
  ASSERT_EQ(high.pixels.size(), low.pixels.size());
  int differing = 0;
  for (std::size_t i = 0; i < low.pixels.size(); ++i) differing += low.pixels[i] != high.pixels[i] ? 1 : 0;
  EXPECT_GT(differing, total / 5);
  EXPECT_GT(count_colour(high, scenes::world_colours::road), total / 100);
  EXPECT_GT(count_colour(high, scenes::world_colours::player), 300);
}

TEST(window_screenshot, what_keeps_the_world_from_starting_is_written_at_the_bottom) {
  test::scratch_dir dir("screenshot");
  write_save_file(dir);
  const test::virtual_display display(dir);
  // The line is amber on a dark band across the bottom of the screen.
  const engine::colour amber{1.0f, 210.0f / 255.0f, 120.0f / 255.0f};
  struct row {
    const char* name;
    const char* location;
    bool line_shown;
  };
  for (const row& r : {row{"nogpsd", "gpsd:127.0.0.1:1", true}, row{"outside", "fixed:0,0", false}}) {
    SCOPED_TRACE(r.name);
    // Neither run reaches the game world in its 30 frames, so each ends with 1 after its picture.
    EXPECT_EQ(play(display, dir, r.name, 30, {"--location", r.location}), 1) << test::read_text(dir / (std::string(r.name) + ".log"));
    const picture p = load_png(dir / (std::string(r.name) + ".png"));
    int bottom = 0, elsewhere = 0;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        const int n = count_colour({1, 1, {p.pixels[static_cast<std::size_t>(y * p.width + x)]}}, amber);
        (y >= p.height - 60 ? bottom : elsewhere) += n;
      }
    if (r.line_shown)
      EXPECT_GT(bottom, 200) << "amber pixels of the line";
    else
      EXPECT_EQ(bottom, 0);
    EXPECT_EQ(elsewhere, 0);
  }
}

TEST(window_screenshot, a_missing_font_is_an_error_not_a_blank_ui) {
  test::scratch_dir dir("screenshot");
  write_save_file(dir);
  const test::virtual_display display(dir);
  EXPECT_EQ(play(display, dir, "nofont", 5, {"--font", (dir / "none.ttf").string()}), 1);
  EXPECT_NE(test::read_text(dir / "nofont.log").find("cannot load the font"), std::string::npos);
}

}  // namespace
}  // namespace vantorel::app
