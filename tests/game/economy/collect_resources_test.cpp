/*
 * Checks the collector, which takes units from nearby buildings and adds them both to class-wide
 * counters and to the stocks in the save file. A test builds a world, adds buildings to the loaded
 * scene and runs a frame, then calls a pass directly or lets the countdown reach it. Buildings,
 * counters, file and sound must agree after a pass: each unit taken is counted once in each place.
 * When the file cannot be read or written, none of them may change.
 */
#include "game/economy/collect_resources.hpp"

#include <filesystem>
#include <limits>

#include <gtest/gtest.h>

#include "engine/physics.hpp"
#include "game/economy/resource_generation.hpp"
#include "game/save/file_replacement.hpp"
#include "game/save/save_members.hpp"
#include "tests/game/economy/economy_world.hpp"

namespace vantorel::game {
namespace {

using test_support::economy_world;

// The collector at (3, 0.3, 4) with a 20 m radius; buildings are added by each test. The building
// timers are templates (building_id -1) with long periods, so their counts change only by collection.
struct collect_world : economy_world {
  collect_resources* collector = nullptr;
  engine::audio_source* sound = nullptr;

  explicit collect_world(const save_document& account = test_support::fresh_account()) {
    write(account);
    load([this](engine::scene& s) {
      auto& player = s.create_object("player");
      player.set_position({3.0f, 0.3f, 4.0f});
      sound = &player.add_component<engine::audio_source>();
      collector = &player.add_component<collect_resources>();
      collector->sphere_radius = 20.0f;
      collector->pawn_ui = test_support::label(s, "pawn_ui");
      collector->food_ui = test_support::label(s, "food_ui");
      collector->coal_ui = test_support::label(s, "coal_ui");
      collector->gear_ui = test_support::label(s, "gear_ui");
    });
  }

