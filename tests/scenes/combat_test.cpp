// The game world's battle played as a player does: touch the enemy marker on the screen, press
// "Fight", pick a move, read the result screen and close it.
#include "scenes/combat.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/camera.hpp"
#include "engine/line_renderer.hpp"
#include "engine/scene.hpp"
#include "engine/scene_object.hpp"
#include "engine/simulated_location.hpp"
#include "engine/ui.hpp"
#include "game/economy/collect_resources.hpp"
#include "game/geometry/building_maker.hpp"
#include "game/geometry/camera_movement.hpp"
#include "game/geometry/road_maker.hpp"
#include "game/map/map_reader.hpp"
#include "game/save/account.hpp"
#include "game/save/save_file.hpp"
#include "game/save/save_members.hpp"
#include "scenes/game_world.hpp"
#include "scenes/tutorial.hpp"
#include "tests/support/paths.hpp"

namespace vantorel::scenes {
namespace {

using namespace std::chrono_literals;

// One road in a box of 0.01 degrees around 52.52 N 13.405 E.
const char* small_map = R"(<?xml version="1.0" encoding="UTF-8"?>
<osm version="0.6" generator="test">
 <bounds minlat="52.5150000" minlon="13.4000000" maxlat="52.5250000" maxlon="13.4100000"/>
 <node id="5" visible="true" lat="52.5190" lon="13.4030"/>
 <node id="6" visible="true" lat="52.5210" lon="13.4070"/>
 <way id="11" visible="true"><nd ref="5"/><nd ref="6"/><tag k="highway" v="residential"/></way>
</osm>
)";

// A player with a save file, in the game world on 3 March 2024.
class world {
public:
  explicit world(int level, const std::string& last_battle = "", engine::screen_size screen = {450, 800}) {
    game::map_reader::centre = {};
    game::building_maker::buildings_built = false;
    game::road_maker::roads_built = false;
    game::camera_movement::camera_state = "low";
    // The counters are not what the result screen reads: the file is.
    game::collect_resources::pawns_stored = 0;
    game::collect_resources::food_stored = 0;
    game::collect_resources::coal_stored = 0;
    game::collect_resources::gears_stored = 0;
    rt.set_data_dir(dir.path() / "data");
    rt.set_screen(screen);
    rt.clock().set_local(2024, 3, 3, 14, 5, 0.0, 60min);
    rt.location_as<engine::simulated_location>().set_position(52.52f, 13.405f);

    game::account a;
    a.user_name = "ana";
    a.empire_name = "Northmark";
    a.capital_name = "Keep";
    a.user_level = level;
    a.pawns = 202;
    a.food = 546;
    a.coal = 1984;
    a.gears = 19;
    a.last_battle = last_battle;
    std::filesystem::create_directories(dir.path() / "data");
    game::create_save_file(game::save_file_path(rt), a);

    // The map of the box around the player is stored already.
    std::ofstream(dir.path() / "data" / "key.52.525,,13.410.txt") << small_map;
    register_game_world(rt);
    rt.load_scene_now(game_world_index);
  }

  // Steps into the game world until the loading canvas has faded, and closes the tutorial that
  // opens for a new player, as the player would.
  void enter() {
    for (int i = 0; i < 20 && rt.current().name() != "game_world"; ++i) rt.step(0.02f);
    ASSERT_EQ(rt.current().name(), "game_world");
    rt.run_frames(200, 0.05f);
    if (shows(tutorial_text::close)) {
      ASSERT_TRUE(press(tutorial_text::close));
    }
  }

  engine::scene_object& enemy() {
    for (const auto& o : rt.current().objects())
      if (o->name() == "enemy") return *o;
    throw std::runtime_error("no enemy marker");
  }
  // Where the middle of the marker's banner is on the screen.
  engine::vector2 enemy_on_screen() {
    const engine::vector3 at = rt.current().main_camera()->world_to_screen_point(
        enemy().position() + combat_values::enemy_touch_centre);
    return {at.x, at.y};
  }

