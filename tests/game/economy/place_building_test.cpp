/*
 * Presses the build button of a farm panel in a world with a save file and checks that the stock,
 * the file and the scene agree whatever the outcome. A press can be refused, can pay and record
 * the building at once, can fail on the file and be undone, or can wait until the map centre is
 * known. The stock lives in class-wide counters that the world's constructor clears, so the tests
 * set it after building their world. They also run a frame before the first press, so that the
 * panel has started.
 */
#include "game/economy/place_building.hpp"

#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/physics.hpp"
#include "game/economy/collect_resources.hpp"
#include "game/economy/resource_generation.hpp"
#include "game/map/map_reader.hpp"
#include "game/map/mercator_projection.hpp"
#include "game/save/file_replacement.hpp"
#include "game/save/save_members.hpp"
#include "tests/game/economy/economy_world.hpp"
#include "tests/game/save/save_file_writes.hpp"

namespace vantorel::game {
namespace {

using test_support::economy_world;

// The order is pawns, food, coal, gears, which the brace lists in the tests rely on; the panel's
// gear cost of 4 therefore comes last in {10, 20, 30, 4}.
struct stock_row {
  int pawns, food, coal, gears;
};

// The stock as the game world's start loads it from the save file.
void set_stock(const stock_row& s) {
  // The flag has to be set along with the counters, because a stock that is not marked as loaded
  // pays for nothing, however large it is.
  collect_resources::stock_loaded = true;
  collect_resources::pawns_stored = s.pawns;
  collect_resources::food_stored = s.food;
  collect_resources::coal_stored = s.coal;
  collect_resources::gears_stored = s.gears;
}

stock_row stock_now() {
  return {collect_resources::pawns_stored, collect_resources::food_stored, collect_resources::coal_stored,
          collect_resources::gears_stored};
}

// A farm panel costing 10 pawns, 20 food, 30 coal and 4 gears, the player at (12, 0.3, -7) and the
// farm template far away, with a collider and a timer.
struct panel_world : economy_world {
  place_building* panel = nullptr;
  engine::scene_object* player = nullptr;
  engine::scene_object* farm = nullptr;
  engine::audio_source* accept = nullptr;
  engine::audio_source* refused = nullptr;

  explicit panel_world(const save_document& account = test_support::fresh_account()) {
    write(account);
    // The base constructor has just set the centre to zero, which stands for a map not read yet. A
    // real centre at 48.0 degrees north and 11.5 east lets placements be recorded at once.
    map_reader::centre = {static_cast<float>(mercator_projection::lonToX(11.5)), 0.0f,
                          static_cast<float>(mercator_projection::latToY(48.0))};
    load([this](engine::scene& s) {
      player = &s.create_object("player");
      player->set_position({12.0f, 0.3f, -7.0f});

      farm = &s.create_object("farm");
      // The template has a collider of its own, and any collider near the player blocks building,
      // so it stands about 14 km away.
      farm->set_position({10000.0f, 0.3f, 10000.0f});
      farm->add_component<engine::sphere_collider>().radius = 5.0f;
      // Buildings are found by this component in placed(), so the template carries one for its
      // copies to have too.
      auto& timer = farm->add_component<resource_generation>();
      timer.timer = test_support::label(s, "timer", farm);
      timer.resources = test_support::label(s, "resources", farm);
      timer.max_resource = 5;
      timer.max_time = 60.0;
      timer.current_time = 60.0;
      timer.resource_type = "food";

      auto& object = s.create_object("farm_panel");
      // The panel takes the first source as the accepting sound and the second as the refusing
      // one, so the order of these two lines matters.
      accept = &object.add_component<engine::audio_source>();
      refused = &object.add_component<engine::audio_source>();
      panel = &object.add_component<place_building>();
      panel->current_building = farm;
      panel->pop_up_lack_resources = test_support::hidden(s, "pop_up_lack_resources");
      panel->pop_up_built = test_support::hidden(s, "pop_up_built");
      panel->pop_up_too_close = test_support::hidden(s, "pop_up_too_close");
      panel->pawn_cost = 10;
      panel->food_cost = 20;
      panel->coal_cost = 30;
      panel->gear_cost = 4;
      panel->buildable_text = test_support::label(s, "buildable_text");
      panel->pawn_cost_text = test_support::label(s, "pawn_cost_text");
      panel->food_cost_text = test_support::label(s, "food_cost_text");
      panel->coal_cost_text = test_support::label(s, "coal_cost_text");
      panel->gear_cost_text = test_support::label(s, "gear_cost_text");
    });
  }

