/*
 * Checks how the game world picks a map file, reads it and decides to throw itself away. A test
 * writes files into the data directory and enters the world at a fix, which also runs the first
 * frame and its edge check. The reader's centre is static: at zero it counts as unset, and that
 * changes which files are accepted. A reset logs, deletes the file in use, if there is one, stops
 * the location service, zeroes the centre and returns to the start-up scene at the next frame.
 * Other tests call chart_file directly to check the parsing alone.
 */
#include "game/map/map_reader.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/game/map/map_world.hpp"

namespace {

namespace fs = std::filesystem;
using vantorel::engine::vector3;
using vantorel::game::map_reader;
using vantorel::test::berlin_bounds;
using vantorel::test::berlin_map;
using vantorel::test::map_text;
using vantorel::test::map_world;

// The numbers are the north and east edges of a box of 0.01 degrees, 52.515 to 52.525 by 13.395 to
// 13.405. The usual fix, 52.52, 13.40, is its middle.
const char* const berlin_file = "key.52.525,,13.405.txt";

TEST_F(map_world, reads_the_file_whose_box_holds_the_fix) {
  const auto path = write(berlin_file, berlin_map());
  enter_world(52.52f, 13.40f);
  map_reader* r = reader();
  ASSERT_NE(r, nullptr);
  EXPECT_TRUE(r->is_ready());
  EXPECT_EQ(r->resource_file, std::vector<std::string>{path.string()});
  EXPECT_EQ(r->used_file, path.string());
  EXPECT_EQ(r->nodes.size(), 3u);
  ASSERT_EQ(r->ways.size(), 1u);
  EXPECT_TRUE(r->ways[0].is_boundary());
  EXPECT_EQ(r->bounds.max_lat(), 52.525f);
  // The shared centre is a copy of the bounds' own centre, so the comparison can be exact.
  EXPECT_TRUE(map_reader::centre.exactly(r->bounds.centre()));
  // With the fix unmoved the edge check passes each frame, and the file stays.
  rt.run_frames(5, 0.1f);
  EXPECT_EQ(scene_index(), 2);
  EXPECT_FALSE(rt.log().contains("Reseting World."));
  EXPECT_TRUE(fs::exists(path));
}

TEST_F(map_world, edge_check_keeps_an_inner_margin_of_0_002_degrees) {
  struct row {
    float lat, lon;
    bool resets;
  };
  // The inner box is 52.517 to 52.523 by 13.397 to 13.403, and each pair of rows stands 0.0001
  // degrees to either side of one of its edges.
  const row rows[] = {
      {52.5229f, 13.40f, false}, {52.5231f, 13.40f, true},  {52.5171f, 13.40f, false}, {52.5169f, 13.40f, true},
      {52.52f, 13.4029f, false}, {52.52f, 13.4031f, true},  {52.52f, 13.3971f, false}, {52.52f, 13.3969f, true},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.lat << ", " << r.lon);
    // A row that does not reset leaves the centre set, so it is cleared to make each row a first
    // start.
    map_reader::centre = vector3::zero();
    rt.log().clear();
    const auto path = write(berlin_file, berlin_map());
    enter_world(52.52f, 13.40f);
    ASSERT_TRUE(reader()->is_ready());
    // Noted before the fix moves, because a reset zeroes the centre and the log must show the old
    // value.
    const vector3 centre = map_reader::centre;
    const int stops = location().stop_calls();
    location().set_position(r.lat, r.lon);
    rt.step(0.1f);
    EXPECT_EQ(rt.log().count("Reseting World."), r.resets ? 1u : 0u);
    EXPECT_EQ(fs::exists(path), !r.resets);
    EXPECT_EQ(location().stop_calls(), stops + (r.resets ? 1 : 0));
    if (r.resets) {
      EXPECT_TRUE(map_reader::centre.exactly(vector3::zero()));
      // The order matters: the message, the deleted file, the centre before and the centre after.
      const std::vector<std::string> want{"Reseting World.", path.string(), vantorel::engine::to_string(centre),
                                          "(0.00, 0.00, 0.00)"};
      EXPECT_EQ(rt.log().texts(), want);
    }
    // The reset only asks for the scene; the change takes effect at this next frame.
    rt.step(0.1f);
    EXPECT_EQ(scene_index(), r.resets ? 1 : 2);
  }
}

