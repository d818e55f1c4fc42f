// The game world's economy as a player meets it, by touches on the screen: the building menu, the
// stock, collecting, rising levels, a returning player's buildings and a save file that cannot
// be read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/line_renderer.hpp"
#include "engine/scene.hpp"
#include "engine/scene_object.hpp"
#include "engine/simulated_location.hpp"
#include "engine/ui.hpp"
#include "game/economy/collect_resources.hpp"
#include "game/economy/place_building.hpp"
#include "game/economy/resource_generation.hpp"
#include "game/geometry/building_maker.hpp"
#include "game/geometry/camera_movement.hpp"
#include "game/geometry/road_maker.hpp"
#include "game/map/map_reader.hpp"
#include "game/save/save_file.hpp"
#include "game/save/save_members.hpp"
#include "game/ui/cycle_buildings.hpp"
#include "game/ui/cycle_buildings_tutorial.hpp"
#include "game/ui/open_menu.hpp"
#include "scenes/game_world.hpp"
#include "scenes/tutorial.hpp"
#include "tests/support/on_screen.hpp"
#include "tests/support/paths.hpp"

namespace vantorel::scenes {
namespace {

const engine::vector2 phone{450.0f, 800.0f};
constexpr float start_lat = 52.52f;
constexpr float start_lon = 13.405f;
// About 110 m of the map south of the start: far enough from the last building to build again.
constexpr float step_south = 0.0006f;

std::string account(int level, const std::string& buildings) {
  return R"({"user_name":"Ana","empire_name":"Vantoria","capital_name":"Kirchberg","user_level":)" +
         std::to_string(level) +
         R"(,"buildings":0,"battles":0,"pawns":202,"food":546,"coal":1984,"gears":19,"hacker":false,)"
         R"("last_battle":"20261223","building_obj":[)" +
         buildings + R"(],"achievement_obj":[]})";
}

// The game world of a player whose save file holds `save`, on a map of one road around the start.
struct world {
  test::scratch_dir dir{"economy_scene"};
  engine::runtime rt;

  explicit world(const std::string& save) {
    game::map_reader::centre = {};
    game::building_maker::buildings_built = false;
    game::road_maker::roads_built = false;
    game::camera_movement::camera_state = "low";
    game::open_menu::tutorial_achievement = false;
    game::cycle_buildings_tutorial::current_canvas_num = 0;
    game::cycle_buildings::current_canvas_num = 0;
    game::collect_resources::stock_loaded = false;
    game::place_building::achievement_stubborn = 0;
    rt.set_data_dir(dir.path());
    rt.set_screen({450, 800});
    rt.clock().set_local(2024, 3, 3, 14, 5, 0.0, std::chrono::minutes(60));
    walk_to(start_lat, start_lon);
    std::ofstream(dir / "key.52.525,,13.410.txt")
        << R"(<osm><bounds minlat="52.515" minlon="13.400" maxlat="52.525" maxlon="13.410"/>)"
        << R"(<node id="5" visible="true" lat="52.5190" lon="13.4030"/>)"
        << R"(<node id="6" visible="true" lat="52.5210" lon="13.4070"/>)"
        << R"(<way id="11" visible="true"><nd ref="5"/><nd ref="6"/><tag k="highway" v="residential"/></way></osm>)";
    std::ofstream(game::save_file_path(rt)) << save;
    register_game_world(rt);
    rt.load_scene_now(game_world_index);
    // Past the loading canvas.
    for (int i = 0; i < 400 && shown("loading_canvas"); ++i) rt.step(1.0f / 60.0f);
    EXPECT_FALSE(shown("loading_canvas"));
    if (shown("tutorial")) touch(tutorial_text::close);
  }
  ~world() {
    game::open_menu::tutorial_achievement = false;
    game::cycle_buildings::current_canvas_num = 0;
    game::camera_movement::camera_state = "low";
  }

