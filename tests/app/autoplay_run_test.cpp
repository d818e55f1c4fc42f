// Runs the real program's built-in player headless from an empty data directory to level 10 on
// the bundled region, and reads the save file it leaves: every level goal met by play.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/platform/child_process.hpp"
#include "tests/support/paths.hpp"

namespace vantorel::app {
namespace {

TEST(autoplay_run, founds_an_empire_and_plays_it_to_level_10) {
  test::scratch_dir dir("autoplay");
  // The save file is flushed to disk at every write; in memory the hours of play take minutes.
  const std::filesystem::path data = std::filesystem::is_directory("/dev/shm")
                                         ? std::filesystem::path("/dev/shm") / dir.path().filename()
                                         : dir / "data";
  struct removed {
    std::filesystem::path p;
    ~removed() { std::filesystem::remove_all(p); }
  } cleanup{data};
  const std::vector<std::string> args = {std::string(VANTOREL_BINARY_DIR) + "/app/vantorel", "--headless", "--autoplay",
                                         "--seed", "7", "--dt", "1", "--data-dir", data.string()};
  const int status = test::child_process(args, (dir / "run.log").string()).wait();
  const std::string log = test::read_text(dir / "run.log");
  ASSERT_EQ(status, 0) << log.substr(log.size() > 20000 ? log.size() - 20000 : 0);
  for (int level = 2; level <= 10; ++level)
    EXPECT_NE(log.find("Autoplay: level " + std::to_string(level) + " at "), std::string::npos) << level;
  EXPECT_NE(log.find("Autoplay: level 10 reached after"), std::string::npos);

  const nlohmann::json save = nlohmann::json::parse(test::read_text(data / "user_data.json"));
  EXPECT_EQ(save.at("user_level").get<int>(), 10);
  std::map<std::string, int> types;
  for (const auto& b : save.at("building_obj")) ++types[b.at("building_type").get<std::string>()];
  EXPECT_GE(save.at("building_obj").size(), 31u);
  EXPECT_GE(types["city"], 6);
  EXPECT_GE(types["farm"], 12);
  EXPECT_GE(types["mine"], 8);
  EXPECT_GE(types["factory"], 5);
  std::vector<std::string> badges;
  for (const auto& a : save.at("achievement_obj")) badges.push_back(a.at("ach_name").get<std::string>());
  // Earned on the way: the tenth level, the tutorial read by level 5, ten view switches, five of
  // each of the four kinds.
  for (const char* name : {"Emperor", "Scholar", "Pilot", "Engineer"})
    EXPECT_NE(std::find(badges.begin(), badges.end(), name), badges.end()) << name;
}

TEST(autoplay_run, refuses_options_it_cannot_play_with) {
  test::scratch_dir dir("autoplay_options");
  std::ofstream(dir / "wait.txt") << "wait 1\n";
  const struct {
    std::vector<std::string> extra;
    std::string message;
  } cases[] = {
      {{"--location", "fixed:43.73,7.42"}, "--autoplay walks the player, which needs --location keys"},
      {{"--script", (dir / "wait.txt").string()}, "--autoplay and --script both play the game: give one"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {std::string(VANTOREL_BINARY_DIR) + "/app/vantorel", "--headless", "--autoplay",
                                     "--data-dir", (dir / "data").string()};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    EXPECT_EQ(test::child_process(args, (dir / "run.log").string()).wait(), 2);
    const std::string log = test::read_text(dir / "run.log");
    EXPECT_NE(log.find(c.message), std::string::npos) << log;
  }
}

}  // namespace
}  // namespace vantorel::app
