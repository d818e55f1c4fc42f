/*
 * Checks when the leveling script raises the stored level and what it shows for it. Each test
 * writes an account to the save file, loads a world holding just that script and steps frames by
 * hand, then compares the file, the level label and the level-up box. Building goals are met from
 * the list in the file, while the goal of level 5 is met from the class-wide stock counters. At
 * most one level is gained in a frame.
 */
#include "game/economy/leveling.hpp"

#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "game/economy/collect_resources.hpp"
#include "game/save/save_members.hpp"
#include "tests/game/economy/economy_scripts.hpp"
#include "tests/game/economy/economy_world.hpp"

namespace vantorel::game {
namespace {

using test_support::economy_world;

struct level_world : economy_world {
  leveling* script = nullptr;

  // The account is written before the scene is loaded, so the script finds it in its first frame.
  explicit level_world(const save_document& account) {
    write(account);
    load([this](engine::scene& s) { script = test_support::add_leveling(s); });
  }
};

using building_list = std::vector<std::pair<const char*, int>>;

// Buildings are appended in the order of the list, on top of an account that has none, so the
// counts given are the totals in the file.
save_document account_at(int level, const building_list& buildings) {
  save_document account = test_support::fresh_account();
  account["user_level"] = level;
  for (const auto& [type, count] : buildings) test_support::add_buildings(account, type, count);
  return account;
}

TEST(leveling, each_goal_raises_exactly_at_its_threshold) {
  struct row {
    const char* name;
    int level;
    building_list buildings;
    bool rises;
  };
  // Most goals appear once met exactly and once missed by one building, such as two mines against
  // one at level 3. The type must match in case as well, so "City" does not count as "city". Level
  // 5 is left to the stock test below, as buildings play no part in its goal.
  const row rows[] = {
      {"one city among farms", 1, {{"farm", 4}, {"city", 1}}, true},
      {"no city", 1, {{"farm", 4}}, false},
      {"a City is no city", 1, {{"City", 1}}, false},
      {"three farms", 2, {{"farm", 3}}, true},
      {"two farms", 2, {{"farm", 2}, {"city", 3}}, false},
      {"three Farms", 2, {{"Farm", 3}}, false},
      {"two mines", 3, {{"mine", 2}}, true},
      {"one mine", 3, {{"mine", 1}}, false},
      {"a factory", 4, {{"factory", 1}}, true},
      {"no factory", 4, {{"windmill", 3}}, false},
      {"two cities", 6, {{"city", 2}}, true},
      {"one city", 6, {{"city", 1}}, false},
      {"twelve farms and eight mines", 7, {{"farm", 12}, {"mine", 8}}, true},
      {"twelve farms and seven mines", 7, {{"farm", 12}, {"mine", 7}}, false},
      {"eleven farms and eight mines", 7, {{"farm", 11}, {"mine", 8}}, false},
      {"five factories", 8, {{"factory", 5}}, true},
      {"four factories", 8, {{"factory", 4}}, false},
      {"six cities", 9, {{"city", 6}}, true},
      {"five cities", 9, {{"city", 5}}, false},
      {"level 10 stays", 10, {{"city", 20}, {"farm", 20}, {"mine", 20}, {"factory", 20}}, false},
      {"level 0 has no goal", 0, {{"city", 20}}, false},
      {"level 11 has no goal", 11, {{"city", 20}}, false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // Each row builds its own world, whose constructor resets the class-wide values, so no row
    // inherits state from the one before.
    level_world w(account_at(r.level, r.buildings));
    const std::string before = w.text();
    w.rt.step(0.02f);
    if (r.rises) {
      EXPECT_EQ(read_int(w.saved(), "user_level"), r.level + 1);
      EXPECT_EQ(w.script->level_ui->text, std::to_string(r.level + 1));
      EXPECT_TRUE(w.script->level_up_box->active_self());
    } else {
      // Without a rise the file must stay the same to the byte, and the level label stays empty
      // because it is filled only when a level is gained.
      EXPECT_EQ(w.text(), before);
      EXPECT_EQ(w.script->level_ui->text, "");
      EXPECT_FALSE(w.script->level_up_box->active_self());
    }
    EXPECT_FALSE(w.logged_errors());
  }
}

TEST(leveling, the_stock_goal_needs_all_four_at_once_and_costs_nothing) {
  struct row {
    const char* name;
    int pawns, gears, coal, food;
    bool rises;
  };
  const row rows[] = {
      {"exactly enough", 80, 20, 1000, 350, true}, {"plenty", 5000, 5000, 5000, 5000, true},
      {"79 pawns", 79, 20, 1000, 350, false},      {"19 gears", 80, 19, 1000, 350, false},
      {"999 coal", 80, 20, 999, 350, false},       {"349 food", 80, 20, 1000, 349, false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    level_world w(account_at(5, {}));
    // The counters are set after the world is built, since its constructor puts them back to 0.
    collect_resources::pawns_stored = r.pawns;
    collect_resources::gears_stored = r.gears;
    collect_resources::coal_stored = r.coal;
    collect_resources::food_stored = r.food;
    w.rt.step(0.02f);
    const save_document file = w.saved();
    EXPECT_EQ(read_int(file, "user_level"), r.rises ? 6 : 5);
    EXPECT_EQ(collect_resources::pawns_stored, r.pawns);
    // The file keeps the 202 pawns of the fresh account, which shows that the goal looks at the
    // counters: with 79 in memory the level stays, although 202 would have been enough.
    EXPECT_EQ(read_int(file, "pawns"), 202);
  }
}

TEST(leveling, one_level_per_frame_until_a_goal_is_not_met) {
  // The account meets two goals at once: the city lifts level 1 to 2 and the three farms lift 2 to
  // 3, but each takes its own frame. Level 3 asks for two mines and there are none, so it stops
  // there.
  level_world w(account_at(1, {{"farm", 3}, {"city", 1}}));
  w.rt.step(0.02f);
  EXPECT_EQ(read_int(w.saved(), "user_level"), 2);
  w.rt.step(0.02f);
  EXPECT_EQ(read_int(w.saved(), "user_level"), 3);
  EXPECT_EQ(w.script->level_ui->text, "3");
  const std::string at_three = w.text();
  w.rt.run_frames(5, 0.02f);
  EXPECT_EQ(w.text(), at_three);

  // Another script's write is seen in the next frame.
  save_document file = w.saved();
  test_support::add_buildings(file, "mine", 2);
  w.write(file);
  w.rt.step(0.02f);
  EXPECT_EQ(read_int(w.saved(), "user_level"), 4);
}

TEST(leveling, start_shows_the_empire_name_on_all_ten_labels) {
  level_world w(account_at(1, {}));
  w.rt.step(0.02f);
  // The first, fifth and last label are checked as a sample of the ten.
  for (auto* l : {w.script->empire_name_1, w.script->empire_name_5, w.script->empire_name_10}) EXPECT_EQ(l->text, "Vantoria");
}

TEST(leveling, a_file_it_cannot_read_is_skipped_for_the_frame) {
  save_document no_level = account_at(1, {{"city", 1}});
  level_world w(no_level);
  // This first frame runs with a readable file and raises the level, so the script is already
  // working when the member disappears.
  w.rt.step(0.02f);
  no_level.erase("user_level");
  w.write(no_level);
  const std::string before = w.text();
  w.rt.step(0.02f);
  EXPECT_TRUE(w.rt.log().mentions("user_level"));
  EXPECT_EQ(w.text(), before);
  // A good file at level 1 is put back, and the rise to 2 shows that the skipped frame did not
  // stop the script for good.
  w.write(account_at(1, {{"city", 1}}));
  w.rt.step(0.02f);
  EXPECT_EQ(read_int(w.saved(), "user_level"), 2);
}

TEST(leveling, elements_without_a_text_type_are_noted_once_and_the_others_still_count) {
  save_document account = account_at(1, {});
  test_support::add_untyped_buildings(account);
  test_support::add_buildings(account, "city", 1);
  test_support::add_buildings(account, "farm", 3);
  level_world w(account);
  // Two frames are enough for both rises; the other eight read the same list again and would
  // repeat the notes if they were not limited to one for each element.
  w.rt.run_frames(10, 0.02f);
  EXPECT_EQ(read_int(w.saved(), "user_level"), 3);  // the city, then the three farms
  for (const char* index : {"element 0 ", "element 1 ", "element 2 "}) {
    SCOPED_TRACE(index);
    EXPECT_EQ(w.lines_mentioning(std::string("building_obj ") + index + "skipped"), 1u);
  }
}

}  // namespace
}  // namespace vantorel::game