TEST_F(map_world, first_start_takes_the_first_file_whatever_the_fix) {
  const auto path = write(berlin_file, berlin_map());
  // North of the file's edge at 52.525. With the centre unset the file is read without comparing
  // its box with the fix.
  enter_world(52.53f, 13.40f);
  EXPECT_TRUE(reader()->is_ready());
  EXPECT_EQ(reader()->nodes.size(), 3u);
  // The first frame's edge check finds the fix outside and throws the world away.
  EXPECT_EQ(rt.log().count("Reseting World."), 1u);
  EXPECT_FALSE(fs::exists(path));
  rt.step(0.1f);
  EXPECT_EQ(scene_index(), 1);
}

TEST_F(map_world, with_the_centre_set_a_file_away_from_the_fix_is_passed_over) {
  const auto path = write(berlin_file, berlin_map());
  // Any centre other than zero means a world was laid before, and then only a file whose box holds
  // the fix is read.
  map_reader::centre = vector3(1.0f, 0.0f, 1.0f);
  enter_world(52.53f, 13.40f);
  EXPECT_FALSE(reader()->is_ready());
  EXPECT_TRUE(reader()->nodes.empty());
  EXPECT_EQ(rt.log().count("Reseting World."), 1u);
  EXPECT_TRUE(fs::exists(path)) << "no file was used, so none is deleted";
}

TEST_F(map_world, of_two_files_holding_the_fix_the_last_listed_wins) {
  // The two boxes are shifted by 0.001 degrees, so both hold the fix. The second has a single
  // node, which makes the node count tell which file was read.
  write(berlin_file, berlin_map());
  write("key.52.526,,13.406.txt",
        map_text(R"(minlat="52.516" minlon="13.396" maxlat="52.526" maxlon="13.406")",
                 R"( <node id="5" visible="true" lat="52.52" lon="13.40"/>)"));
  enter_world(52.52f, 13.40f);
  // Directory order is unspecified, so the expectations follow the order found instead of assuming
  // one.
  const std::vector<std::string> order = listing();
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(reader()->resource_file, order);
  EXPECT_EQ(reader()->used_file, order.back());
  const bool berlin_last = fs::path(order.back()).filename() == berlin_file;
  EXPECT_EQ(reader()->nodes.size(), berlin_last ? 3u : 1u);
  EXPECT_TRUE(map_reader::centre.exactly(reader()->bounds.centre()));
  // 52.5235 is inside the inner box of the north-east file only: the box is the last file's too.
  location().set_position(52.5235f, 13.40f);
  rt.step(0.1f);
  // The inner box ends at 52.523 for the first file and at 52.524 for the second, so only the
  // first one resets here.
  EXPECT_EQ(rt.log().count("Reseting World."), berlin_last ? 1u : 0u);
}

TEST_F(map_world, no_map_file_resets_and_deletes_nothing) {
  write("user_data.json", "{}");
  // A directory whose name ends in ".txt" must not be listed as a map file.
  fs::create_directory(data / "folder.txt");
  enter_world(52.52f, 13.40f);
  EXPECT_FALSE(reader()->is_ready());
  EXPECT_TRUE(reader()->resource_file.empty());
  EXPECT_EQ(rt.log().count("Reseting World."), 1u);
  EXPECT_EQ(location().stop_calls(), 1);
  EXPECT_TRUE(fs::exists(data / "user_data.json"));
  EXPECT_TRUE(fs::exists(data / "folder.txt"));
  rt.step(0.1f);
  EXPECT_EQ(scene_index(), 1);
}

TEST_F(map_world, missing_data_directory_fails_without_reset) {
  // A directory that cannot be listed is a failure and not a lack of maps: the world stays, and
  // the service is not stopped for a new download.
  rt.set_data_dir(data / "missing");
  enter_world(52.52f, 13.40f);
  rt.run_frames(3, 0.1f);
  EXPECT_TRUE(rt.log().contains("Failed to Load."));
  EXPECT_FALSE(rt.log().contains("Reseting World."));
  EXPECT_FALSE(reader()->is_ready());
  EXPECT_EQ(location().stop_calls(), 0);
  EXPECT_EQ(scene_index(), 2);
}

