#include "game/economy/resource_generation.hpp"

#include <fstream>

#include <gtest/gtest.h>

#include "engine/runtime.hpp"
#include "game/save/save_file.hpp"
#include "game/save/save_members.hpp"
#include "tests/game/save/save_file_writes.hpp"
#include "tests/support/paths.hpp"

namespace vantorel::game {
namespace {

// One building with its two labels in an otherwise empty scene; the data directory is scratch.
struct building_scene {
  test::scratch_dir dir{"resource_generation"};
  engine::runtime rt;
  resource_generation* gen = nullptr;

  explicit building_scene(void (*setup)(resource_generation&) = nullptr) {
    rt.set_data_dir(dir.path());
    rt.register_scene("game_world", 2, [this, setup](engine::scene& s, engine::runtime&) {
      auto& farm = s.create_object("farm");
      gen = &farm.add_component<resource_generation>();
      gen->timer = &s.create_object("timer", &farm).add_component<engine::text_label>();
      gen->resources = &s.create_object("resources", &farm).add_component<engine::text_label>();
      gen->max_resource = 5;
      gen->max_time = 10.0;
      gen->current_time = 10.0;
      gen->resource_type = "food";
      if (setup) setup(*gen);
    });
    rt.load_scene_now(2);
  }

  std::string save_path() const { return (dir.path() / "user_data.json").string(); }
  void write_save(const std::string& text) const { std::ofstream(save_path(), std::ios::binary) << text; }
  std::string save_text() const { return test::read_text(save_path()); }
  bool logged_errors() {
    for (const auto& line : rt.log().lines())
      if (line.kind == engine::log_line::level::error) return true;
    return false;
  }
};

const char* const one_farm =
    R"({"user_name":"Zoë","building_obj":[{"building_type":"farm","latitude":48.0,"longitude":11.5,)"
    R"("storage":0,"date":"2024-03-05T14:07:09+01:00"}]})";

TEST(resource_generation, timer_shows_hours_minutes_seconds_rounded_half_to_even) {
  struct row {
    double left_after_frame;
    const char* text;
  };
  const row rows[] = {
      {2.5, "00:00:02"},       {3.5, "00:00:04"},          {3661.0, "01:01:01"}, {360000.0, "100:00:00"},
      {59.5, "00:01:00"},      {0.25, "00:00:00"},         {3599.75, "01:00:00"}, {86399.0, "23:59:59"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.text);
    building_scene b;
    b.gen->current_time = r.left_after_frame + 0.25;
    b.rt.step(0.25f);
    EXPECT_EQ(b.gen->timer->text, r.text);
    EXPECT_EQ(b.gen->current_time, r.left_after_frame);
    EXPECT_EQ(b.gen->resources->text, "[0]");
  }
}

TEST(resource_generation, catch_up_turns_whole_periods_into_at_most_capacity_minus_one_units) {
  struct row {
    const char* name;
    int max_resource;
    int stored;
    double current_time;
    double elapsed;
    int after_catch_up;
    double time_after_catch_up;
    int after_first_frame;
    double time_after_first_frame;
  };
  const row rows[] = {
      // Ten periods away with no period running: four units, then the first frame adds a fifth.
      {"ten periods, capacity 5", 5, 0, 0.0, 100.0, 4, -60.0, 5, 10.0},
      // Stored units already make it full: the catch-up still adds four, the frame adds none.
      {"stored count on top", 5, 2, 0.0, 100.0, 6, -60.0, 6, -60.0},
      // A running period carries over: 4 s left, 25 s away → three units and 9 s left.
      {"running period", 5, 0, 4.0, 25.0, 3, 9.0, 3, 9.0},
      {"capacity 1 adds nothing", 1, 0, 0.0, 100.0, 0, -100.0, 1, 10.0},
      {"away less than the time left", 5, 0, 8.0, 3.0, 0, 5.0, 0, 5.0},
      // A date in the future: the time left grows by the difference.
      {"negative elapsed", 5, 0, 4.0, -6.0, 0, 10.0, 0, 10.0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    building_scene b;
    b.gen->max_resource = r.max_resource;
    b.gen->current_resource = r.stored;
    b.gen->current_time = r.current_time;
    b.gen->elapsed_time = r.elapsed;
    b.gen->start();  // the catch-up alone, before any production step
    EXPECT_EQ(b.gen->current_resource, r.after_catch_up);
    EXPECT_DOUBLE_EQ(b.gen->current_time, r.time_after_catch_up);
    b.gen->stop_all_routines();

    building_scene framed;
    framed.gen->max_resource = r.max_resource;
    framed.gen->current_resource = r.stored;
    framed.gen->current_time = r.current_time;
    framed.gen->elapsed_time = r.elapsed;
    framed.rt.step(0.0f);
    EXPECT_EQ(framed.gen->current_resource, r.after_first_frame);
    EXPECT_DOUBLE_EQ(framed.gen->current_time, r.time_after_first_frame);
  }
}

TEST(resource_generation, catch_up_waits_until_the_elapsed_time_is_set) {
  building_scene b;
  b.gen->current_time = 0.0;
  b.rt.run_frames(3, 0.0f);
  // Zero elapsed: nothing caught up; the production step alone added one unit.
  EXPECT_EQ(b.gen->current_resource, 1);
  b.gen->elapsed_time = 35.0;  // 10 s left, 35 s away → 3 units, 5 s left
  b.rt.step(0.0f);
  EXPECT_EQ(b.gen->current_resource, 4);
  EXPECT_DOUBLE_EQ(b.gen->current_time, 5.0);
}

TEST(resource_generation, production_stops_one_above_capacity_and_refills_after_collection) {
  building_scene b([](resource_generation& g) {
    g.max_resource = 2;
    g.max_time = 1.0;
    g.current_time = 1.0;
  });
  b.rt.run_frames(40, 0.25f);
  EXPECT_EQ(b.gen->current_resource, 3);
  EXPECT_EQ(b.gen->resources->text, "[3]");
  const std::string shown = b.gen->timer->text;
  EXPECT_LE(b.gen->current_time, 0.0);

  b.gen->current_resource = 2;  // collection takes one
  b.rt.step(0.25f);
  EXPECT_EQ(b.gen->current_resource, 3);
  EXPECT_EQ(b.gen->current_time, 1.0);
  EXPECT_EQ(b.gen->timer->text, shown);  // not touched in the frame the unit came
}

TEST(resource_generation, a_template_never_writes) {
  building_scene b([](resource_generation& g) {
    g.max_time = 0.5;
    g.current_time = 0.5;
  });
  b.rt.run_frames(20, 0.25f);
  EXPECT_GT(b.gen->current_resource, 0);
  EXPECT_FALSE(std::filesystem::exists(b.save_path()));
  EXPECT_FALSE(b.logged_errors());
}

TEST(resource_generation, a_stored_building_writes_its_count_whenever_it_changes) {
  building_scene b([](resource_generation& g) { g.building_id = 0; });
  b.write_save(one_farm);
  b.gen->current_resource = 3;

  // The first frame always writes (last_resource starts far from any count).
  b.rt.step(0.25f);
  save_document saved = load_save_file(b.save_path());
  EXPECT_EQ(read_int(read_element(saved, "building_obj", 0), "storage"), 3);
  EXPECT_EQ(b.save_text(), indented_text(saved));

  // No change, no write: a file put there now stays as it is.
  b.write_save(one_farm);
  b.rt.run_frames(4, 0.25f);
  EXPECT_EQ(b.save_text(), one_farm);

  b.gen->current_resource = 2;  // collected
  b.rt.step(0.25f);
  saved = load_save_file(b.save_path());
  EXPECT_EQ(read_int(read_element(saved, "building_obj", 0), "storage"), 2);
  EXPECT_EQ(read_string(read_element(saved, "building_obj", 0), "date"), "2024-03-05T14:07:09+01:00");
  EXPECT_FALSE(b.logged_errors());
}

TEST(resource_generation, a_write_for_an_element_not_yet_appended_is_retried_each_frame) {
  building_scene b([](resource_generation& g) { g.building_id = 1; });
  b.write_save(one_farm);
  b.rt.run_frames(3, 0.25f);
  EXPECT_EQ(b.save_text(), one_farm);
  EXPECT_EQ(b.gen->last_resource, 1000000000);
  EXPECT_TRUE(b.logged_errors());

  save_document doc = save_document::parse(one_farm);
  read_array(doc, "building_obj").push_back(read_element(doc, "building_obj", 0));
  b.write_save(compact_text(doc));
  b.rt.step(0.25f);
  EXPECT_EQ(b.gen->last_resource, 0);
  EXPECT_EQ(read_int(read_element(load_save_file(b.save_path()), "building_obj", 1), "storage"), 0);
}

TEST(resource_generation, a_copy_shows_its_count_on_its_own_labels) {
  building_scene b;
  b.gen->current_resource = 1;
  auto& copy = b.rt.current().copy(b.gen->owner(), {5.0f, 0.3f, 5.0f}, {});
  auto& copied = *copy.get_component<resource_generation>();
  ASSERT_NE(copied.resources, b.gen->resources);
  EXPECT_EQ(copied.resources->owner().parent(), &copy);
  EXPECT_EQ(copied.timer->owner().parent(), &copy);
  EXPECT_EQ(copied.timer->owner().name(), "timer");

  copied.current_resource = 4;
  copied.current_time = 7.25;
  b.rt.step(0.25f);
  EXPECT_EQ(b.gen->resources->text, "[1]");
  EXPECT_EQ(copied.resources->text, "[4]");
  EXPECT_EQ(b.gen->timer->text, "00:00:10");
  EXPECT_EQ(copied.timer->text, "00:00:07");

  // Labels wired outside the building are left as they are.
  auto& board = b.rt.current().create_object("board").add_component<engine::text_label>();
  b.gen->resources = &board;
  EXPECT_EQ(b.rt.current().copy(b.gen->owner(), {}, {}).get_component<resource_generation>()->resources, &board);
}

// The scene's farm as building 0 and copies of it as buildings 1, 2, ... holding `counts`.
std::vector<resource_generation*> stored_buildings(building_scene& b, std::initializer_list<int> counts) {
  std::vector<resource_generation*> all;
  for (const int count : counts) {
    resource_generation* gen = b.gen;
    if (!all.empty()) {
      auto& copy = b.rt.current().copy(b.gen->owner(), {}, {});
      gen = copy.get_component<resource_generation>();
    }
    gen->building_id = static_cast<std::int32_t>(all.size());
    gen->current_resource = count;
    all.push_back(gen);
  }
  return all;
}

std::string farms_file(int elements) {
  save_document doc = save_document::parse(one_farm);
  for (int i = 1; i < elements; ++i) read_array(doc, "building_obj").push_back(read_element(doc, "building_obj", 0));
  return compact_text(doc);
}

int stored_count(const building_scene& b, std::size_t i) {
  return read_int(read_element(load_save_file(b.save_path()), "building_obj", i), "storage");
}

TEST(resource_generation, the_counts_that_change_in_a_frame_are_written_in_one_update) {
  building_scene b;
  b.write_save(farms_file(3));
  const auto buildings = stored_buildings(b, {3, 1, 4});
  test::save_file_writes counter(b.dir.path());

  b.rt.step(0.25f);
  EXPECT_EQ(counter.count(), 1);
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(stored_count(b, i), buildings[i]->current_resource);
    EXPECT_EQ(buildings[i]->last_resource, buildings[i]->current_resource);
  }
  EXPECT_EQ(resource_generation::pending_count(), 0u);

  b.rt.run_frames(3, 0.25f);
  EXPECT_EQ(counter.count(), 0);  // nothing changed

  buildings[0]->current_resource = 2;  // collected from two of them
  buildings[2]->current_resource = 3;
  b.rt.step(0.25f);
  EXPECT_EQ(counter.count(), 1);
  EXPECT_EQ(stored_count(b, 0), 2);
  EXPECT_EQ(stored_count(b, 1), 1);
  EXPECT_EQ(stored_count(b, 2), 3);
  EXPECT_FALSE(b.logged_errors());
}

TEST(resource_generation, a_building_whose_write_fails_asks_again_while_the_others_are_written) {
  building_scene b;
  b.write_save(farms_file(2));  // building 2 is not appended yet
  const auto buildings = stored_buildings(b, {3, 1, 4});
  test::save_file_writes counter(b.dir.path());

  b.rt.step(0.25f);
  EXPECT_EQ(counter.count(), 1);
  EXPECT_EQ(stored_count(b, 0), 3);
  EXPECT_EQ(stored_count(b, 1), 1);
  EXPECT_EQ(buildings[1]->last_resource, 1);
  EXPECT_EQ(buildings[2]->last_resource, 1000000000);
  EXPECT_TRUE(b.rt.log().mentions("(building 2)"));

  // Still missing: nothing else changed, so nothing is written, and it keeps asking.
  b.rt.step(0.25f);
  EXPECT_EQ(counter.count(), 0);
  EXPECT_EQ(buildings[2]->last_resource, 1000000000);

  // A missing file writes nothing at all, and every changed building asks again.
  std::filesystem::remove(b.save_path());
  buildings[0]->current_resource = 2;
  b.rt.step(0.25f);
  EXPECT_FALSE(std::filesystem::exists(b.save_path()));
  EXPECT_EQ(buildings[0]->last_resource, 3);

  b.write_save(farms_file(3));
  b.rt.step(0.25f);
  EXPECT_EQ(counter.count(), 1);
  EXPECT_EQ(stored_count(b, 0), 2);
  EXPECT_EQ(stored_count(b, 1), 0);  // as in the file put back: its count had not changed
  EXPECT_EQ(stored_count(b, 2), 4);
  EXPECT_EQ(buildings[0]->last_resource, 2);
  EXPECT_EQ(buildings[2]->last_resource, 4);
}

TEST(resource_generation, a_building_hidden_in_the_frame_of_its_change_still_writes_it) {
  building_scene b;
  b.write_save(farms_file(1));
  b.gen->building_id = 0;
  b.gen->current_resource = 3;
  // Hidden by a later script in the same frame: no script of the building runs after that.
  struct hider : engine::component {
    engine::scene_object* target = nullptr;
    void update() override { target->set_active(false); }
  };
  b.rt.current().create_object("hider").add_component<hider>().target = &b.gen->owner();
  b.rt.step(0.25f);
  EXPECT_EQ(resource_generation::pending_count(), 0u);
  EXPECT_EQ(stored_count(b, 0), 3);

  // A change outside any frame waits for the next frame's end; the scene goes first, and with it
  // the waiting building and its step.
  b.gen->current_resource = 4;
  b.gen->update();
  EXPECT_EQ(resource_generation::pending_count(), 1u);
  b.rt.load_scene_now(2);
  EXPECT_EQ(resource_generation::pending_count(), 0u);
  b.gen->building_id = 0;
  b.gen->current_resource = 2;
  b.rt.step(0.25f);
  EXPECT_EQ(stored_count(b, 0), 2);
  EXPECT_FALSE(b.logged_errors());
}

}  // namespace
}  // namespace vantorel::game
