/*
 * Runs the restore of saved buildings inside a small game world and checks the scene, the static
 * counters and the save file afterwards. A test writes user_data.json to a scratch directory, sets
 * the map centre, loads scene 2 and steps frames. The header first fills the labels and the stock,
 * waits until the map centre is set, then copies a template for each usable element of
 * building_obj, places it relative to the centre and moves its stored date forward by whole
 * periods. The centre and the stock are static and outlive a scene, so world_scene resets them.
 */
#include "game/save/read_user_data.hpp"

#include <fstream>

#include <gtest/gtest.h>

#include "engine/runtime.hpp"
#include "game/economy/collect_resources.hpp"
#include "game/economy/resource_generation.hpp"
#include "game/map/map_reader.hpp"
#include "game/map/mercator_projection.hpp"
#include "game/save/date_time_text.hpp"
#include "game/save/save_file.hpp"
#include "game/save/save_members.hpp"
#include "tests/game/save/save_file_writes.hpp"
#include "tests/support/paths.hpp"

namespace vantorel::game {
namespace {

// The map centre of a box around Munich, as the map reader would set it.
const engine::vector3 munich{static_cast<float>(mercator_projection::lonToX(11.575)), 0.0f,
                             static_cast<float>(mercator_projection::latToY(48.137))};

// Now, as the phone's clock gives it: 5 March 2024, 14:07:09.1234567 at UTC+01:00.
constexpr const char* now_text = "2024-03-05T14:07:09.1234567+01:00";

// Returns an account in compact form with the given elements as its building list. Tests compare
// this text byte for byte and replace pieces such as "coal":1984 in it, so spacing and numbers
// matter to them.
std::string account_with(const std::string& buildings) {
  return R"({"user_name":"Zoë","empire_name":"Ærø Empire","capital_name":"Nuuk","user_level":3,"buildings":0,)"
         R"("battles":0,"pawns":202,"food":546,"coal":1984,"gears":19,"hacker":false,"last_battle":"20240305",)"
         R"("building_obj":[)" + buildings + R"(],"achievement_obj":[]})";
}

// Latitude and longitude are passed as text and pasted in unquoted, which lets a test hand over a
// quoted value to get a member of the wrong type. The result is compact, so it can be compared
// directly with compact_text of the stored element.
std::string element(const std::string& type, const std::string& date, int storage = 1,
                    const std::string& latitude = "48.1375", const std::string& longitude = "11.5755") {
  return R"({"building_type":")" + type + R"(","latitude":)" + latitude + R"(,"longitude":)" + longitude +
         R"(,"storage":)" + std::to_string(storage) + R"(,"date":")" + date + R"("})";
}

// The game world: two building templates (periods of 100 s and 40 s) and the header that restores.
struct world_scene {
  // Declared before the runtime and so destroyed after it: the data directory outlives the runtime
  // that uses it.
  test::scratch_dir dir{"read_user_data"};
  engine::runtime rt;
  // Null until the scene is loaded; the scene builder sets it.
  read_user_data* header = nullptr;

  world_scene() {
    map_reader::centre = engine::vector3{};
    // These counters are static, so values from an earlier test would otherwise still be there.
    collect_resources::pawns_stored = collect_resources::food_stored = 0;
    collect_resources::coal_stored = collect_resources::gears_stored = 0;
    rt.set_data_dir(dir.path());
    rt.clock().set(*parse_date_time(now_text));
    rt.register_scene("game_world", 2, [this](engine::scene& s, engine::runtime&) {
      // The header comes first, so buildings are copied from templates that have not started yet.
      auto& holder = s.create_object("header");
      // A turn the templates do not have, so a copy facing this way must have taken its rotation
      // from the header.
      holder.set_euler_angles({0.0f, 90.0f, 0.0f});
      header = &holder.add_component<read_user_data>();
      header->level_ui = &s.create_object("level").add_component<engine::text_label>();
      header->empire_name = &s.create_object("empire").add_component<engine::text_label>();
      header->capital_name = &s.create_object("capital").add_component<engine::text_label>();
      add_template(s, "farm", 100.0, 2);
      add_template(s, "mine", 40.0, 0);
    });
  }
  ~world_scene() { map_reader::centre = engine::vector3{}; }

