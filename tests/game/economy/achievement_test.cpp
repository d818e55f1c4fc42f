/*
 * Checks how achievements are earned from the save file and from class-wide counters, then stored,
 * shown and announced by a sound. A test prepares an account, builds a world around it and runs
 * frames; the script looks for newly met conditions as frames pass. The results are compared in
 * three places: the names in achievement_obj, the active badges and popups, and the play count of
 * the earned sound. Other cases cover failed writes, damaged elements and the routines the script
 * leaves waiting.
 */
#include "game/economy/achievement.hpp"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/economy/place_building.hpp"
#include "game/save/save_file_cache.hpp"
#include "game/geometry/switch_camera_mode.hpp"
#include "game/save/file_replacement.hpp"
#include "game/save/save_members.hpp"
#include "game/ui/open_menu.hpp"
#include "tests/game/economy/economy_scripts.hpp"
#include "tests/game/economy/economy_world.hpp"
#include "tests/game/save/save_file_writes.hpp"

namespace vantorel::game {
namespace {

using test_support::economy_world;

struct achievement_world : economy_world {
  achievement* script = nullptr;
  engine::audio_source* first_sound = nullptr;
  engine::audio_source* earned_sound = nullptr;

  // The account is written before the scene is loaded, and no frame is run here. A test can
  // therefore still replace the file or set the clock before the script's first frame.
  explicit achievement_world(const save_document& account = test_support::fresh_account()) {
    write(account);
    load([this](engine::scene& s) {
      const auto made = test_support::add_achievements(s);
      script = made.script;
      first_sound = made.first_sound;
      earned_sound = made.earned_sound;
    });
  }