  std::vector<resource_generation*> placed() const {
    std::vector<resource_generation*> out;
    // The template has a timer as well and is left out by comparing owners, so an empty result
    // means that nothing has been placed.
    for (auto* t : rt.current().find_components<resource_generation>())
      if (&t->owner() != farm) out.push_back(t);
    return out;
  }
  bool shown(const engine::scene_object* o) const { return o->active_self(); }
};

TEST(place_building, start_takes_the_sounds_and_shows_the_costs) {
  panel_world w;
  w.rt.step(0.02f);
  EXPECT_EQ(w.panel->source_accept, w.accept);
  EXPECT_EQ(w.panel->source_refused, w.refused);
  EXPECT_EQ(w.panel->pawn_cost_text->text, ": 10");
  EXPECT_EQ(w.panel->food_cost_text->text, ": 20");
  EXPECT_EQ(w.panel->coal_cost_text->text, ": 30");
  EXPECT_EQ(w.panel->gear_cost_text->text, ": 4");
}

TEST(place_building, every_counter_must_cover_its_cost) {
  struct row {
    const char* name;
    stock_row stock;
    bool buildable;
  };
  // Each short row lacks one unit of a single resource and has the others exactly at their cost,
  // so a cost that is not checked, or compared with the wrong counter, shows up in its own row.
  const row rows[] = {
      {"exactly the costs", {10, 20, 30, 4}, true}, {"plenty", {500, 500, 500, 500}, true},
      {"one pawn short", {9, 20, 30, 4}, false},    {"one food short", {10, 19, 30, 4}, false},
      {"one coal short", {10, 20, 29, 4}, false},   {"one gear short", {10, 20, 30, 3}, false},
      {"negative stock", {-1, 20, 30, 4}, false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    panel_world w;
    set_stock(r.stock);
    w.rt.step(0.02f);
    EXPECT_EQ(w.panel->is_buildable(), r.buildable);
    EXPECT_EQ(w.panel->buildable_text->text, r.buildable ? "[O]" : "[X]");
    // The test follows the stock from frame to frame.
    set_stock(r.buildable ? stock_row{0, 0, 0, 0} : stock_row{10, 20, 30, 4});
    w.rt.step(0.02f);
    EXPECT_EQ(w.panel->buildable_text->text, r.buildable ? "[X]" : "[O]");
  }
}

TEST(place_building, placing_with_the_exact_stock_pays_everything_and_records_the_building) {
  panel_world w;
  set_stock({10, 20, 30, 4});
  // The clock is set by hand, and no frame runs between the press and the date check below, so the
  // stored date can be compared with now().
  w.rt.clock().set_local(2024, 3, 5, 14, 7, 9.5, std::chrono::minutes(60));
  w.rt.step(0.02f);
  w.panel->create_building();

  EXPECT_EQ(stock_now().pawns, 0);
  EXPECT_EQ(stock_now().food, 0);
  EXPECT_EQ(stock_now().coal, 0);
  EXPECT_EQ(stock_now().gears, 0);
  EXPECT_EQ(w.accept->play_count(), 1);
  EXPECT_EQ(w.refused->play_count(), 0);
  EXPECT_TRUE(w.shown(w.panel->pop_up_built));
  EXPECT_FALSE(w.shown(w.panel->pop_up_too_close));
  EXPECT_FALSE(w.shown(w.panel->pop_up_lack_resources));
  // Only refused presses raise this counter, so a successful one leaves it at 0.
  EXPECT_EQ(place_building::achievement_stubborn, 0);

  const auto placed = w.placed();
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(placed[0]->building_id, 0);
  EXPECT_EQ(placed[0]->owner().name(), "farm");
  EXPECT_TRUE(placed[0]->owner().position().exactly({12.0f, 0.3f, -7.0f}));

  const save_document file = w.saved();
  // The file had 202 pawns and now has 0, not 192: the counters in memory are written over the
  // stored stock, and the costs are not taken from the file's own numbers.
  EXPECT_EQ(read_int(file, "pawns"), 0);
  EXPECT_EQ(read_int(file, "food"), 0);
  EXPECT_EQ(read_int(file, "coal"), 0);
  EXPECT_EQ(read_int(file, "gears"), 0);
  ASSERT_EQ(read_array(file, "building_obj").size(), 1u);
  const auto& element = read_element(file, "building_obj", 0);
  EXPECT_EQ(read_string(element, "building_type"), "farm");
  EXPECT_EQ(read_int(element, "storage"), 0);
  EXPECT_EQ(read_date_time(element, "date"), w.rt.clock().now());
  // The stored position is the player's, turned back into degrees around the map centre.
  const float z = map_reader::centre.z + -7.0f;
  // x gives the longitude and z the latitude, so a z of -7 puts the building south of the centre.
  // That lowers the latitude by about 0.000042 degrees, four times the tolerance of the last
  // check, so a building stored at the centre itself would be noticed.
  const float x = map_reader::centre.x + 12.0f;
  EXPECT_EQ(read_float(element, "latitude"), static_cast<float>(mercator_projection::yToLat(static_cast<double>(z))));
  EXPECT_EQ(read_float(element, "longitude"), static_cast<float>(mercator_projection::xToLon(static_cast<double>(x))));
  // 7 m south at 48 degrees, where a projected metre is cos(48) of a metre on the ground.
  EXPECT_NEAR(read_float(element, "latitude"), 48.0 - 7.0 * 0.66913 / 111320.0, 1e-5);
  EXPECT_FALSE(w.logged_errors());
}

TEST(place_building, building_id_is_the_index_its_element_gets) {
  for (int already : {0, 1, 3}) {
    SCOPED_TRACE(already);
    save_document account = test_support::fresh_account();
    // The buildings already stored are mines, so that a wrong index can be told from a right one.
    // With three of them the new farms must get 3 and 4, and any index from 0 to 2 would find a
    // mine.
    test_support::add_buildings(account, "mine", already);
    panel_world w(account);
    set_stock({100, 100, 100, 100});
    w.rt.step(0.02f);
    w.panel->create_building();
    // A second building well away from the first.
    w.player->set_position({500.0f, 0.3f, 500.0f});
    w.rt.step(0.02f);
    w.panel->create_building();

    const auto placed = w.placed();
    ASSERT_EQ(placed.size(), 2u);
    const save_document file = w.saved();
    ASSERT_EQ(read_array(file, "building_obj").size(), static_cast<std::size_t>(already + 2));
    for (const auto* b : placed) {
      SCOPED_TRACE(b->building_id);
      EXPECT_EQ(read_string(read_element(file, "building_obj", static_cast<std::size_t>(b->building_id)), "building_type"),
                "farm");
    }
    EXPECT_EQ(placed[0]->building_id, already);
    EXPECT_EQ(placed[1]->building_id, already + 1);
    // Each timer now writes its own element.
    w.rt.step(0.02f);
    EXPECT_FALSE(w.logged_errors());
  }
}

TEST(place_building, refusals_leave_stock_and_file_alone_and_count_once) {
  struct row {
    const char* name;
    stock_row stock;
    bool blocker_near;
    bool too_close_shown;
    bool lack_shown;
  };
  // The rows separate the two reasons for a refusal and then combine them.
  const row rows[] = {
      {"something too close", {100, 100, 100, 100}, true, true, false},
      {"stock short", {9, 20, 30, 4}, false, false, true},
      // The distance test comes first: one pop-up, one count.
      {"short and too close", {9, 20, 30, 4}, true, true, false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    panel_world w;
    if (r.blocker_near) {
      // The enemy marker 40 m away: any collider blocks.
      auto& enemy = w.rt.current().create_object("enemy");
      enemy.set_position({12.0f + 40.0f, 0.3f, -7.0f});
      enemy.add_component<engine::sphere_collider>().radius = 1.0f;
    }
    set_stock(r.stock);
    w.rt.step(0.02f);
    const std::string before = w.text();
    w.panel->create_building();

    EXPECT_EQ(w.shown(w.panel->pop_up_too_close), r.too_close_shown);
    EXPECT_EQ(w.shown(w.panel->pop_up_lack_resources), r.lack_shown);
    EXPECT_FALSE(w.shown(w.panel->pop_up_built));
    // With a blocker near, the panel does not count as buildable even in the first row, where the
    // stock covers every cost.
    EXPECT_FALSE(w.panel->is_buildable() && r.blocker_near);
    // The counter starts at 0 in each new world, so 1 means that this press was counted once, even
    // in the row where both reasons apply.
    EXPECT_EQ(place_building::achievement_stubborn, 1);
    EXPECT_EQ(w.refused->play_count(), 1);
    EXPECT_EQ(w.accept->play_count(), 0);
    EXPECT_EQ(stock_now().pawns, r.stock.pawns);
    EXPECT_EQ(stock_now().gears, r.stock.gears);
    EXPECT_TRUE(w.placed().empty());
    EXPECT_EQ(w.text(), before);
  }
}

TEST(place_building, a_second_press_at_the_same_spot_finds_the_first_building) {
  panel_world w;
  set_stock({100, 100, 100, 100});
  w.rt.step(0.02f);
  w.panel->create_building();
  // A frame passes between the presses, so the first building is part of the running scene when
  // the second press looks for something near.
  w.rt.step(0.02f);
  w.panel->create_building();
  EXPECT_EQ(w.placed().size(), 1u);
  EXPECT_TRUE(w.shown(w.panel->pop_up_too_close));
  // The first press succeeded and does not count; only the second was refused. The pawns show the
  // same, as 100 less one payment of 10 is 90.
  EXPECT_EQ(place_building::achievement_stubborn, 1);
  EXPECT_EQ(stock_now().pawns, 90);
  EXPECT_EQ(read_array(w.saved(), "building_obj").size(), 1u);
}

TEST(place_building, a_failed_stock_update_gives_the_payment_back_and_places_nothing) {
  struct row {
    const char* name;
    // A plain function pointer is enough here because the lambdas in the rows capture nothing.
    void (*spoil)(panel_world&);
  };
  // The rows fail at different stages: opening the file, parsing it, finding a member and writing
  // the result. In the last one a directory takes the path of the replacement file, so the new
  // text cannot be written while the save file itself stays readable.
  const row rows[] = {
      {"no save file", [](panel_world& w) { std::filesystem::remove(w.path()); }},
      {"not JSON", [](panel_world& w) { w.write_text("{\"pawns\":"); }},
      {"no coal member",
       [](panel_world& w) {
         save_document a = test_support::fresh_account();
         a.erase("coal");
         w.write(a);
       }},
      {"the write fails", [](panel_world& w) { std::filesystem::create_directory(replacement_path(w.path())); }},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    panel_world w;
    set_stock({10, 20, 30, 4});
    w.rt.step(0.02f);
    // The file is damaged only after the first frame, so the panel has started normally and the
    // failure belongs to the press alone.
    r.spoil(w);
    const bool had_file = std::filesystem::exists(w.path());
    // The first row has removed the file, so there is no text to compare afterwards and the last
    // check is skipped for it.
    const std::string before = had_file ? w.text() : "";
    EXPECT_ANY_THROW(w.panel->create_building());

    // The stock was exactly enough, so a payment that was not given back would leave zeros here.
    EXPECT_EQ(stock_now().pawns, 10);
    EXPECT_EQ(stock_now().food, 20);
    EXPECT_EQ(stock_now().coal, 30);
    EXPECT_EQ(stock_now().gears, 4);
    EXPECT_TRUE(w.placed().empty());
    EXPECT_FALSE(w.shown(w.panel->pop_up_built));
    // A failure of the file is not a refusal, so it does not count towards the achievement.
    EXPECT_EQ(place_building::achievement_stubborn, 0);
    if (had_file) {
      EXPECT_EQ(w.text(), before);
    }
  }
}

TEST(place_building, the_stock_and_the_element_go_to_the_file_in_one_write) {
  panel_world w;
  set_stock({100, 100, 100, 100});
  w.rt.step(0.02f);
  // Counting starts after the first frame, so only the writes of the press are seen.
  test::save_file_writes writes(w.dir.path());
  w.panel->create_building();
  // With a single write the file cannot be left holding the payment without the building, or the
  // building without the payment.
  EXPECT_EQ(writes.count(), 1);
  const save_document file = w.saved();
  EXPECT_EQ(read_int(file, "pawns"), 90);
  EXPECT_EQ(read_int(file, "gears"), 96);
  EXPECT_EQ(read_array(file, "building_obj").size(), 1u);
}

TEST(place_building, a_stock_not_loaded_from_the_file_pays_for_nothing) {
  panel_world w;
  // Counters that would pay, but were never loaded (the file's stock could not be read whole).
  collect_resources::pawns_stored = collect_resources::food_stored = 500;
  collect_resources::coal_stored = collect_resources::gears_stored = 500;
  // 500 of each would cover all the costs, so this flag is the only thing that can cause the
  // refusal.
  collect_resources::stock_loaded = false;
  w.rt.step(0.02f);
  const std::string before = w.text();
  EXPECT_EQ(w.panel->buildable_text->text, "[X]");
  w.panel->create_building();
  // The player gets the same pop-up as for a short stock.
  EXPECT_TRUE(w.shown(w.panel->pop_up_lack_resources));
  EXPECT_FALSE(w.shown(w.panel->pop_up_built));
  EXPECT_TRUE(w.placed().empty());
  EXPECT_EQ(collect_resources::pawns_stored, 500);
  EXPECT_EQ(w.text(), before);
}

TEST(place_building, a_failed_placement_leaves_no_building_and_its_index_to_the_next) {
  panel_world w;
  set_stock({100, 100, 100, 100});
  w.rt.step(0.02f);
  std::filesystem::create_directory(replacement_path(w.path()));  // the write fails
  EXPECT_ANY_THROW(w.panel->create_building());
  EXPECT_TRUE(w.placed().empty());
  EXPECT_FALSE(w.shown(w.panel->pop_up_built));
  // These frames give anything left over from the failed press time to act before the next one.
  w.rt.run_frames(3, 0.02f);

  // Writable again: the next building, at the same spot, is the only one and takes index 0.
  std::filesystem::remove(replacement_path(w.path()));
  // The player has not moved, so a collider left behind by the failed press would make this one
  // too close.
  w.panel->create_building();
  const auto placed = w.placed();
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(placed[0]->building_id, 0);
  EXPECT_TRUE(w.shown(w.panel->pop_up_built));
  // Only one payment of 10 is missing from 100, so the failed press gave its own back.
  EXPECT_EQ(stock_now().pawns, 90);
  // The new count has to reach the file through the building's timer, which finds its element by
  // building_id. The pawns must still read 90 afterwards, so the timer's write keeps the stock.
  placed[0]->current_resource = 3;
  w.rt.run_frames(3, 0.02f);
  const save_document file = w.saved();
  ASSERT_EQ(read_array(file, "building_obj").size(), 1u);
  EXPECT_EQ(read_int(file, "pawns"), 90);
  EXPECT_EQ(read_int(read_element(file, "building_obj", 0), "storage"), 3);  // its timer writes its own element
}

// As before the map is read: the centre unknown, a stock of 100 of each; returns the centre.
engine::vector3 before_the_map_is_read(panel_world& w) {
  // The world has already set a centre, so it is saved before being cleared and the caller can put
  // it back as if the map had just been read.
  const engine::vector3 centre = map_reader::centre;
  map_reader::centre = engine::vector3::zero();
  set_stock({100, 100, 100, 100});
  w.rt.step(0.02f);
  return centre;
}

TEST(place_building, without_the_map_centre_the_building_stands_and_is_recorded_once_the_centre_is_known) {
  panel_world w;
  const engine::vector3 centre = before_the_map_is_read(w);
  const std::string before = w.text();
  w.panel->create_building();
  w.player->set_position({500.0f, 0.3f, 500.0f});
  w.rt.step(0.02f);
  w.panel->create_building();

  // Paid in memory and standing at once (a second press at the first spot would be refused),
  // but nothing is in the file and no building writes or says "built" yet.
  EXPECT_EQ(stock_now().pawns, 80);
  ASSERT_EQ(w.placed().size(), 2u);
  // An index of -1 marks a building that has no element in the file yet.
  for (const auto* b : w.placed()) EXPECT_EQ(b->building_id, -1);
  EXPECT_FALSE(w.shown(w.panel->pop_up_built));
  // Sixty frames of 0.02 seconds are 1.2 seconds, during which the waiting buildings and their
  // timers must leave the file alone.
  w.rt.run_frames(60, 0.02f);
  EXPECT_EQ(w.text(), before);

  map_reader::centre = centre;
  // No further press is made: once the centre is known, the waiting placements are recorded by the
  // frames themselves.
  w.rt.run_frames(60, 0.02f);
  const save_document file = w.saved();
  ASSERT_EQ(read_array(file, "building_obj").size(), 2u);
  EXPECT_EQ(read_int(file, "pawns"), 80);
  // The tolerance tells the two buildings apart. The first stands 12 m east of the centre, about
  // 0.0001 degrees, and the second 500 m east, about 0.0045, so element 0 must be the building
  // placed first.
  EXPECT_NEAR(read_float(read_element(file, "building_obj", 0), "longitude"), 11.5f, 1e-3);
  std::vector<int> ids;
  for (const auto* b : w.placed()) ids.push_back(b->building_id);
  // Sorting makes the check independent of the order in which the scene lists its components; what
  // matters is that the indexes 0 and 1 are each used once.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<int>{0, 1}));
  EXPECT_TRUE(w.shown(w.panel->pop_up_built));
  EXPECT_FALSE(w.logged_errors());
}

TEST(place_building, a_placement_waiting_for_the_centre_that_cannot_be_recorded_is_undone) {
  panel_world w;
  const engine::vector3 centre = before_the_map_is_read(w);
  w.panel->create_building();
  // The file breaks after the press has been accepted, so the failure comes only when the frames
  // below try to record the building. It is therefore looked for in the log and not as an
  // exception from the press.
  w.write_text("{\"pawns\":");
  map_reader::centre = centre;
  w.rt.run_frames(60, 0.02f);
  EXPECT_TRUE(w.placed().empty());
  // The 10 pawns paid at the press are back, although the failure came in a later frame.
  EXPECT_EQ(stock_now().pawns, 100);
  EXPECT_FALSE(w.shown(w.panel->pop_up_built));
  EXPECT_EQ(w.text(), "{\"pawns\":");
  EXPECT_TRUE(w.logged_errors());
}

}  // namespace
}  // namespace vantorel::game