  // Makes a template as the restore looks it up, by object name. The countdown starts full, and
  // the two labels sit on child objects so that a copy has to bring its own. building_id is left
  // alone, and restored relies on its default of -1.
  static void add_template(engine::scene& s, const std::string& type, double period, int starting) {
    auto& object = s.create_object(type);
    auto& gen = object.add_component<resource_generation>();
    gen.max_resource = 5;
    gen.max_time = period;
    gen.current_time = period;
    gen.current_resource = starting;
    gen.timer = &s.create_object("timer", &object).add_component<engine::text_label>();
    gen.resources = &s.create_object("resources", &object).add_component<engine::text_label>();
  }

  std::string save_path() const { return (dir.path() / "user_data.json").string(); }
  // The temporary stream is closed at the end of the statement, so the file is complete before a
  // scene reads it. Binary mode keeps the bytes as given.
  void write_save(const std::string& text) const { std::ofstream(save_path(), std::ios::binary) << text; }
  std::string save_text() const { return test::read_text(save_path()); }

  // The restored copies, in the order they were made (the templates come first in the scene).
  std::vector<resource_generation*> restored() const {
    std::vector<resource_generation*> copies;
    for (auto* gen : rt.current().find_components<resource_generation>())
      if (gen->building_id != -1) copies.push_back(gen);
    return copies;
  }
  // Loads the save file on each call, so it shows what the restore stored and not what the scene
  // holds.
  std::string stored_date(std::size_t i) const {
    return read_string(read_element(load_save_file(save_path()), "building_obj", i), "date");
  }
  // Counts lines, so a message repeated in later frames is noticed as well as a missing one.
  std::size_t lines_mentioning(const std::string& fragment) {
    std::size_t n = 0;
    for (const auto& line : rt.log().lines()) n += line.text.find(fragment) != std::string::npos ? 1 : 0;
    return n;
  }
  bool logged_errors() {
    for (const auto& line : rt.log().lines())
      if (line.kind == engine::log_line::level::error) return true;
    return false;
  }
};

TEST(read_user_data, labels_and_stock_come_first_and_buildings_wait_for_the_map_centre) {
  world_scene w;
  w.write_save(account_with(element("farm", now_text)));
  w.rt.load_scene_now(2);
  w.rt.step(0.5f);
  // The centre is still zero here, so labels and stock do not depend on the map.
  EXPECT_EQ(w.header->level_ui->text, "3");
  EXPECT_EQ(w.header->empire_name->text, "Ærø Empire");
  EXPECT_EQ(w.header->capital_name->text, "Nuuk");
  EXPECT_EQ(collect_resources::pawns_stored, 202);
  EXPECT_EQ(collect_resources::food_stored, 546);
  EXPECT_EQ(collect_resources::coal_stored, 1984);
  EXPECT_EQ(collect_resources::gears_stored, 19);

  // No map yet: nothing restored however long it takes, and the file is read only after the wait.
  w.rt.run_frames(10, 0.5f);
  EXPECT_TRUE(w.restored().empty());
  w.write_save(account_with(element("farm", now_text) + "," + element("mine", now_text, 0, "48.0", "11.0")));
  map_reader::centre = munich;
  w.rt.run_frames(3, 0.5f);
  // The first text had one building and the second has two, so two copies show that the list was
  // read after the centre was set.
  ASSERT_EQ(w.restored().size(), 2u);
  EXPECT_EQ(w.restored()[1]->building_id, 1);
  EXPECT_FALSE(w.logged_errors());
}

TEST(read_user_data, restores_each_building_at_its_place_with_its_timer_primed) {
  struct row {
    const char* name;
    const char* stored_date;  // of a farm, period 100 s
    double elapsed;
    const char* moved_date;
    int count_after_catch_up;  // template's 2 + stored 1 + caught up (+1 when no period is left running)
  };
  // With a period of 100 s, 250 s contain two whole periods: the date moves 200 s from 14:02:59 to
  // 14:06:19, 50 s stay running, and the count is 2 + 1 + 2 = 5. At exactly 300 s the date also
  // moves only 200 s, to 14:05:29; the third period is left to the timer, which ends it in the
  // first production step and brings the count to 6. Less than a period, or a date in the future,
  // moves nothing and leaves 3.
  const row rows[] = {
      {"2.5 periods ago", "2024-03-05T14:02:59.1234567+01:00", 250.0, "2024-03-05T14:06:19.1234567+01:00", 5},
      {"exactly 3 periods ago", "2024-03-05T14:02:09.1234567+01:00", 300.0, "2024-03-05T14:05:29.1234567+01:00", 6},
      {"less than a period", "2024-03-05T14:06:29.1234567+01:00", 40.0, "2024-03-05T14:06:29.1234567+01:00", 3},
      {"in the future", "2024-03-05T14:15:29.1234567+01:00", -500.0, "2024-03-05T14:15:29.1234567+01:00", 3},
      // Stored in another zone: the instant counts, and the moved date is in today's offset.
      {"other offset", "2024-03-05T08:02:59.1234567-05:00", 250.0, "2024-03-05T14:06:19.1234567+01:00", 5},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    world_scene w;
    map_reader::centre = munich;
    w.write_save(account_with(element("farm", r.stored_date)));
    w.rt.load_scene_now(2);
    w.rt.step(0.0f);  // the opening step and the restore

    const auto copies = w.restored();
    ASSERT_EQ(copies.size(), 1u);
    resource_generation& gen = *copies[0];
    // A step of zero seconds lets the restore run without game time passing, so the elapsed time
    // can be compared with the exact table value.
    EXPECT_DOUBLE_EQ(gen.elapsed_time, r.elapsed);
    EXPECT_EQ(gen.building_id, 0);
    // The template's 2 and the stored 1; the production missed while away is added only in the
    // next step.
    EXPECT_EQ(gen.current_resource, 3);
    EXPECT_EQ(w.stored_date(0), r.moved_date);

    const auto& building = gen.owner();
    EXPECT_EQ(building.name(), "farm");
    // The comparison is exact, so the order of conversions counts: the coordinates are read as
    // floats, projected and shifted by the centre in double, and narrowed to float last.
    // Subtracting already narrowed values could give another last digit.
    EXPECT_TRUE(building.position().exactly(engine::vector3{
        static_cast<float>(mercator_projection::lonToX(static_cast<double>(11.5755f)) - static_cast<double>(munich.x)),
        0.3f,
        static_cast<float>(mercator_projection::latToY(static_cast<double>(48.1375f)) - static_cast<double>(munich.z))}));
    EXPECT_TRUE(building.rotation() == w.header->owner().rotation());
    // The label must be the copy's own child; a reference still pointing into the template would
    // make the copy write to the template's text.
    EXPECT_EQ(gen.resources->owner().parent(), &building);

    w.rt.step(0.0f);  // the copy's catch-up and first production step
    EXPECT_EQ(gen.current_resource, r.count_after_catch_up);
  }
}

TEST(read_user_data, an_empty_building_list_restores_and_writes_nothing) {
  world_scene w;
  map_reader::centre = munich;
  const std::string text = account_with("");
  w.write_save(text);
  w.rt.load_scene_now(2);
  w.rt.run_frames(5, 0.5f);
  EXPECT_TRUE(w.restored().empty());
  EXPECT_EQ(w.save_text(), text);  // still the compact text: never rewritten
  EXPECT_FALSE(w.logged_errors());
}

TEST(read_user_data, a_bad_element_is_logged_and_left_while_the_others_are_restored) {
  const std::string good = element("farm", "2024-03-05T14:02:59.1234567+01:00");
  struct row {
    const char* name;
    std::string bad;
  };
  const row rows[] = {
      {"no storage", R"({"building_type":"farm","latitude":48.1,"longitude":11.5,"date":"2024-03-05T14:00:00+01:00"})"},
      {"latitude as text", element("farm", "2024-03-05T14:00:00+01:00", 1, "\"48.1\"")},
      {"storage as a float", R"({"building_type":"farm","latitude":48.1,"longitude":11.5,"storage":1.5,"date":"2024-03-05T14:00:00+01:00"})"},
      {"date that is no date", element("farm", "yesterday")},
      {"type as an array", R"({"building_type":["farm"],"latitude":48.1,"longitude":11.5,"storage":1,"date":"2024-03-05T14:00:00+01:00"})"},
      {"no type", R"({"latitude":48.1,"longitude":11.5,"storage":1,"date":"2024-03-05T14:00:00+01:00"})"},
      {"a type naming an object that is no template", element("header", "2024-03-05T14:00:00+01:00")},
      {"not an object", "17"},
  };
  // Most rows spoil one member of an otherwise good farm. The header row is different: an object
  // of that name exists in the scene but has no resource_generation, so finding the name alone is
  // not enough to copy it.
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    world_scene w;
    map_reader::centre = munich;
    // The bad element stands in the middle, so the ids 0 and 2 below show that an id is the place
    // in the file and not a running count of restored buildings.
    w.write_save(account_with(good + "," + r.bad + "," + good));
    w.rt.load_scene_now(2);
    // Two seconds end no period, since a farm with 50 s running has about 50 s to go, so the dates
    // below are still those of the restore.
    w.rt.run_frames(4, 0.5f);

    const auto copies = w.restored();
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[0]->building_id, 0);
    EXPECT_EQ(copies[1]->building_id, 2);
    const save_document saved = load_save_file(w.save_path());
    EXPECT_EQ(w.stored_date(0), "2024-03-05T14:06:19.1234567+01:00");
    // Both sides go through compact_text because the stored file may be laid out differently;
    // members, values and their order must be unchanged.
    EXPECT_EQ(compact_text(read_element(saved, "building_obj", 1)), compact_text(save_document::parse(r.bad)));
    EXPECT_EQ(w.stored_date(2), "2024-03-05T14:06:19.1234567+01:00");
    EXPECT_EQ(w.lines_mentioning("building_obj element 1 skipped"), 1u);
  }
}

