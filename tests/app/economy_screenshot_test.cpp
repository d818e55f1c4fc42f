// Builds a city in the real program's window under Xvfb, as a player would: open the building
// menu, build here, close the pop-ups, step back to look at it, slide the stock panel in. Each step
// changes the picture where its panel stands, and the city stands in its own colour with its ring.
#include <gtest/gtest.h>

#include <string>

#include "engine/colour.hpp"
#include "scenes/economy_balance.hpp"
#include "tests/app/picture.hpp"
#include "tests/app/program_run.hpp"

namespace vantorel::app {
namespace {

TEST(economy_screenshot, the_player_builds_a_city_looks_at_it_and_slides_the_stock_in) {
  test::scratch_dir dir("economy_screenshot");
  const test::virtual_display display(dir);
  test::save_returning_player(dir / "data");

  std::string log;
  const std::string script =
      "wait 8\npress \"Got it\"\nwait 0.1\n"
      "screenshot world.png\n"
      "press \"Build\"\n"
      "wait text \"Build here\" within 2\n"
      "screenshot menu.png\n"
      "press \"Build here\"\n"
      "wait text \"Level up!\" within 2\n"
      "press \"OK\"\n"
      "wait 0.2\n"
      "press \"OK\"\n"
      "wait 0.2\n"
      "press \"Close\"\n"
      "walk 0 -40\n"
      "wait 2\n"
      "screenshot city.png\n"
      "press \"Stock\"\n"
      "wait 0.5\n"
      "screenshot stock.png\n";
  ASSERT_EQ(test::play_in_window(display, dir, script, log), 0) << log;
  EXPECT_NE(test::read_text(dir / "data" / "user_data.json").find("\"city\""), std::string::npos);

  const test::picture world = test::load_png(dir / "world.png");
  const test::picture menu = test::load_png(dir / "menu.png");
  const test::picture city = test::load_png(dir / "city.png");
  const test::picture stock = test::load_png(dir / "stock.png");
  ASSERT_EQ(world.width, 450);
  const int area = world.width * world.height;
  // The menu's page covers the lower middle of the screen.
  EXPECT_GT(test::changed_between(world, menu, 0.1, 0.9, 0.35, 0.8), area / 10);
  // The city stands in its colour, which the map had nowhere before.
  const engine::colour city_colour = scenes::balance::buildings[0].look;
  EXPECT_LT(test::count_colour(world, city_colour), 20);
  EXPECT_GT(test::count_colour(city, city_colour), 200);
  // The stock panel slides in at the right.
  EXPECT_GT(test::changed_between(city, stock, 0.5, 1.0, 0.3, 0.7), area / 40);
}

}  // namespace
}  // namespace vantorel::app