  // A finger for one frame, then lifted in the next.
  void touch(engine::vector2 at, engine::touch_phase phase = engine::touch_phase::began) {
    rt.input().set_touches({{0, phase, at, {}}});
    rt.step(0.02f);
    rt.input().set_touches({{0, engine::touch_phase::ended, at, {}}});
    rt.step(0.02f);
  }
  // Touches the middle of the shown button of that label; false when none is shown or the touch
  // lands on something else drawn over it.
  bool press(const std::string& label) {
    for (engine::button* b : rt.current().find_components<engine::button>())
      if (b->label == label) {
        const engine::vector2 screen{static_cast<float>(rt.screen().width), static_cast<float>(rt.screen().height)};
        const engine::vector2 middle{b->rect.anchor.x * screen.x + b->rect.offset.x,
                                     b->rect.anchor.y * screen.y + b->rect.offset.y};
        const bool pressed = engine::touch_ui(rt.current(), screen, middle) == b;
        rt.step(0.02f);
        return pressed;
      }
    return false;
  }
  // Whether a shown label or button reads exactly this.
  bool shows(const std::string& text) {
    for (engine::text_label* l : rt.current().find_components<engine::text_label>())
      if (l->text == text) return true;
    for (engine::button* b : rt.current().find_components<engine::button>())
      if (b->label == text) return true;
    return false;
  }
  bool shows_text_starting(const std::string& start) {
    for (engine::text_label* l : rt.current().find_components<engine::text_label>())
      if (l->text.rfind(start, 0) == 0) return true;
    return false;
  }
  // The shown buttons of the battle and the view switch; the other panels' buttons (menus,
  // tutorial, level) are theirs to test.
  std::vector<std::string> shown_buttons() {
    static const std::vector<std::string> ours = {"View", "Fight", "Let it go", "Assault", "Hold", "Flank",
                                                  "Gas",  "Airstrike", "Bombard", "Retreat", "Close"};
    std::vector<std::string> labels;
    for (engine::button* b : rt.current().find_components<engine::button>())
      if (std::find(ours.begin(), ours.end(), b->label) != ours.end()) labels.push_back(b->label);
    return labels;
  }
  game::save_document save() { return game::load_save_file(rt); }

  test::scratch_dir dir{"combat"};
  engine::runtime rt;
};

const std::vector<std::string> world_buttons = {"View"};
const std::vector<std::string> popup_buttons = {"View", "Fight", "Let it go"};
const std::vector<std::string> battle_buttons = {"View",      "Assault", "Hold",    "Flank",
                                                 "Gas",       "Airstrike", "Bombard", "Retreat"};
const std::vector<std::string> result_buttons = {"View", "Close"};

TEST(combat_scene, a_new_player_touches_the_marker_fights_reads_the_result_and_closes_it) {
  // The enemy: Prepared & Strategic; its third draw picks the move.
  struct row {
    const char* move;
    float r3;
    const char* result;
    std::array<int, 4> stock;  // pawns, food, coal, gears after the battle
    engine::screen_size screen;
  };
  const row rows[] = {
      {"Bombard", 0.5f, "Perfect Victory", {322, 606, 2584, 25}, {450, 800}},     // against bombing
      {"Assault", 0.1f, "Stalemate", {202, 546, 1984, 19}, {1280, 800}},          // against assault
      {"Flank", 0.5f, "Humiliating Defeat", {162, 526, 1784, 17}, {450, 800}},    // against bombing
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.move);
    world w(1, "", r.screen);
    w.enter();
    EXPECT_EQ(w.shown_buttons(), world_buttons);
    EXPECT_FALSE(w.shows("Enemy sighted"));

    // The marker is in sight from the start, to the right of the player and above it.
    const engine::vector2 seen = w.enemy_on_screen();
    EXPECT_GT(seen.x, static_cast<float>(r.screen.width) / 2.0f);
    EXPECT_LT(seen.x, static_cast<float>(r.screen.width));
    EXPECT_GT(seen.y, 200.0f);
    EXPECT_LT(seen.y, 800.0f);
    w.touch(seen);
    EXPECT_TRUE(w.shows("Enemy sighted"));
    EXPECT_EQ(w.shown_buttons(), popup_buttons);
    EXPECT_FALSE(w.enemy().active_self());
    EXPECT_EQ(game::read_string(w.save(), "last_battle"), "20240303");

    ASSERT_TRUE(w.press("Fight"));
    EXPECT_TRUE(w.shows("Battle"));
    EXPECT_EQ(w.shown_buttons(), battle_buttons);

    w.rt.random().queue_values({0.5f, 0.1f, r.r3});
    ASSERT_TRUE(w.press(r.move));
    EXPECT_EQ(w.shown_buttons(), result_buttons);
    EXPECT_TRUE(w.shows(r.result));
    EXPECT_TRUE(w.shows_text_starting("Today, 03/03/2024, at 14:05, Northmark"));
    EXPECT_TRUE(w.shows("Your stock now"));
    EXPECT_TRUE(w.shows(": " + std::to_string(r.stock[0])));
    EXPECT_TRUE(w.shows(": " + std::to_string(r.stock[1])));
    EXPECT_TRUE(w.shows(": " + std::to_string(r.stock[2])));
    EXPECT_TRUE(w.shows(": " + std::to_string(r.stock[3])));
    const game::save_document after = w.save();
    EXPECT_EQ(game::read_int(after, "pawns"), r.stock[0]);
    EXPECT_EQ(game::read_int(after, "gears"), r.stock[3]);
    EXPECT_EQ(game::read_int(after, "battles"), 1);

    ASSERT_TRUE(w.press("Close"));
    EXPECT_EQ(w.shown_buttons(), world_buttons);
    EXPECT_FALSE(w.shows(r.result));
    EXPECT_FALSE(w.enemy().active_self());
  }
}