TEST(read_user_data, a_stock_the_file_cannot_give_whole_sets_no_counter) {
  const char* rows[][2] = {
      {"\"coal\":1984", "\"coal\":\"lots\""},
      {"\"gears\":19", "\"gears\":19.5"},
      {"\"gears\":19", "\"gear\":19"},
      {"\"pawns\":202", "\"pawns\":-9999999999"},
  };
  // Each pair replaces the first text by the second: a string, a fraction, a missing member and a
  // number below the 32-bit range. The bad member differs from row to row, so setting counters one
  // by one as they are read would show up in the ones before it.
  for (const auto& r : rows) {
    SCOPED_TRACE(r[1]);
    world_scene w;
    map_reader::centre = munich;
    // Set after world_scene has zeroed them; 7 differs from both zero and the file's values, so
    // any write to a counter is seen.
    collect_resources::pawns_stored = collect_resources::food_stored = 7;
    collect_resources::coal_stored = collect_resources::gears_stored = 7;
    collect_resources::stock_loaded = true;  // left from an earlier start of the world
    std::string text = account_with(element("farm", now_text));
    text.replace(text.find(r[0]), std::string(r[0]).size(), r[1]);
    w.write_save(text);
    w.rt.load_scene_now(2);
    w.rt.run_frames(4, 0.5f);
    // The flag was true before the load, so a failed read has to clear it and not merely leave it
    // alone.
    EXPECT_FALSE(collect_resources::stock_loaded);
    EXPECT_EQ(collect_resources::pawns_stored, 7);
    EXPECT_EQ(collect_resources::food_stored, 7);
    EXPECT_EQ(collect_resources::coal_stored, 7);
    EXPECT_EQ(collect_resources::gears_stored, 7);
    EXPECT_EQ(w.save_text(), text);
  }
  // The counterpart with a good stock: the flag is set although the map centre is still unset.
  world_scene w;
  w.write_save(account_with(""));
  w.rt.load_scene_now(2);
  w.rt.step(0.5f);
  EXPECT_TRUE(collect_resources::stock_loaded);
}