TEST_F(map_world, an_empty_map_file_never_costs_the_good_one) {
  // The good file is listed first; the empty one's box holds the fix too.
  const auto good = write(berlin_file, berlin_map());
  // The first visit has only the good file and leaves the centre set, so on the second visit both
  // files are judged by their boxes.
  enter_world(52.52f, 13.40f);
  ASSERT_TRUE(reader()->is_ready());
  const auto empty = write("key.52.526,,13.406.txt", "");
  rt.load_scene_now("game_world");
  rt.step(0.1f);
  EXPECT_TRUE(reader()->is_ready());
  EXPECT_EQ(reader()->used_file, good.string());
  EXPECT_TRUE(fs::exists(good));
  // The empty file is deleted and the reader goes on to the good one, so no reset is needed.
  EXPECT_FALSE(fs::exists(empty));
  EXPECT_TRUE(rt.log().mentions("key.52.526,,13.406.txt: the file is empty"));
  EXPECT_FALSE(rt.log().contains("Reseting World."));
  EXPECT_EQ(scene_index(), 2);
}

TEST_F(map_world, a_centre_at_the_origin_counts_as_unset) {
  // Bounds symmetric about zero have their centre at the origin, which cannot be told from the
  // value that means unset.
  write("key.0.005,,0.005.txt",
        map_text(R"(minlat="-0.005" minlon="-0.005" maxlat="0.005" maxlon="0.005")",
                 R"( <node id="1" visible="true" lat="0" lon="0"/>)"));
  enter_world(0.0f, 0.0f);
  EXPECT_TRUE(reader()->is_ready());
  EXPECT_TRUE(map_reader::centre == vector3::zero());
  // The fix is well inside the box: only the centre test resets.
  EXPECT_EQ(rt.log().count("Reseting World."), 1u);
}

TEST_F(map_world, an_unset_centre_and_a_fix_near_the_edge_reset_twice_in_one_frame) {
  write("key.0.005,,0.005.txt",
        map_text(R"(minlat="-0.005" minlon="-0.005" maxlat="0.005" maxlon="0.005")",
                 R"( <node id="1" visible="true" lat="0" lon="0"/>)"));
  // Inside the box, but within 0.002 degrees of its west edge.
  enter_world(0.0f, -0.004f);
  EXPECT_TRUE(reader()->is_ready());
  EXPECT_EQ(rt.log().count("Reseting World."), 2u);
}

TEST_F(map_world, the_box_comes_from_the_file_name_not_the_directories_above_it) {
  // Both directory names hold ",," and ".txt", so reading the numbers from the whole path would go
  // wrong. The member is changed as well, because write() puts its files there.
  data = scratch.path() / "key.10.5,,20.5.txt.d" / "more,,7.txt";
  fs::create_directories(data);
  rt.set_data_dir(data);
  write(berlin_file, berlin_map());
  enter_world(52.52f, 13.40f);
  ASSERT_TRUE(reader()->is_ready());
  EXPECT_FALSE(rt.log().contains("Reseting World."));
  // Just past the inner edge at 52.523, which proves that the box is the one in the file's own
  // name.
  location().set_position(52.5231f, 13.40f);
  rt.step(0.1f);
  EXPECT_EQ(rt.log().count("Reseting World."), 1u);
}

TEST_F(map_world, a_txt_file_without_the_two_numbers_is_skipped_and_kept) {
  const auto notes = write("notes.txt", "shopping list");
  // The content is a good map, but without two numbers in the name it is never read. Such files
  // are logged and kept, unlike a map file that fails to read.
  const auto odd = write("key.north,,13.405.txt", berlin_map());
  enter_world(52.52f, 13.40f);
  EXPECT_TRUE(rt.log().mentions("notes.txt"));
  EXPECT_TRUE(rt.log().mentions("key.north,,13.405.txt"));
  EXPECT_FALSE(reader()->is_ready());
  EXPECT_EQ(rt.log().count("Reseting World."), 1u);
  EXPECT_TRUE(fs::exists(notes));
  EXPECT_TRUE(fs::exists(odd));
}