  void walk_to(float lat, float lon) {
    rt.location_as<engine::simulated_location>().set_position(lat, lon);
    // The marker follows the fix once a second.
    rt.run_frames(60, 0.02f);
  }
  bool shown(const std::string& name) const { return rt.find_object(name) != nullptr; }
  // Touches the centre of the shown button labelled `label`, then lets a frame pass.
  void touch(const std::string& label) {
    for (engine::button* b : rt.current().find_components<engine::button>())
      if (b->label == label && b->owner().active_in_hierarchy()) {
        // Pop-ups lie over each other: the touch lands on the one on top, whose button reads the same.
        const engine::button* pressed = engine::touch_ui(rt.current(), phone, engine::screen_box_of(*b, phone).centre());
        EXPECT_TRUE(pressed != nullptr && pressed->label == label) << label;
        rt.step(0.02f);
        return;
      }
    ADD_FAILURE() << "no button " << label << " is shown";
  }
  std::string text_of(const std::string& name) const {
    const engine::scene_object* o = rt.find_object(name);
    return o == nullptr ? "(hidden)" : o->get_component<engine::text_label>()->text;
  }
  game::save_document save() { return game::load_save_file(rt); }
  std::vector<std::string> stored_types() {
    std::vector<std::string> types;
    const game::save_document file = save();
    for (const auto& element : game::read_array(file, "building_obj"))
      types.push_back(game::read_string(element, "building_type"));
    return types;
  }
  // The placed or restored buildings standing in the world (the templates are not).
  std::vector<game::resource_generation*> buildings() const {
    std::vector<game::resource_generation*> out;
    for (auto* b : rt.current().find_components<game::resource_generation>())
      if (b->building_id >= 0) out.push_back(b);
    return out;
  }
  // Builds what the menu's shown page offers, here, and closes what the placement opened.
  void build_here(const std::string& type) {
    touch("Build");
    ASSERT_TRUE(shown(type + "_page"));
    touch("Build here");
    ASSERT_TRUE(shown(type + "_built")) << type;
    touch("OK");
    while (shown("level_up")) touch("OK");
    touch("Close");
  }
};

TEST(economy_scene, a_new_player_builds_a_city_and_farms_collects_and_rises_two_levels) {
  world w(account(1, ""));
  EXPECT_EQ(w.text_of("header_empire"), "Vantoria");
  EXPECT_EQ(w.text_of("header_level"), "1");
  EXPECT_EQ(w.text_of("stock_pawn"), ": 202");

  // The first page is the city's, and the starting stock pays it.
  w.touch("Build");
  ASSERT_TRUE(w.shown("city_page"));
  EXPECT_EQ(w.text_of("city_buildable"), "[O]");
  EXPECT_EQ(w.text_of("city_page_pawn_cost"), ": 50");
  // The farm's page is locked at level 1.
  w.touch(">");
  EXPECT_TRUE(w.shown("city_page"));
  w.touch("Build here");
  EXPECT_TRUE(w.shown("city_built")) << testing::PrintToString(w.rt.log().texts());
  EXPECT_EQ(w.stored_types(), (std::vector<std::string>{"city"}));
  EXPECT_EQ(game::read_int(w.save(), "pawns"), 152);
  EXPECT_EQ(w.text_of("stock_pawn"), ": 152");
  // A second city on the same spot is refused.
  w.touch("Build here");
  EXPECT_TRUE(w.shown("city_too_close"));
  EXPECT_EQ(w.buildings().size(), 1u);

  // The city raises the level, and the farm's page opens.
  EXPECT_TRUE(w.shown("level_up"));
  EXPECT_EQ(w.text_of("header_level"), "2");
  EXPECT_EQ(game::read_int(w.save(), "user_level"), 2);
  while (w.shown("city_too_close") || w.shown("city_built") || w.shown("level_up")) w.touch("OK");
  w.touch(">");
  ASSERT_TRUE(w.shown("farm_page"));
  w.touch("Close");

  for (int farm = 1; farm <= 3; ++farm) {
    w.walk_to(start_lat - step_south * static_cast<float>(farm), start_lon);
    w.build_here("farm");
  }
  EXPECT_EQ(w.stored_types(), (std::vector<std::string>{"city", "farm", "farm", "farm"}));
  EXPECT_EQ(game::read_int(w.save(), "user_level"), 3);
  EXPECT_EQ(w.text_of("stock_food"), ": 356");

  // Standing at the last farm, its first unit of food comes in once made.
  for (int i = 0; i < 330; ++i) w.rt.step(0.1f);
  EXPECT_EQ(w.text_of("stock_food"), ": 357");
  EXPECT_EQ(game::read_int(w.save(), "food"), 357);
}

TEST(economy_scene, a_player_short_of_stock_is_told_so_and_nothing_is_built) {
  std::string poor = account(1, "");
  poor.replace(poor.find("\"pawns\":202"), 11, "\"pawns\":49");
  world w(poor);
  w.touch("Build");
  EXPECT_EQ(w.text_of("city_buildable"), "[X]");
  w.touch("Build here");
  EXPECT_TRUE(w.shown("city_lacking"));
  EXPECT_TRUE(w.stored_types().empty());
  EXPECT_EQ(game::read_int(w.save(), "pawns"), 49);
  w.touch("OK");
  EXPECT_FALSE(w.shown("city_lacking"));
}

TEST(economy_scene, a_returning_player_finds_their_buildings_where_they_built_them) {
  const std::string farm =
      R"({"building_type":"farm","latitude":52.5194,"longitude":13.405,"storage":3,"date":"2024-03-03T14:00:00+01:00"})";
  const std::string city =
      R"({"building_type":"city","latitude":52.52,"longitude":13.405,"storage":0,"date":"2024-03-03T14:04:00+01:00"})";
  world w(account(2, farm + "," + city));
  const auto standing = w.buildings();
  ASSERT_EQ(standing.size(), 2u);
  EXPECT_EQ(standing[0]->owner().name(), "farm");
  EXPECT_EQ(standing[1]->owner().name(), "city");
  // The city stands where the player does; the farm south of it.
  EXPECT_NEAR(standing[1]->owner().position().x, 0.0f, 0.5f);
  EXPECT_NEAR(standing[1]->owner().position().z, 0.0f, 0.5f);
  EXPECT_LT(standing[0]->owner().position().z, -50.0f);
  // Five minutes away made ten units; the stored three and the catch-up count the farm's units.
  EXPECT_GE(standing[0]->current_resource, 3);
  // Each building's ring lies around where it stands, as wide as the reach of collection.
  for (const auto* b : standing) {
    SCOPED_TRACE(b->owner().name());
    const engine::line_renderer* ring = nullptr;
    for (const auto* child : b->owner().children())
      if (child->name() == "collection_ring") ring = child->get_component<engine::line_renderer>();
    ASSERT_NE(ring, nullptr);
    ASSERT_FALSE(ring->positions.empty());
    const engine::vector3 at = b->owner().position();
    EXPECT_NEAR(ring->positions[0].x, at.x + 25.0f, 0.01f);
    EXPECT_NEAR(ring->positions[0].z, at.z, 0.01f);
  }
  EXPECT_EQ(w.text_of("header_level"), "2");
  EXPECT_FALSE(w.shown("save_unreadable"));
}

TEST(economy_scene, a_save_file_that_cannot_be_read_is_named_on_screen_and_left_alone) {
  const std::string broken = account(3, "").substr(0, 60);
  world w(broken);
  ASSERT_TRUE(w.shown("save_unreadable"));
  const std::string path = game::save_file_path(w.rt);
  EXPECT_NE(w.text_of("save_unreadable_text").find(path), std::string::npos);
  // Nothing the player does writes over it.
  w.touch("Close");
  w.touch("Build");
  w.touch("Build here");
  for (int i = 0; i < 100; ++i) w.rt.step(0.1f);
  EXPECT_EQ(test::read_text(path), broken);
  EXPECT_TRUE(w.buildings().empty());
}

TEST(economy_scene, a_damaged_save_keeps_what_it_holds_and_the_rest_still_plays) {
  // Where the player stands, so a new building there is refused as too close.
  const std::string city =
      R"({"building_type":"city","latitude":52.52,"longitude":13.405,"storage":0,"date":"2024-03-03T14:04:00+01:00"})";
  const std::string untyped = R"({"latitude":52.519,"longitude":13.404,"storage":0,"date":"2024-03-03T14:04:00+01:00"})";
  const std::string not_a_template =
      R"({"building_type":"header","latitude":52.519,"longitude":13.404,"storage":0,"date":"2024-03-03T14:04:00+01:00"})";
  std::string coal_as_text = account(1, city);
  coal_as_text.replace(coal_as_text.find("\"coal\":1984"), 11, "\"coal\":\"lots\"");
  std::string nameless_badge = account(1, city);
  nameless_badge.replace(nameless_badge.find("\"achievement_obj\":[]"), 20,
                         R"("achievement_obj":[{"ach_date":"2024-03-03T14:04:00+01:00"}])");
  struct row {
    const char* name;
    std::string save;
    std::size_t standing;  // buildings restored
    int level;             // after a few frames
    const char* buildable;
    bool warned;  // the panel says what cannot be read
  };
  const row rows[] = {
      // The stock cannot be read whole: the opening step stops, nothing is paid from the stock
      // and the stored gears stay; the level still rises from the stored city.
      {"coal as text", coal_as_text, 0, 2, "[X]", true},
      {"a building without a type", account(1, untyped + "," + city), 1, 2, "[O]", false},
      {"a type that names no template", account(1, not_a_template + "," + city), 1, 2, "[O]", false},
      {"an achievement without a name", nameless_badge, 1, 2, "[O]", false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    world w(r.save);
    EXPECT_EQ(w.shown("save_unreadable"), r.warned);
    if (r.warned) w.touch("Close");
    w.rt.run_frames(10, 0.02f);
    EXPECT_EQ(w.buildings().size(), r.standing);
    EXPECT_EQ(game::read_int(w.save(), "user_level"), r.level);
    while (w.shown("level_up")) w.touch("OK");
    w.walk_to(start_lat, start_lon);
    w.touch("Build");
    EXPECT_EQ(w.text_of("city_buildable"), r.buildable);
    w.touch("Build here");
    EXPECT_EQ(w.buildings().size(), r.standing);
    EXPECT_EQ(game::read_int(w.save(), "gears"), 19);
  }
}

TEST(economy_scene, the_hacker_button_from_level_7_earns_its_badge_with_a_pop_up) {
  {
    world w(account(6, ""));
    EXPECT_FALSE(w.shown("hacker_button"));
  }
  world w(account(7, ""));
  w.touch("Hack");
  w.rt.step(0.02f);
  ASSERT_TRUE(w.shown("HackerMan_earned"));
  const game::save_document file = w.save();
  EXPECT_TRUE(game::read_member(file, "hacker").get<bool>());
  ASSERT_EQ(game::read_array(file, "achievement_obj").size(), 1u);
  EXPECT_EQ(game::read_string(game::read_element(file, "achievement_obj", 0), "ach_name"), "HackerMan");
  w.touch("OK");
  w.touch("Badges");
  EXPECT_TRUE(w.shown("HackerMan_badge"));
  EXPECT_FALSE(w.shown("Farmer_badge"));
}

TEST(economy_scene, the_economy_panels_and_buttons_lie_on_a_phone_screen) {
  world w(account(7, ""));
  for (const char* label : {"Build", "Stock", "Badges", "Hack"}) {
    SCOPED_TRACE(label);
    bool found = false;
    for (engine::button* b : w.rt.current().find_components<engine::button>())
      if (b->label == label) {
        test::expect_on_screen(*b, phone);
        found = true;
      }
    EXPECT_TRUE(found);
  }
  w.touch("Build");
  for (const char* page : {"city_page", "header"}) {
    SCOPED_TRACE(page);
    ASSERT_TRUE(w.shown(page));
    test::expect_on_screen(*w.rt.find_object(page)->get_component<engine::image>(), phone);
  }
  // The stock slides in from beyond the right edge and out again.
  const float closed = w.rt.find_object("resource_panel")->position().x;
  w.touch("Stock");
  test::expect_on_screen(*w.rt.find_object("resource_panel")->get_component<engine::image>(), phone);
  w.touch("Stock");
  EXPECT_FLOAT_EQ(w.rt.find_object("resource_panel")->position().x, closed);
}

}  // namespace
}  // namespace vantorel::scenes
