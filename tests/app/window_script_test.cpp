// Plays a script in a real window under Xvfb: it founds an empire on the form, its screenshots are
// written at the frames it asks for, show the walk between them, and the run ends with the script.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/app/program_run.hpp"
#include "tests/platform/virtual_display.hpp"
#include "tests/support/paths.hpp"

namespace vantorel::app {
namespace {

std::vector<unsigned char> pixels_of(const std::filesystem::path& file, int& width, int& height) {
  int channels = 0;
  unsigned char* data = stbi_load(file.c_str(), &width, &height, &channels, 3);
  if (data == nullptr) return {};
  std::vector<unsigned char> pixels(data, data + static_cast<std::size_t>(width) * height * 3);
  stbi_image_free(data);
  return pixels;
}

TEST(window_script, takes_the_screenshots_it_asks_for_and_ends_with_the_script) {
  test::scratch_dir dir("window_script");
  const test::virtual_display display(dir);
  // A new player, whose data directory does not exist yet: the script founds the empire first,
  // and closes the tutorial that opens for a new player.
  // Screenshot paths are the script's own: relative ones land in the working directory.
  std::string log;
  const int status = test::play_in_window(display, dir,
                                          "type user_name Ana\n"
                                          "type empire_name Vantoria\n"
                                          "type capital_name Kirchberg\n"
                                          "press \"Found my empire\"\n"
                                          "wait log \"Built Roads.\" within 120\n"
                                          "press \"Got it\"\n"
                                          "screenshot before.png\n"
                                          "walk 25 0\n"
                                          "wait 0.5\n"
                                          "screenshot after.png\n",
                                          log);
  ASSERT_EQ(status, 0) << log;
  // The game rewrites the file as it plays, indented, so only the name is looked for.
  EXPECT_NE(test::read_text(dir / "data" / "user_data.json").find("\"Vantoria\""), std::string::npos);

  int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
  const auto before = pixels_of(dir / "before.png", w1, h1);
  const auto after = pixels_of(dir / "after.png", w2, h2);
  ASSERT_FALSE(before.empty()) << log;
  ASSERT_FALSE(after.empty()) << log;
  EXPECT_EQ(w1, 450);
  EXPECT_EQ(h1, 800);
  EXPECT_EQ(w2, 450);
  EXPECT_EQ(h2, 800);
  // 25 m east moves the streets under the player across the picture.
  std::size_t changed = 0;
  for (std::size_t i = 0; i < before.size() && i < after.size(); i += 3)
    changed += (before[i] != after[i] || before[i + 1] != after[i + 1] || before[i + 2] != after[i + 2]) ? 1 : 0;
  EXPECT_GT(changed, before.size() / 3 / 20) << "pixels that differ after the walk";
}

}  // namespace
}  // namespace vantorel::app
