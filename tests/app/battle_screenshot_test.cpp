// Plays a battle in the real program's window under Xvfb, as a player would: find the red enemy
// banner on the screen, touch it, press "Fight" and a move, read the result and close it. The
// pop-up, the battle screen and the result screen each change the picture where they stand.
#include <gtest/gtest.h>

#include <string>

#include "scenes/combat.hpp"
#include "tests/app/picture.hpp"
#include "tests/app/program_run.hpp"

namespace vantorel::app {
namespace {

// Pixels that differ between two pictures of the same size inside the middle of the screen,
// where the panels stand.
int changed_in_the_middle(const test::picture& a, const test::picture& b) {
  return test::changed_between(a, b, 0.25, 0.75, 1.0 / 3.0, 2.0 / 3.0);
}

TEST(battle_screenshot, the_player_touches_the_banner_fights_and_closes_the_result) {
  test::scratch_dir dir("battle_screenshot");
  const test::virtual_display display(dir);
  test::save_returning_player(dir / "data");

  // First look for the banner.
  std::string log;
  // The start-up hands the fix over after 0.6 s; the game world's loading canvas then fills its bar
  // in 141 frames (7 s of 0.05 s) and fades; the tutorial that opens for a level 1 player is closed first.
  const std::string start = "wait 9\npress \"Got it\"\nwait 0.1\n";
  ASSERT_EQ(test::play_in_window(display, dir, start + "screenshot world.png\n", log), 0) << log;
  const test::picture world = test::load_png(dir / "world.png");
  ASSERT_EQ(world.width, 450);
  long sum_x = 0, sum_y = 0;
  int banner = 0;
  for (int y = 0; y < world.height; ++y)
    for (int x = 0; x < world.width; ++x)
      if (test::shows_colour(world.at(x, y), scenes::combat_values::enemy_colour)) {
        sum_x += x;
        sum_y += y;
        ++banner;
      }
  ASSERT_GT(banner, 100) << "banner pixels";

  // Then the same start again, touching the middle of the banner (the script counts from the bottom).
  const long touch_x = sum_x / banner, touch_y = world.height - 1 - sum_y / banner;
  const std::string script = start +
                             "touch " + std::to_string(touch_x) + " " + std::to_string(touch_y) + "\n"
                             "wait text \"Enemy sighted\" within 2\n"
                             "screenshot popup.png\n"
                             "press \"Fight\"\n"
                             "wait text \"Bombard\" within 2\n"
                             "screenshot battle.png\n"
                             "press \"Bombard\"\n"
                             "wait text \"Your stock now\" within 2\n"
                             "screenshot result.png\n"
                             "press \"Close\"\n"
                             "wait 0.2\n"
                             "screenshot closed.png\n";
  ASSERT_EQ(test::play_in_window(display, dir, script, log), 0) << log;
  EXPECT_NE(log.find("Today, "), std::string::npos) << log;
  EXPECT_NE(log.find("The player picked: 5"), std::string::npos) << log;

  const test::picture popup = test::load_png(dir / "popup.png");
  const test::picture battle = test::load_png(dir / "battle.png");
  const test::picture result = test::load_png(dir / "result.png");
  const test::picture closed = test::load_png(dir / "closed.png");
  const int middle = world.width / 2 * world.height / 3;
  struct row {
    const char* name;
    const test::picture& before;
    const test::picture& after;
  };
  for (const row& r : {row{"the pop-up opens", world, popup}, row{"the battle screen", popup, battle},
                       row{"the result screen", battle, result}, row{"the result closed", result, closed}}) {
    SCOPED_TRACE(r.name);
    EXPECT_GT(changed_in_the_middle(r.before, r.after), middle / 20);
  }
  // Once touched, the day's banner is gone from the map.
  EXPECT_LT(test::count_colour(closed, scenes::combat_values::enemy_colour), banner / 10);
}

}  // namespace
}  // namespace vantorel::app
