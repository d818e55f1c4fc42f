/*
 * Exercises a script that may move an enemy marker when the world starts and that opens the combat
 * popup when the player touches the marker. Each case writes a save file, sets the clock, queues
 * random numbers if the move matters, loads the scene and runs one frame before checking a
 * position or sending a touch. The results are read from the marker, the popup and the last_battle
 * member of the save file. Loading builds new scene objects, so the fixture's two object pointers
 * are replaced on each load.
 */
#include "game/combat/start_combat.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "engine/camera.hpp"
#include "engine/physics.hpp"
#include "engine/runtime.hpp"
#include "game/save/save_document.hpp"
#include "game/save/save_file.hpp"
#include "game/save/save_members.hpp"
#include "tests/support/paths.hpp"

namespace vantorel::game {
namespace {

using namespace std::chrono_literals;

// A camera 50 m up looking straight down on the enemy marker, which the scene puts at (7, 0.3, 7)
// under the screen's centre; optionally a building between them.
class enemy_marker : public ::testing::Test {
protected:
  void SetUp() override {
    rt.set_data_dir(dir.path());
    // The builder captures the fixture and runs again at each load, so with_building and the save
    // file must be set before the load.
    rt.register_scene("game_world", 2, [this](engine::scene& s, engine::runtime&) { build(s); });
  }

  // Passing nullopt leaves last_battle out of the file, while an empty string stores the member
  // with no date in it; the placement rows cover both.
  void write_save(int level, std::optional<std::string> last_battle) {
    save_document d = save_document::object();
    d["user_name"] = "ada";
    d["empire_name"] = "Northmark";
    d["user_level"] = level;
    d["battles"] = 0;
    if (last_battle) d["last_battle"] = *last_battle;
    store_save_file(rt, d);
  }

  void load_world(bool building = false) {
    with_building = building;
    rt.load_scene_now("game_world");
  }

  void build(engine::scene& s) {
    auto& eye = s.create_object("main_camera");
    eye.add_component<engine::camera>().main = true;
    eye.set_position({7.0f, 50.0f, 7.0f});
    eye.set_euler_angles({90.0f, 0.0f, 0.0f});
    if (with_building) {
      auto& building = s.create_object("city");
      // The box is 2 m high around y = 10, so it fills 9 to 11 m, squarely on the line from the
      // camera at 50 m down to the marker at 0.3 m.
      building.set_position({7.0f, 10.0f, 7.0f});
      building.add_component<engine::box_collider>().size = {6.0f, 2.0f, 6.0f};
    }
    popup = &s.create_object("combat_popup");
    // The popup starts inactive so that finding it active later proves the touch opened it.
    popup->set_active(false);
    marker = &s.create_object("enemy");
    marker->set_position({7.0f, 0.3f, 7.0f});
    marker->add_component<engine::sphere_collider>().radius = 2.0f;
    auto& script = marker->add_component<start_combat>();
    script.enemy = marker;
    script.combat_popup = popup;
  }

  // Sets one touch and runs a single frame, since the script can only see the touch while a frame
  // runs. The default point is the screen's centre, directly above the unmoved marker.
  void touch(engine::touch_phase phase, engine::vector2 where = {360.0f, 640.0f}) {
    rt.input().set_touches({engine::touch{0, phase, where, {}}});
    rt.step(0.02f);
  }

  std::string last_battle() { return read_string(load_save_file(rt), "last_battle"); }

