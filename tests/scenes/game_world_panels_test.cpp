// The game world's own panels as a player meets them, touched on the screen: the loading canvas that covers the world and
// fades, the tutorial that opens by itself for a new player and pages through eight pages, the
// level button with the text of the player's level.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/scene.hpp"
#include "engine/scene_object.hpp"
#include "engine/simulated_location.hpp"
#include "engine/ui.hpp"
#include "game/geometry/building_maker.hpp"
#include "game/geometry/camera_movement.hpp"
#include "game/geometry/road_maker.hpp"
#include "game/map/map_reader.hpp"
#include "game/save/save_file.hpp"
#include "game/ui/cycle_buildings_tutorial.hpp"
#include "game/ui/open_menu.hpp"
#include "scenes/game_world.hpp"
#include "scenes/level_texts.hpp"
#include "scenes/tutorial.hpp"
#include "tests/support/on_screen.hpp"
#include "tests/support/paths.hpp"

namespace vantorel::scenes {
namespace {

const engine::vector2 phone{450.0f, 800.0f};

// The game world of a player at `level`, on a map of one road, loaded straight away.
struct world {
  test::scratch_dir dir{"panels"};
  engine::runtime rt;

  explicit world(int level) {
    game::map_reader::centre = {};
    game::building_maker::buildings_built = false;
    game::road_maker::roads_built = false;
    game::camera_movement::camera_state = "low";
    game::open_menu::tutorial_achievement = false;
    game::cycle_buildings_tutorial::current_canvas_num = 0;
    rt.set_data_dir(dir.path());
    rt.set_screen({450, 800});
    rt.location_as<engine::simulated_location>().set_position(52.52f, 13.405f);
    std::ofstream(dir / "key.52.525,,13.410.txt")
        << R"(<osm><bounds minlat="52.515" minlon="13.400" maxlat="52.525" maxlon="13.410"/>)"
        << R"(<node id="5" lat="52.5190" lon="13.4030"/><node id="6" lat="52.5210" lon="13.4070"/>)"
        << R"(<way id="11"><nd ref="5"/><nd ref="6"/><tag k="highway" v="residential"/></way></osm>)";
    std::ofstream(game::save_file_path(rt))
        << R"({"user_name":"Ana","empire_name":"Vantoria","capital_name":"Kirchberg","user_level":)" << level
        << R"(,"buildings":0,"battles":0,"pawns":202,"food":546,"coal":1984,"gears":19,"hacker":false,)"
        << R"("last_battle":"20261223","building_obj":[],"achievement_obj":[]})";
    register_game_world(rt);
    rt.load_scene_now(game_world_index);
    rt.step(0.02f);
  }
  ~world() {
    game::open_menu::tutorial_achievement = false;
    game::cycle_buildings_tutorial::current_canvas_num = 0;
    game::camera_movement::camera_state = "low";
  }
  bool shown(const char* name) const { return rt.find_object(name) != nullptr; }
  // A finger on the centre of the shown button labelled `label`, lifted in the next frame; whether
  // the button was on top there, so that the touch was its.
  bool touch(const std::string& label) {
    for (engine::button* b : rt.current().find_components<engine::button>())
      if (b->label == label) {
        const engine::vector2 at = engine::screen_box_of(*b, phone).centre();
        const bool on_top = engine::ui_element_at(rt.current(), phone, at) == b;
        rt.input().set_touches({{0, engine::touch_phase::began, at, {}}});
        rt.step(0.02f);
        rt.input().set_touches({{0, engine::touch_phase::ended, at, {}}});
        rt.step(0.02f);
        return on_top;
      }
    ADD_FAILURE() << "no button " << label << " is shown";
    return false;
  }
  // The number of the one tutorial page shown, 0 when none or more than one is.
  int tutorial_page() const {
    int page = 0;
    for (int i = 1; i <= 8; ++i)
      if (shown(("tutorial_page_" + std::to_string(i)).c_str())) page = page == 0 ? i : -1;
    return page < 0 ? 0 : page;
  }
  void wait_for_the_loading_canvas() {
    for (int i = 0; i < 400 && shown("loading_canvas"); ++i) rt.step(1.0f / 60.0f);
    ASSERT_FALSE(shown("loading_canvas"));
  }
};

TEST(game_world_panels, the_loading_canvas_covers_the_world_until_the_bar_is_full_and_faded) {
  world w(2);
  ASSERT_TRUE(w.shown("loading_canvas"));
  // Under the canvas the help button takes no touch.
  EXPECT_FALSE(w.touch(tutorial_text::help));
  EXPECT_FALSE(w.shown("tutorial"));
  w.wait_for_the_loading_canvas();
  EXPECT_TRUE(w.touch(tutorial_text::help));
  EXPECT_TRUE(w.shown("tutorial"));
}

TEST(game_world_panels, a_new_player_finds_the_tutorial_open_and_pages_through_all_eight_pages) {
  world w(1);
  w.wait_for_the_loading_canvas();
  ASSERT_TRUE(w.shown("tutorial"));
  EXPECT_EQ(w.tutorial_page(), 1);
  EXPECT_FALSE(game::open_menu::tutorial_achievement);

  struct step {
    const char* press;
    int page;
  };
  const step steps[] = {{tutorial_text::previous, 1}, {tutorial_text::next, 2}, {tutorial_text::next, 3},
                        {tutorial_text::next, 4},     {tutorial_text::next, 5}, {tutorial_text::next, 6},
                        {tutorial_text::next, 7},     {tutorial_text::next, 8}, {tutorial_text::next, 8},
                        {tutorial_text::previous, 7}};
  for (const step& s : steps) {
    ASSERT_TRUE(w.touch(s.press)) << s.press;
    EXPECT_EQ(w.tutorial_page(), s.page) << s.press;
  }

  ASSERT_TRUE(w.touch(tutorial_text::close));
  EXPECT_FALSE(w.shown("tutorial"));
  // Opened again by the player, it earns the badge and shows the page it was left at.
  ASSERT_TRUE(w.touch(tutorial_text::help));
  EXPECT_TRUE(w.shown("tutorial"));
  EXPECT_EQ(w.tutorial_page(), 7);
  EXPECT_TRUE(game::open_menu::tutorial_achievement);
}

TEST(game_world_panels, a_returning_player_finds_the_tutorial_closed) {
  world w(2);
  w.wait_for_the_loading_canvas();
  EXPECT_FALSE(w.shown("tutorial"));
}

TEST(game_world_panels, the_level_button_shows_the_goal_of_the_players_level_with_the_empire_name) {
  for (int level : {1, 5, 10}) {
    SCOPED_TRACE(level);
    world w(level);
    w.wait_for_the_loading_canvas();
    if (w.shown("tutorial")) {
      ASSERT_TRUE(w.touch(tutorial_text::close));
    }
    // Level 10 earns the Emperor badge at once, and its pop-up lies over the box.
    while (w.shown("Emperor_earned")) ASSERT_TRUE(w.touch("OK"));
    const std::string box = "level_text_" + std::to_string(level);
    ASSERT_TRUE(w.touch(level_text::button));
    ASSERT_TRUE(w.shown(box.c_str()));
    const auto* goal = w.rt.find_object(box + "_goal")->get_component<engine::text_label>();
    EXPECT_EQ(goal->text, level_text::goals[static_cast<std::size_t>(level - 1)]);
    EXPECT_EQ(w.rt.find_object(box + "_title")->get_component<engine::text_label>()->text,
              "Level " + std::to_string(level));
    // The level button hides it again; its own close button does too, and the next press of the
    // level button opens it at once.
    ASSERT_TRUE(w.touch(level_text::button));
    EXPECT_FALSE(w.shown(box.c_str()));
    ASSERT_TRUE(w.touch(level_text::button));
    ASSERT_TRUE(w.touch("Close"));
    EXPECT_FALSE(w.shown(box.c_str()));
    ASSERT_TRUE(w.touch(level_text::button));
    EXPECT_TRUE(w.shown(box.c_str()));
  }
}

TEST(game_world_panels, every_screen_element_fits_a_narrow_phone_and_a_wide_window) {
  world w(1);
  w.wait_for_the_loading_canvas();
  for (const engine::vector2 screen : {phone, engine::vector2{1280.0f, 800.0f}})
    for (engine::ui_element* e : w.rt.current().find_components<engine::ui_element>()) {
      const auto* label = dynamic_cast<const engine::text_label*>(e);
      // The loading canvas is larger than any screen on purpose; the stock panel waits beyond the
      // right edge until it is slid in.
      const engine::scene_object* top = &e->owner();
      while (top->parent() != nullptr) top = top->parent();
      if ((label != nullptr && label->in_world) || top->name() == "loading_canvas" || top->name() == "resource_panel")
        continue;
      SCOPED_TRACE(e->owner().name());
      test::expect_on_screen(*e, screen);
      if (const auto* b = dynamic_cast<const engine::button*>(e)) {
        EXPECT_GE(b->rect.size.y, 48.0f);
      }
    }
}

}  // namespace
}  // namespace vantorel::scenes