// Map texts that cannot be read, each with the reason a reader meets.
struct bad_map {
  const char* what;
  std::string text;
  const char* reason;  // what the error says, with the element and its place where there is one
};
// Each text is damaged in one way. The value 3e38 still fits a float, whose largest is about
// 3.4e38, so it parses and fails only when projected. The expected byte 152 depends on the length
// of what map_text and berlin_bounds put before the node, so a change there moves it.
std::vector<bad_map> bad_maps() {
  const std::string good = berlin_map();
  return {
      {"not well-formed", good.substr(0, good.size() / 2), "not well-formed XML"},
      {"not XML at all", "<html>Bad Gateway", "not well-formed XML"},
      {"no bounds", "<osm version=\"0.6\"><node id=\"1\" lat=\"52.52\" lon=\"13.40\"/></osm>", "no /osm/bounds element"},
      {"bounds without maxlon", map_text(R"(minlat="52.515" minlon="13.395" maxlat="52.525")", ""), "maxlon"},
      {"a node without lat", map_text(berlin_bounds, R"(<node id="1" lon="13.40"/>)"), "node 1 at byte "},
      {"levels 2;3", map_text(berlin_bounds, R"(<way id="1" visible="true"><tag k="building:levels" v="2;3"/></way>)"),
       "way 1 at byte "},
      {"a way without visible", map_text(berlin_bounds, R"(<way id="1"><nd ref="1"/></way>)"), "way 1 at byte "},
      {"empty", "", "not well-formed XML"},
      {"bounds off the plane", map_text(R"(minlat="52.515" minlon="3e38" maxlat="52.525" maxlon="13.405")", ""),
       "bounds 52.515, 3e38 to 52.525, 13.405 do not project to a finite centre"},
      {"bounds spanning the float range",
       map_text(R"(minlat="52.515" minlon="-3e38" maxlat="52.525" maxlon="3e38")", ""), "do not project to a finite centre"},
      {"a node off the plane", map_text(berlin_bounds, R"(<node id="1" lat="52.52" lon="3e38"/>)"),
       "node 1 at byte 152: lat 52.52, lon 3e38 does not project to a finite point"},
      {"a node at nan", map_text(berlin_bounds, R"(<node id="1" lat="nan" lon="13.40"/>)"), "node 1 at byte "},
  };
}

TEST_F(map_world, a_failed_read_leaves_the_world_model_as_it_was) {
  map_reader r;
  // One good read fills the model, and the same reader then takes all the bad texts in turn. A
  // read that stored anything before it had checked the whole text would show up in the counts,
  // the bounds or the shared centre.
  r.chart_file(berlin_map());
  const vector3 centre = map_reader::centre;
  for (const bad_map& bad : bad_maps()) {
    SCOPED_TRACE(bad.what);
    try {
      r.chart_file(bad.text);
      ADD_FAILURE() << "read";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(bad.reason), std::string::npos) << e.what();
    }
    EXPECT_EQ(r.nodes.size(), 3u);
    EXPECT_EQ(r.ways.size(), 1u);
    EXPECT_EQ(r.bounds.max_lat(), 52.525f);
    EXPECT_TRUE(map_reader::centre.exactly(centre));
  }
}

TEST_F(map_world, an_unreadable_map_file_is_deleted_and_the_world_resets) {
  for (const bad_map& bad : bad_maps()) {
    SCOPED_TRACE(bad.what);
    // Unset, so the file is tried whatever its box, and the check for a zero centre below means
    // the failed read did not set it.
    map_reader::centre = vector3::zero();
    rt.log().clear();
    const auto path = write(berlin_file, bad.text);
    enter_world(52.52f, 13.40f);
    EXPECT_FALSE(reader()->is_ready());
    EXPECT_TRUE(reader()->nodes.empty());
    EXPECT_TRUE(map_reader::centre.exactly(vector3::zero()));
    // Deleting the file matters: the next visit would otherwise meet the same unreadable map
    // again.
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(rt.log().mentions(berlin_file));
    EXPECT_EQ(rt.log().count("Reseting World."), 1u);
    rt.step(0.1f);
    EXPECT_EQ(scene_index(), 1);
  }
}