TEST(read_user_data, a_building_without_a_template_is_skipped_and_kept) {
  world_scene w;
  map_reader::centre = munich;
  const std::string castle = element("castle", "2024-03-05T13:00:00+01:00", 9);
  w.write_save(account_with(element("farm", "2024-03-05T14:02:59.1234567+01:00") + "," + castle + "," +
                            element("mine", "2024-03-05T14:02:59.1234567+01:00")));
  w.rt.load_scene_now(2);
  w.rt.run_frames(2, 0.5f);

  const auto copies = w.restored();
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_EQ(copies[0]->owner().name(), "farm");
  EXPECT_EQ(copies[1]->owner().name(), "mine");
  // The castle before it was skipped but still counts, so the id keeps pointing at the mine's own
  // element in the file.
  EXPECT_EQ(copies[1]->building_id, 2);
  EXPECT_TRUE(w.rt.log().mentions("\"castle\""));
  const save_document saved = load_save_file(w.save_path());
  // Neither the date nor the storage of 9 changes, so the building is kept in the save although
  // this scene cannot show it.
  EXPECT_EQ(compact_text(read_element(saved, "building_obj", 1)), castle);
  // 250 s with a 40 s period: six whole periods off, 10 s running.
  EXPECT_EQ(w.stored_date(2), "2024-03-05T14:06:59.1234567+01:00");
}