  // The names stored after an element that has none.
  std::vector<std::string> stored_names_after_the_first() const {
    // Element 0 is passed over because reading ach_name from it would find no such member.
    std::vector<std::string> out;
    const save_document file = saved();
    const auto& list = read_array(file, "achievement_obj");
    for (std::size_t i = 1; i < list.size(); ++i) out.push_back(read_string(list[i], "ach_name"));
    return out;
  }
  std::vector<std::string> stored_names() const {
    std::vector<std::string> out;
    // The document is kept in a named local: if read_array returns a reference into it, a
    // temporary would be gone before the loop reads the first element.
    const save_document file = saved();
    for (const auto& e : read_array(file, "achievement_obj")) out.push_back(read_string(e, "ach_name"));
    return out;
  }
  // With popups_too set, the result lists the active popups instead of the badges, not both. Both
  // arrays must stay in the order of achievement::names, since index i picks the object and its
  // name together.
  std::vector<std::string> shown(bool popups_too = false) const {
    const engine::scene_object* badges[] = {script->ach_one,  script->ach_two,   script->ach_three, script->ach_four,
                                            script->ach_five, script->ach_six,   script->ach_seven, script->ach_eight,
                                            script->ach_nine, script->ach_ten};
    const engine::scene_object* popups[] = {
        script->ach_one_popup,  script->ach_two_popup, script->ach_three_popup, script->ach_four_popup,
        script->ach_five_popup, script->ach_six_popup, script->ach_seven_popup, script->ach_eight_popup,
        script->ach_nine_popup, script->ach_ten_popup};
    std::vector<std::string> out;
    for (std::size_t i = 0; i < 10; ++i)
      if ((popups_too ? popups : badges)[i]->active_self()) out.push_back(achievement::names[i]);
    return out;
  }
};

using names = std::vector<std::string>;

// The row "level 5, no tutorial page" comes after one that sets the tutorial flag and still
// expects nothing, so a new world has to start with that flag cleared.
TEST(achievement, each_condition_is_met_at_its_threshold_and_not_below) {
  struct row {
    const char* name;
    std::function<void(save_document&)> setup;
    names earned;
  };
  const auto member = [](const char* key, save_document value) {
    return [key, value](save_document& a) { a[key] = value; };
  };
  const auto buildings = [](std::vector<std::pair<const char*, int>> list) {
    return [list](save_document& a) {
      for (const auto& [type, count] : list) test_support::add_buildings(a, type, count);
    };
  };
  // Near misses sit beside most hits. Type names are matched with their case, so FARM and Windmill
  // earn nothing. The four stocks are judged one by one: 9999 coal beside the fresh account's 202
  // pawns, 546 food and 19 gears makes 10766 in all, yet earns nothing.
  const row rows[] = {
      {"a fresh account", [](save_document&) {}, {}},
      {"level 10", member("user_level", 10), {"Emperor"}},
      {"level 9", member("user_level", 9), {}},
      {"level 5 and a tutorial page",
       [](save_document& a) {
         a["user_level"] = 5;
         open_menu::tutorial_achievement = true;
       },
       {"Scholar"}},
      {"level 5, no tutorial page", member("user_level", 5), {}},
      {"level 4 and a tutorial page",
       [](save_document& a) {
         a["user_level"] = 4;
         open_menu::tutorial_achievement = true;
       },
       {}},
      {"13 farms", buildings({{"farm", 13}}), {"Farmer"}},
      {"12 farms", buildings({{"farm", 12}, {"mine", 3}}), {}},
      {"13 FARMs", buildings({{"FARM", 13}}), {}},
      {"25 battles", member("battles", 25), {"General"}},
      {"24 battles", member("battles", 24), {}},
      {"the hacker flag", member("hacker", true), {"HackerMan"}},
      {"10 camera switches", [](save_document&) { switch_camera_mode::achievement_camera = 10; }, {"Pilot"}},
      {"9 camera switches", [](save_document&) { switch_camera_mode::achievement_camera = 9; }, {}},
      {"a windmill", buildings({{"windmill", 1}}), {"Patron"}},
      {"a Windmill", buildings({{"Windmill", 1}}), {}},
      {"10 refusals", [](save_document&) { place_building::achievement_stubborn = 10; }, {"Stubborn"}},
      {"9 refusals", [](save_document&) { place_building::achievement_stubborn = 9; }, {}},
      {"10000 gears and nothing else",
       [](save_document& a) {
         // The other three stocks are set to zero to show that a single stock at the limit is
         // enough.
         a["gears"] = 10000;
         a["pawns"] = 0;
         a["food"] = 0;
         a["coal"] = 0;
       },
       {"Rich"}},
      {"10000 pawns", member("pawns", 10000), {"Rich"}},
      {"10000 food", member("food", 10000), {"Rich"}},
      {"10000 coal", member("coal", 10000), {"Rich"}},
      {"9999 coal", member("coal", 9999), {}},
      {"five of each", buildings({{"factory", 5}, {"mine", 5}, {"farm", 5}, {"city", 5}}), {"Engineer"}},
      {"four cities", buildings({{"factory", 5}, {"mine", 5}, {"farm", 5}, {"city", 4}}), {}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    achievement_world w;
    // The scripts start in the first frame, so the row's file and class-wide values are in place.
    save_document account = test_support::fresh_account();
    // Runs after the world has been built, so nothing done while building it can undo the
    // class-wide values set by the row.
    r.setup(account);
    w.write(account);
    w.rt.step(0.02f);
    EXPECT_EQ(w.stored_names(), r.earned);
    EXPECT_EQ(w.shown(), r.earned);
    EXPECT_EQ(w.shown(true), r.earned);
    // One sound for each achievement earned, so a row that earns nothing must be silent.
    EXPECT_EQ(w.earned_sound->play_count(), static_cast<int>(r.earned.size()));
    EXPECT_EQ(w.first_sound->play_count(), 0);
    EXPECT_FALSE(w.logged_errors());
  }
}

TEST(achievement, several_in_one_frame_are_appended_in_table_order) {
  save_document account = test_support::fresh_account();
  // Three conditions hold at once: the coal stock, level 10 and one windmill. The order in which
  // they are set here differs from the order expected in the file.
  account["coal"] = 20000;
  account["user_level"] = 10;
  test_support::add_buildings(account, "windmill", 1);
  achievement_world w(account);
  w.rt.clock().set_local(2025, 1, 2, 3, 4, 5.0, std::chrono::minutes(-300));
  // Created after the world has written its account, so that setup write is not counted.
  test::save_file_writes writes(w.dir.path());
  w.rt.step(0.02f);
  EXPECT_EQ(writes.count(), 1);  // all three in one update
  EXPECT_EQ(w.stored_names(), (names{"Emperor", "Patron", "Rich"}));
  EXPECT_EQ(w.shown(true), (names{"Emperor", "Patron", "Rich"}));
  EXPECT_EQ(w.earned_sound->play_count(), 3);
  const save_document file = w.saved();
  for (const auto& e : read_array(file, "achievement_obj")) EXPECT_EQ(read_date_time(e, "ach_date"), w.rt.clock().now());
  // Held now: later frames add nothing.
  w.rt.run_frames(10, 0.02f);
  // The conditions still hold during these ten frames, so the sizes stay at 3 only because stored
  // achievements are left alone.
  EXPECT_EQ(w.stored_names().size(), 3u);
  EXPECT_EQ(w.earned_sound->play_count(), 3);
  // One met later in the run is earned once, after the others.
  place_building::achievement_stubborn = 10;
  // Three frames rather than one: earning Stubborn again in each would bring the sound count to 6
  // instead of 4.
  w.rt.run_frames(3, 0.02f);
  EXPECT_EQ(w.stored_names(), (names{"Emperor", "Patron", "Rich", "Stubborn"}));
  EXPECT_EQ(w.earned_sound->play_count(), 4);
}

TEST(achievement, a_stored_achievement_shows_its_badge_and_is_never_earned_again) {
  save_document account = test_support::fresh_account();
  test_support::add_buildings(account, "farm", 13);
  // Tourist belongs to no badge and the lower-case rich does not count as Rich, but both stay in
  // the file. Farmer is stored while its condition of 13 farms is also met, which would earn it a
  // second time if the stored name were ignored.
  account["achievement_obj"].push_back({{"ach_name", "Tourist"}, {"ach_date", "2024-03-05T14:07:09+01:00"}});
  account["achievement_obj"].push_back({{"ach_name", "Farmer"}, {"ach_date", "2024-03-05T14:07:09+01:00"}});
  account["achievement_obj"].push_back({{"ach_name", "rich"}, {"ach_date", "2024-03-05T14:07:09+01:00"}});
  achievement_world w(account);
  w.rt.run_frames(5, 0.02f);
  EXPECT_TRUE(w.script->is_ready);
  EXPECT_EQ(w.shown(), (names{"Farmer"}));
  // A popup announces something newly earned, so a stored achievement shows its badge alone.
  EXPECT_TRUE(w.shown(true).empty());
  EXPECT_EQ(w.earned_sound->play_count(), 0);
  EXPECT_EQ(w.stored_names(), (names{"Tourist", "Farmer", "rich"}));
}

TEST(achievement, a_failed_write_is_tried_again_next_frame) {
  save_document account = test_support::fresh_account();
  account["battles"] = 30;
  achievement_world w(account);
  // A directory standing at the replacement path keeps the new file from being written there, so
  // the save fails while the old file stays readable.
  std::filesystem::create_directory(replacement_path(w.path()));
  w.rt.step(0.02f);
  EXPECT_TRUE(w.logged_errors());
  // Nothing is shown or played before the write succeeds; otherwise the retry would announce the
  // same achievement twice.
  EXPECT_TRUE(w.shown().empty());
  EXPECT_EQ(w.earned_sound->play_count(), 0);
  std::filesystem::remove(replacement_path(w.path()));
  w.rt.step(0.02f);
  EXPECT_EQ(w.stored_names(), (names{"General"}));
  EXPECT_EQ(w.shown(true), (names{"General"}));
  EXPECT_EQ(w.earned_sound->play_count(), 1);
}

TEST(achievement, each_frame_begins_a_routine_that_ends_five_seconds_later) {
  achievement_world w;
  // The count after one frame is the base, so any other routines in the scene do not matter. Nine
  // more frames add nine; the routine from the first frame then ends after 5 s, or ten steps of
  // 0.5 s, just as frame 11 begins another.
  w.rt.step(0.5f);
  const std::size_t first = w.rt.current().routine_count();
  w.rt.run_frames(9, 0.5f);
  EXPECT_EQ(w.rt.current().routine_count(), first + 9);
  // From here on as many end as begin.
  w.rt.run_frames(4, 0.5f);
  EXPECT_EQ(w.rt.current().routine_count(), first + 9);
  // The waiting routines hold no document: only the cache and this load do.
  EXPECT_EQ(save_file_cache::load(w.path()).use_count(), 2);
}

// The nameless element is kept at index 0 of achievement_obj, so Farmer and the newly earned
// Patron follow it. The windmill is added after the untyped buildings, which shows that counting
// goes on past them. Ten frames must still log each damaged element just once.
TEST(achievement, damaged_elements_are_noted_once_and_the_rest_still_counts) {
  save_document account = test_support::fresh_account();
  test_support::add_untyped_buildings(account);
  test_support::add_buildings(account, "windmill", 1);
  auto& earned = account["achievement_obj"];
  earned.push_back(save_document::parse(R"({"ach_date":"2024-03-05T14:07:09+01:00"})"));
  earned.push_back(save_document::parse(R"({"ach_name":"Farmer","ach_date":"2024-03-05T14:07:09+01:00"})"));
  achievement_world w(account);
  w.rt.run_frames(10, 0.02f);
  EXPECT_EQ(w.shown(), (names{"Farmer", "Patron"}));
  EXPECT_EQ(w.stored_names_after_the_first(), (names{"Farmer", "Patron"}));
  EXPECT_EQ(w.lines_mentioning("achievement_obj element 0 skipped"), 1u);
  EXPECT_EQ(w.lines_mentioning("building_obj element 2 skipped"), 1u);
}

}  // namespace
}  // namespace vantorel::game