TEST_F(map_world, an_unreadable_map_file_gives_way_to_the_next) {
  for (const bad_map& bad : bad_maps()) {
    SCOPED_TRACE(bad.what);
    map_reader::centre = vector3::zero();
    rt.log().clear();
    const auto good = write(berlin_file, berlin_map());
    // Its box holds the fix too, so the reader has reason to try it; the result must be the same
    // whichever of the two is listed first.
    const auto broken = write("key.52.526,,13.406.txt", bad.text);
    enter_world(52.52f, 13.40f);
    ASSERT_TRUE(reader()->is_ready());
    EXPECT_EQ(reader()->used_file, good.string());
    EXPECT_EQ(reader()->nodes.size(), 3u);
    EXPECT_TRUE(map_reader::centre.exactly(reader()->bounds.centre()));
    EXPECT_TRUE(fs::exists(good));
    EXPECT_FALSE(fs::exists(broken));
    EXPECT_FALSE(rt.log().contains("Reseting World."));
    // A successful visit keeps the good file, so the row removes it itself.
    fs::remove(good);
  }
}

TEST_F(map_world, the_dictionary_keeps_the_later_of_two_nodes_with_one_id) {
  map_reader r;
  r.chart_file(map_text(berlin_bounds, R"(
 <node id="4" visible="true" lat="52.516" lon="13.396"/>
 <node id="4" visible="true" lat="52.518" lon="13.398"/>
 <way id="9" visible="true"><nd ref="4"/><nd ref="77"/></way>
 <way id="9" visible="true"><nd ref="4"/></way>)"));
  // Nodes are keyed by id, so the second node 4 replaces the first and its latitude 52.518
  // remains. Ways are a plain list and keep both entries.
  ASSERT_EQ(r.nodes.size(), 1u);
  EXPECT_EQ(r.nodes.at(4).latitude(), 52.518f);
  ASSERT_EQ(r.ways.size(), 2u) << "ways with repeated ids are all kept";
  // Code that follows a way must expect ids, like 77 here, that are not among the nodes.
  EXPECT_EQ(r.ways[0].node_ids().size(), 2u) << "a ref to a missing node is kept as it stands";
}

TEST_F(map_world, reads_a_real_api_reply) {
  // Üsküdar, Istanbul: bounds 41.01037..41.01213 N, 29.08863..29.09276 E.
  fs::copy_file(vantorel::test::data_file("istanbul-uskudar-api-reply.osm"), data / "key.41.015,,29.095.txt");
  // The edge check goes by the file name: 41.015 and 29.095 give an inner box of 41.007 to 41.013
  // by 29.087 to 29.093, which holds this fix. The reply's own bounds are only 0.00176 degrees
  // high, less than the two margins of 0.002 together, so no fix could pass a check against them.
  enter_world(41.0112f, 29.0907f);
  map_reader* r = reader();
  ASSERT_TRUE(r->is_ready());
  EXPECT_EQ(r->nodes.size(), 144u);
  ASSERT_EQ(r->ways.size(), 23u);
  EXPECT_EQ(r->ways[0].id(), 140237348u);
  EXPECT_EQ(r->ways[0].node_ids().front(), 993569378u);
  int roads = 0, closed = 0;
  for (const auto& w : r->ways) {
    // Each test gives a bool, which adds 1 for a match and 0 otherwise.
    roads += w.is_road();
    closed += w.is_boundary();
    EXPECT_TRUE(w.visible());
    for (const auto id : w.node_ids()) EXPECT_TRUE(r->nodes.contains(id)) << id;
  }
  EXPECT_EQ(roads, 21);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(r->nodes.at(927955141).latitude(), 41.0108171f);
  EXPECT_EQ(r->bounds.min_lon(), 29.08863f);
  rt.run_frames(3, 0.1f);
  EXPECT_FALSE(rt.log().contains("Reseting World."));
}

}  // namespace