TEST(read_user_data, the_restore_writes_the_moved_dates_once_also_past_a_bad_element) {
  const std::string farm = element("farm", "2024-03-05T14:02:59.1234567+01:00");
  const std::string mine = element("mine", "2024-03-05T14:02:59.1234567+01:00");
  const std::string castle = element("castle", "2024-03-05T13:00:00+01:00");
  const std::string bad = element("farm", "yesterday");
  struct row {
    const char* name;
    std::string buildings;
    std::size_t restored;
    bool fails;
  };
  const row rows[] = {
      {"all good", farm + "," + castle + "," + mine, 2, false},
      {"bad third", farm + "," + mine + "," + bad + "," + farm, 3, true},
  };
  // The castle has no template and is skipped with its date as stored; the unreadable date is a
  // bad element. In both rows a good building follows, which shows that the restore goes on past
  // them.
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    world_scene w;
    map_reader::centre = munich;
    w.write_save(account_with(r.buildings));
    // Created after write_save, so the test's own write is not in the count.
    test::save_file_writes writes(w.dir.path());
    w.rt.load_scene_now(2);
    w.rt.step(0.0f);  // the restore; the copies' timers write from the next frame on

    EXPECT_EQ(w.restored().size(), r.restored);
    // The moved dates of two or three buildings go out in a single store, not one for each
    // building.
    EXPECT_EQ(writes.count(), 1);
    EXPECT_TRUE(w.logged_errors());  // the castle, or the bad element, is noted
    // 250 s away: a farm (100 s) has 50 s running, a mine (40 s) 10 s; a castle has no template.
    EXPECT_EQ(w.stored_date(0), "2024-03-05T14:06:19.1234567+01:00");
    if (r.fails) {
      EXPECT_EQ(w.stored_date(1), "2024-03-05T14:06:59.1234567+01:00");
      EXPECT_EQ(w.stored_date(2), "yesterday");
      EXPECT_EQ(w.stored_date(3), "2024-03-05T14:06:19.1234567+01:00");  // restored past the bad one
    } else {
      EXPECT_EQ(w.stored_date(1), "2024-03-05T13:00:00+01:00");
      EXPECT_EQ(w.stored_date(2), "2024-03-05T14:06:59.1234567+01:00");
    }
  }
}

}  // namespace
}  // namespace vantorel::game
