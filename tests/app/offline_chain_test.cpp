// Plays the real program headless on the bundled offline region: the start-up fetches the box
// around the player, the world lays it, and walking with the keys across the box's edge resets the
// world and brings the next box through the start-up again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/program_run.hpp"

namespace vantorel::app {
namespace {

class offline_chain_test : public ::testing::Test {
protected:
  void SetUp() override {
    test::save_returning_player(dir / "data");
    // The player's own things in the data directory.
    std::ofstream(dir / "data" / "notes.txt") << "mine";
    std::filesystem::create_directory(dir / "data" / "photos");
  }

  // Plays the script headless with a fixed seed; its exit status, with the output in `output`.
  int run(const std::string& script, const std::vector<std::string>& extra = {}) {
    return test::play_headless(dir, script, extra, output);
  }
  // Lines of the output that are exactly `line`.
  std::size_t count(const std::string& line) const {
    std::size_t n = 0;
    std::istringstream in(output);
    for (std::string l; std::getline(in, l);) n += l == line ? 1 : 0;
    return n;
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "data")) out.push_back(entry.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }

  test::scratch_dir dir{"offline_chain"};
  std::string output;
};

TEST_F(offline_chain_test, walking_north_across_two_box_edges_brings_each_next_box) {
  // 400 m north is 0.0036 degrees: each walk leaves the middle 0.006 degrees of the box.
  ASSERT_EQ(run("wait log \"Built Buildings.\" within 120\n"
                "walk 0 400\n"
                "wait log \"Reseting World.\" within 5\n"
                "wait 50\n"
                "walk 0 400\n"
                "wait 50\n"
                "quit\n"),
            0)
      << output;
  EXPECT_NE(output.find("Playing offline on monaco-2016-extract.osm.pbf"), std::string::npos) << output;
  EXPECT_EQ(count("Reseting World."), 2u) << output;
  EXPECT_EQ(count("Built Buildings."), 3u) << output;
  EXPECT_EQ(output.find("Error Code: 1001"), std::string::npos) << output;
  // The box of the last fix is stored; the player's own files survived every clearing.
  EXPECT_EQ(names(), (std::vector<std::string>{"key.43.752,,07.425.txt", "notes.txt", "photos", "user_data.json"}));
}

TEST_F(offline_chain_test, a_fix_outside_the_region_says_where_the_region_is_and_how_to_play_online) {
  ASSERT_EQ(run("wait log \"Built Roads.\" within 120\n"
                "location 52.52 13.405\n"
                "wait log \"outside the offline map\" within 30\n"
                "quit\n"),
            0)
      << output;
  EXPECT_NE(output.find("Error Code: 1001 - HTTP 400: the box 13.4,52.515,13.41,52.525 lies outside the offline map "
                        "monaco-2016-extract.osm.pbf, which covers latitudes 43.7100 to 43.7700 and longitudes 7.3490 "
                        "to 7.4910; walk back into it, or play online with --osm-api URL"),
            std::string::npos)
      << output;
}

TEST_F(offline_chain_test, a_map_file_of_the_players_own_is_played_offline_and_a_bad_one_is_refused) {
  const std::filesystem::path town = test::data_file("chertsey-api-reply.osm");
  ASSERT_EQ(run("wait log \"Built Roads.\" within 60\nquit\n", {"--map", town.string()}), 0) << output;
  EXPECT_NE(output.find("Playing offline on chertsey-api-reply.osm"), std::string::npos) << output;

  std::ofstream(dir / "broken.osm") << "<osm version=\"0.6\"><node id=";
  EXPECT_EQ(run("quit\n", {"--map", (dir / "broken.osm").string()}), 1);
  EXPECT_NE(output.find("vantorel: cannot read the map"), std::string::npos) << output;
}

}  // namespace
}  // namespace vantorel::app
