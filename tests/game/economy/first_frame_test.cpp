// The game world's first frame for a player with many stored buildings: every timer writes its
// count, the level rises and several achievements are earned at once, all in the same frame.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene.hpp"
#include "game/economy/resource_generation.hpp"
#include "game/save/json_text.hpp"
#include "game/save/save_members.hpp"
#include "tests/game/economy/economy_scripts.hpp"
#include "tests/game/economy/economy_world.hpp"

namespace vantorel::game {
namespace {

const char* const types[] = {"city", "farm", "mine", "factory", "windmill"};

struct stored_world : test_support::economy_world {
  test_support::achievement_object achievements;
  std::vector<resource_generation*> timers;

  // `buildings` stored buildings, the types in turn, each a timer with its element's index.
  explicit stored_world(int buildings) {
    save_document account = test_support::fresh_account();
    account["user_level"] = 3;
    for (int i = 0; i < buildings; ++i) test_support::add_buildings(account, types[i % 5], 1);
    write(account);
    rt.clock().set_local(2024, 3, 5, 14, 7, 9.5, std::chrono::minutes{60});
    load([this, buildings](engine::scene& s) {
      test_support::add_leveling(s);
      achievements = test_support::add_achievements(s);
      for (int i = 0; i < buildings; ++i) {
        auto& building = s.create_object(types[i % 5]);
        auto* timer = &building.add_component<resource_generation>();
        timer->timer = test_support::label(s, "timer", &building);
        timer->resources = test_support::label(s, "resources", &building);
        timer->resource_type = "food";
        timer->max_resource = 5;
        timer->max_time = 120.0;
        timer->current_time = 60.0;
        timer->current_resource = i % 4;
        timer->building_id = i;
        timers.push_back(timer);
      }
    });
  }
};

TEST(first_frame, many_buildings_their_counts_a_level_and_three_achievements_all_reach_the_file) {
  struct row {
    int buildings;
    std::vector<std::string> earned;
  };
  // The types in turn: 15 buildings are three of each, 300 are sixty of each.
  const row rows[] = {{15, {"Patron"}}, {300, {"Farmer", "Patron", "Engineer"}}};
  for (const auto& [buildings, expected] : rows) {
    SCOPED_TRACE(buildings);
    stored_world w(buildings);
    const save_document before = w.saved();
    w.rt.step(1.0f / 60.0f);
    EXPECT_FALSE(w.logged_errors());

    const save_document after = w.saved();
    // Written indented, and read back it gives the same text.
    EXPECT_EQ(w.text(), indented_text(after));

    // Two mines raise level 3 by one; only one level a frame.
    EXPECT_EQ(read_int(after, "user_level"), 4);
    std::vector<std::string> stored;
    for (const auto& e : read_array(after, "achievement_obj")) {
      stored.push_back(read_string(e, "ach_name"));
      EXPECT_EQ(read_date_time(e, "ach_date"), w.rt.clock().now());
    }
    EXPECT_EQ(stored, expected);
    EXPECT_EQ(w.achievements.earned_sound->play_count(), static_cast<int>(expected.size()));

    // Every building's count, the rest of each element as it was.
    const auto& list = read_array(after, "building_obj");
    ASSERT_EQ(list.size(), static_cast<std::size_t>(buildings));
    for (int i = 0; i < buildings; ++i) {
      SCOPED_TRACE(i);
      save_document element = list[static_cast<std::size_t>(i)];
      EXPECT_EQ(read_int(element, "storage"), w.timers[static_cast<std::size_t>(i)]->current_resource);
      EXPECT_EQ(read_int(element, "storage"), i % 4);
      element["storage"] = 0;
      EXPECT_EQ(element, read_array(before, "building_obj")[static_cast<std::size_t>(i)]);
    }
    // Every other member unchanged.
    for (const char* member : {"user_name", "empire_name", "capital_name", "buildings", "battles", "pawns", "food",
                               "coal", "gears", "hacker", "last_battle"}) {
      SCOPED_TRACE(member);
      EXPECT_EQ(read_member(after, member), read_member(before, member));
    }

    // Later frames earn nothing twice.
    w.rt.run_frames(30, 1.0f / 60.0f);
    EXPECT_EQ(read_array(w.saved(), "achievement_obj").size(), expected.size());
    EXPECT_FALSE(w.logged_errors());
  }
}

}  // namespace
}  // namespace vantorel::game