TEST(combat_scene, the_pop_up_and_the_battle_screen_close_without_a_battle) {
  struct row {
    std::vector<const char*> presses;
  };
  for (const row& r : {row{{"Let it go"}}, row{{"Fight", "Retreat"}}}) {
    SCOPED_TRACE(r.presses.back());
    world w(1);
    w.enter();
    w.touch(w.enemy_on_screen());
    for (const char* label : r.presses) ASSERT_TRUE(w.press(label));
    EXPECT_EQ(w.shown_buttons(), world_buttons);
    EXPECT_EQ(game::read_int(w.save(), "battles"), 0);
    // The day's enemy is gone until the world is made again.
    EXPECT_FALSE(w.enemy().active_self());
    EXPECT_EQ(game::read_string(w.save(), "last_battle"), "20240303");
  }
}

TEST(combat_scene, only_a_touch_that_begins_on_the_marker_opens_the_pop_up) {
  struct row {
    const char* name;
    engine::vector2 shift;
    engine::touch_phase phase;
    bool opens;
  };
  const row rows[] = {
      {"on the banner", {0.0f, 0.0f}, engine::touch_phase::began, true},
      {"a finger moving over it", {0.0f, 0.0f}, engine::touch_phase::moved, false},
      {"a finger resting on it", {0.0f, 0.0f}, engine::touch_phase::stationary, false},
      {"beside it", {-120.0f, 0.0f}, engine::touch_phase::began, false},
      {"below it", {0.0f, -150.0f}, engine::touch_phase::began, false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    world w(1);
    w.enter();
    const engine::vector2 at = w.enemy_on_screen();
    w.touch({at.x + r.shift.x, at.y + r.shift.y}, r.phase);
    EXPECT_EQ(w.shows("Enemy sighted"), r.opens);
    EXPECT_EQ(w.enemy().active_self(), !r.opens);
    EXPECT_EQ(game::read_string(w.save(), "last_battle"), r.opens ? "20240303" : "");
  }
}

TEST(combat_scene, the_marker_stands_in_sight_or_where_the_day_draws_it_with_its_ring_round_it) {
  struct row {
    const char* name;
    int level;
    const char* last_battle;
    engine::vector3 expected;
  };
  const row rows[] = {
      {"a new player", 1, "", combat_values::enemy_position},
      {"level 5, no battle yet today", 5, "20240302", {-100.0f, 0.3f, 99.0f}},
      {"level 5, a battle today", 5, "20240303", combat_values::enemy_position},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    world w(r.level, r.last_battle);
    w.rt.random().queue_values({0.2f});
    w.rt.random().queue_ints({-100, 99});
    w.enter();
    const engine::vector3 at = w.enemy().position();
    EXPECT_EQ(at, r.expected);
    // The grey ring lies round the marker's foot, 0.3 above the ground.
    const auto* ring = w.enemy().get_component<engine::line_renderer>();
    ASSERT_NE(ring, nullptr);
    ASSERT_EQ(ring->position_count(), 129);
    EXPECT_NEAR(ring->positions[0].x, at.x + combat_values::enemy_ring_radius, 1e-3f);
    EXPECT_NEAR(ring->positions[0].z, at.z, 1e-3f);
    EXPECT_NEAR(ring->positions[64].x, at.x - combat_values::enemy_ring_radius, 1e-3f);
    EXPECT_FLOAT_EQ(ring->positions[0].y, 0.3f);
  }
}

}  // namespace
}  // namespace vantorel::scenes