  // Declared before the runtime, so it is destroyed after it and the data directory outlives the
  // runtime that uses it.
  test::scratch_dir dir{"combat"};
  engine::runtime rt;
  engine::scene_object* popup = nullptr;
  engine::scene_object* marker = nullptr;
  bool with_building = false;
};

TEST_F(enemy_marker, is_placed_only_above_level_four_with_chance_and_a_new_day) {
  struct row {
    const char* what;
    int level;
    float r;
    std::optional<std::string> last;
    bool moves;
  };
  const row rows[] = {
      {"level 4", 4, 0.1f, "20240302", false},
      {"level 5", 5, 0.1f, "20240302", true},
      {"r just below", 5, 0.66f, "20240302", true},
      {"0.67f lies above 0.67", 5, 0.67f, "20240302", false},
      {"battle today", 5, 0.1f, "20240303", false},
      {"empty date", 5, 0.1f, "", true},
      {"no date", 10, 0.1f, std::nullopt, true},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    write_save(r.level, r.last);
    // One minute before midnight is still 3 March, so a last battle of 20240302 counts as an
    // earlier day and 20240303 as today.
    rt.clock().set_local(2024, 3, 3, 23, 59, 0.0, 60min);
    // Whatever the outcome, exactly one value and two integers are drawn.
    rt.random().queue_values({r.r, 0.25f});
    rt.random().queue_ints({-100, 99, 42});
    load_world();
    rt.step(0.02f);
    // A move takes the queued integers in order, x = -100 and then z = 99, and keeps the height of
    // 0.3; otherwise the marker stays where the scene put it.
    const engine::vector3 expected = r.moves ? engine::vector3{-100.0f, 0.3f, 99.0f} : engine::vector3{7.0f, 0.3f, 7.0f};
    EXPECT_TRUE(marker->position().exactly(expected)) << marker->position().x << " " << marker->position().z;
    // These second and third queue entries are still waiting only if the script drew one value and
    // two integers, even in the rows where the marker stays.
    EXPECT_EQ(rt.random().value(), 0.25f);
    EXPECT_EQ(rt.random().range(-100, 100), 42);
  }
}

TEST_F(enemy_marker, its_place_is_drawn_from_minus_100_to_99) {
  struct row {
    const char* what;
    int x;
    int z;
    bool moves;
  };
  // Only the first row lies wholly inside the range. The others step one past an end on one axis,
  // and the marker must not turn up at such a point.
  const row rows[] = {{"both ends", -100, 99, true}, {"x at 100", 100, 0, false}, {"z at 100", 0, 100, false},
                      {"x at -101", -101, 0, false}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    write_save(5, "20240302");
    rt.clock().set_local(2024, 3, 3, 8, 0, 0.0, 60min);
    rt.random().queue_values({0.1f});
    rt.random().queue_ints({r.x, r.z});
    load_world();
    rt.step(0.02f);
    EXPECT_EQ(marker->position().exactly({static_cast<float>(r.x), 0.3f, static_cast<float>(r.z)}), r.moves);
  }
}

TEST_F(enemy_marker, a_touch_on_it_records_the_day_and_opens_the_popup) {
  // Level 1 is too low for the marker to be moved, so it is sure to be under the touch.
  write_save(1, "20240302");
  rt.clock().set_local(2024, 3, 3, 8, 0, 0.0, 60min);
  load_world();
  rt.step(0.02f);
  touch(engine::touch_phase::began);
  EXPECT_TRUE(popup->active_self());
  EXPECT_FALSE(marker->active_self());
  EXPECT_EQ(last_battle(), "20240303");
}

TEST_F(enemy_marker, opens_only_on_the_first_frame_of_the_first_touch_that_hits_it) {
  struct row {
    const char* what;
    std::vector<engine::touch> touches;
  };
  const engine::vector2 centre{360.0f, 640.0f};
  // Each row breaks one condition: the phase is not began, the touch that hits is second in the
  // list, or the first touch misses. The date must then stay at 20240302.
  const row rows[] = {
      {"moved", {{0, engine::touch_phase::moved, centre, {}}}},
      {"stationary", {{0, engine::touch_phase::stationary, centre, {}}}},
      {"ended", {{0, engine::touch_phase::ended, centre, {}}}},
      {"cancelled", {{0, engine::touch_phase::cancelled, centre, {}}}},
      {"second finger", {{0, engine::touch_phase::stationary, {10.0f, 10.0f}, {}},
                         {1, engine::touch_phase::began, centre, {}}}},
      {"beside it", {{0, engine::touch_phase::began, {10.0f, 10.0f}, {}}}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    write_save(1, "20240302");
    rt.clock().set_local(2024, 3, 3, 8, 0, 0.0, 60min);
    load_world();
    rt.step(0.02f);
    rt.input().set_touches(r.touches);
    rt.step(0.02f);
    EXPECT_FALSE(popup->active_self());
    EXPECT_TRUE(marker->active_self());
    EXPECT_EQ(last_battle(), "20240302");
  }
}

TEST_F(enemy_marker, a_building_in_front_blocks_the_touch) {
  write_save(1, "20240302");
  rt.clock().set_local(2024, 3, 3, 8, 0, 0.0, 60min);
  load_world(true);
  rt.step(0.02f);
  touch(engine::touch_phase::began);
  EXPECT_FALSE(popup->active_self());
  EXPECT_TRUE(marker->active_self());
  EXPECT_EQ(last_battle(), "20240302");
}

TEST_F(enemy_marker, comes_back_the_next_day_not_the_same_day) {
  write_save(6, "20240302");
  rt.clock().set_local(2024, 3, 3, 8, 0, 0.0, 60min);
  load_world();
  rt.step(0.02f);
  touch(engine::touch_phase::began);
  // Stops here if the first battle was not recorded, because both rows below depend on that stored
  // date.
  ASSERT_EQ(last_battle(), "20240303");

  struct row {
    const char* what;
    int hour;
    unsigned day;
    bool moves;
  };
  // The second row is only half an hour into 4 March, so it is the change of calendar day that
  // counts, not 24 elapsed hours since the battle at 8:00.
  for (const row r : {row{"later that day", 23, 3, false}, row{"next morning", 0, 4, true}}) {
    SCOPED_TRACE(r.what);
    rt.clock().set_local(2024, 3, r.day, r.hour, 30, 0.0, 60min);
    rt.random().queue_values({0.0f});
    rt.random().queue_ints({-50, 50});
    load_world();
    rt.step(0.02f);
    EXPECT_EQ(marker->position().exactly({-50.0f, 0.3f, 50.0f}), r.moves);
  }
}

}  // namespace
}  // namespace vantorel::game