  // Adds a building to a scene that is already loaded, so tests run a frame before they collect
  // from it. The sphere collider gives it a body for the range search, and units is the stock
  // waiting to be collected.
  resource_generation& building(const std::string& type, float x, float z, int units, const std::string& name = "b") {
    engine::scene& s = rt.current();
    auto& object = s.create_object(name);
    object.set_position({x, 0.3f, z});
    object.add_component<engine::sphere_collider>().radius = 2.0f;
    auto& timer = object.add_component<resource_generation>();
    timer.timer = test_support::label(s, "timer", &object);
    timer.resources = test_support::label(s, "resources", &object);
    timer.resource_type = type;
    timer.max_resource = 100;
    timer.max_time = 1000.0;
    timer.current_time = 1000.0;
    timer.current_resource = units;
    return timer;
  }
};

TEST(collect_resources, a_pass_takes_one_unit_from_each_building_in_range_that_holds_any) {
  collect_world w;
  collect_resources::food_stored = 546;
  collect_resources::coal_stored = 7;
  // From the collector at (3, 4) the farms are 5, about 9.2 and 13 m away and the mine is 16 m
  // away, all within 20 m.
  auto& farm_a = w.building("food", 0.0f, 0.0f, 5);
  auto& farm_b = w.building("food", 10.0f, 10.0f, 1);
  auto& farm_c = w.building("food", -10.0f, 4.0f, 2);
  auto& mine = w.building("coal", 3.0f, -12.0f, 3);
  auto& empty = w.building("pawn", 5.0f, 5.0f, 0);
  auto& odd = w.building("gold", 6.0f, 6.0f, 4);
  auto& far = w.building("gears", 300.0f, 300.0f, 9);
  // Only 1 m away and holding pawns, yet left alone because it is set as the collector's
  // enemy_template below.
  auto& marker = w.building("pawn", 4.0f, 4.0f, 3, "enemy");
  w.collector->enemy_template = &marker.owner();
  // A frame this short does not run out the 2 s countdown, so the pass checked below is the one
  // called directly.
  w.rt.step(0.02f);
  w.collector->resource_collecting();

  EXPECT_EQ(farm_a.current_resource, 4);
  EXPECT_EQ(farm_b.current_resource, 0);
  EXPECT_EQ(farm_c.current_resource, 1);
  EXPECT_EQ(mine.current_resource, 2);
  EXPECT_EQ(empty.current_resource, 0);
  EXPECT_EQ(odd.current_resource, 4);
  EXPECT_EQ(far.current_resource, 9);
  EXPECT_EQ(marker.current_resource, 3);
  // Three farms of one type give three units and three sounds.
  EXPECT_EQ(collect_resources::food_stored, 549);
  EXPECT_EQ(collect_resources::coal_stored, 8);
  EXPECT_EQ(collect_resources::pawns_stored, 0);
  EXPECT_EQ(collect_resources::gears_stored, 0);
  EXPECT_EQ(w.sound->play_count(), 4);
  // The file's members rise from their own stored values.
  const save_document file = w.saved();
  EXPECT_EQ(read_int(file, "food"), 549);
  // The file goes from 1984 to 1985 while the counter goes from 7 to 8, so one is never copied
  // over the other.
  EXPECT_EQ(read_int(file, "coal"), 1985);
  EXPECT_EQ(read_int(file, "pawns"), 202);
  EXPECT_EQ(read_int(file, "gears"), 19);
  EXPECT_FALSE(w.logged_errors());
}

TEST(collect_resources, every_resource_type_feeds_its_own_counter_and_member) {
  struct row {
    const char* type;
    std::int32_t* counter;
    const char* member;
    int stored;
  };
  const row rows[] = {{"pawn", &collect_resources::pawns_stored, "pawns", 202},
                      {"food", &collect_resources::food_stored, "food", 546},
                      {"coal", &collect_resources::coal_stored, "coal", 1984},
                      {"gears", &collect_resources::gears_stored, "gears", 19}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.type);
    // A new world for each row starts the counters at zero, which is why each one is expected to
    // be exactly 1.
    collect_world w;
    w.building(r.type, 3.0f, 4.0f, 1);
    w.rt.step(0.02f);
    w.collector->resource_collecting();
    EXPECT_EQ(*r.counter, 1);
    EXPECT_EQ(read_int(w.saved(), r.member), r.stored + 1);
    EXPECT_EQ(w.sound->play_count(), 1);
  }
  // Types are compared exactly.
  collect_world w;
  auto& b = w.building("Food", 3.0f, 4.0f, 1);
  w.rt.step(0.02f);
  w.collector->resource_collecting();
  EXPECT_EQ(b.current_resource, 1);
  EXPECT_EQ(w.sound->play_count(), 0);
}

TEST(collect_resources, a_full_stock_leaves_the_unit_in_the_building) {
  // A battle can leave a stock at the largest count; one more unit would overflow it.
  save_document account = test_support::fresh_account();
  account["food"] = std::numeric_limits<std::int32_t>::max();
  collect_world w(account);
  auto& farm = w.building("food", 3.0f, 4.0f, 2);
  auto& mine = w.building("coal", 3.0f, 4.0f, 1);
  w.rt.step(0.02f);
  w.collector->resource_collecting();
  // The limit is judged by the stock in the file: the food counter is 0 and has room, but it must
  // not rise either, or it would count a unit that was never taken. The coal in the same pass is
  // still collected.
  EXPECT_EQ(farm.current_resource, 2);
  EXPECT_EQ(read_int(w.saved(), "food"), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(collect_resources::food_stored, 0);
  EXPECT_EQ(mine.current_resource, 0);
  EXPECT_EQ(collect_resources::coal_stored, 1);
  EXPECT_EQ(w.sound->play_count(), 1);
}

TEST(collect_resources, passes_come_every_countdown_and_always_rewrite_the_file) {
  collect_world w;
  collect_resources::pawns_stored = 12;
  // Kept to tell a rewrite from no write, since with nothing collected the values alone would look
  // the same.
  const std::string compact = w.text();
  // 0.5 s frames: the countdown of 2 s runs out in the fourth frame.
  w.rt.run_frames(3, 0.5f);
  EXPECT_EQ(w.text(), compact);
  EXPECT_EQ(w.collector->pawn_ui->text, ": 12");
  EXPECT_EQ(w.collector->gear_ui->text, ": 0");
  w.rt.step(0.5f);
  // Nothing in range, but the file is written again (now indented) with every value kept.
  EXPECT_NE(w.text(), compact);
  EXPECT_EQ(w.saved(), test_support::fresh_account());
  EXPECT_FLOAT_EQ(w.collector->countdown, 2.0f);

  // The overshoot of a frame is dropped: 0.75 s frames give passes every third frame.
  w.building("gears", 3.0f, 4.0f, 10);
  w.collector->countdown_start = 2.0f;
  // The countdown goes 2, 1.25, 0.5 and then -0.25, so two frames collect nothing and the third
  // takes a unit. It starts again from 2, which puts the next pass in the sixth frame.
  w.rt.run_frames(2, 0.75f);
  EXPECT_EQ(collect_resources::gears_stored, 0);
  w.rt.step(0.75f);
  EXPECT_EQ(collect_resources::gears_stored, 1);
  w.rt.run_frames(3, 0.75f);
  EXPECT_EQ(collect_resources::gears_stored, 2);
  // One more frame lets the label pick up the new count, whichever of the label update and the
  // pass comes first within a frame.
  w.rt.step(0.02f);
  EXPECT_EQ(w.collector->gear_ui->text, ": 2");
}

TEST(collect_resources, a_failed_pass_changes_nothing_and_is_tried_again_next_frame) {
  struct row {
    const char* name;
    void (*spoil)(collect_world&);
  };
  // The failures strike at different stages: finding the file, parsing it, reading one member and
  // writing the result. Without the food member the coal could still be booked, but the pass is
  // all or nothing, so the coal building must keep its 2 units as well.
  const row rows[] = {
      {"no save file", [](collect_world& w) { std::filesystem::remove(w.path()); }},
      {"not JSON", [](collect_world& w) { w.write_text("[1,"); }},
      {"no food member",
       [](collect_world& w) {
         save_document a = test_support::fresh_account();
         a.erase("food");
         w.write(a);
       }},
      {"the write fails", [](collect_world& w) { std::filesystem::create_directory(replacement_path(w.path())); }},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    collect_world w;
    auto& coal = w.building("coal", 3.0f, 4.0f, 2);
    auto& farm = w.building("food", 3.0f, 5.0f, 2);
    // The scripts get their first frame while the file is still good, so the errors logged later
    // come from the spoiled pass.
    w.rt.step(0.02f);
    r.spoil(w);
    // Less than the 0.02 s of the next frame, so the pass is due in that frame.
    w.collector->countdown = 0.01f;
    w.rt.step(0.02f);

    EXPECT_TRUE(w.logged_errors());
    EXPECT_EQ(coal.current_resource, 2);
    EXPECT_EQ(farm.current_resource, 2);
    EXPECT_EQ(collect_resources::coal_stored, 0);
    EXPECT_EQ(collect_resources::food_stored, 0);
    EXPECT_EQ(w.sound->play_count(), 0);
    // Not reset, so the next frame tries again.
    EXPECT_LE(w.collector->countdown, 0.0f);

    // Clears the directory left by the last row; for the other rows there is nothing at this path
    // and remove_all simply removes nothing.
    std::filesystem::remove_all(replacement_path(w.path()));
    w.write(test_support::fresh_account());
    w.rt.step(0.02f);
    // A single frame is enough for the retry. The counter is 1 and the file holds 1984 + 1, so the
    // failed attempt left no unit behind in either.
    EXPECT_EQ(collect_resources::coal_stored, 1);
    EXPECT_EQ(read_int(w.saved(), "coal"), 1985);
    EXPECT_FLOAT_EQ(w.collector->countdown, 2.0f);
  }
}

}  // namespace
}  // namespace vantorel::game
