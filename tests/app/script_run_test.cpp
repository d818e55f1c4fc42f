// Runs the real program headless with play scripts: a script that plays through reaches its end
// and exits 0; a wait that runs out or a bad line ends the run with the reason.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/app/program_run.hpp"
#include "tests/platform/child_process.hpp"
#include "tests/support/paths.hpp"

namespace vantorel::app {
namespace {

class script_run_test : public ::testing::Test {
protected:
  void SetUp() override {
    // A returning player, so the run goes straight to the map.
    test::save_returning_player(dir / "data");
  }

  // Plays the script headless; its exit status, with the output in `output`.
  int run(const std::string& script, const std::vector<std::string>& extra = {}) {
    return test::play_headless(dir, script, extra, output);
  }

  test::scratch_dir dir{"script_run"};
  std::string output;
};

TEST_F(script_run_test, a_script_of_walks_touches_and_presses_plays_to_its_end) {
  ASSERT_EQ(run("wait log \"Built Roads.\" within 120\n"
                "at 2s press View\n"
                "walk 30 0\n"
                "location 10.7769 106.7009\n"
                "touch 225 400\n"
                "drag 100 400 300 400 5\n"
                "wait 0.5\n"
                "quit\n"
                "press \"never reached\"\n"),
            0)
      << output;
  EXPECT_NE(output.find("Script line 1: saw \"Built Roads.\""), std::string::npos) << output;
  EXPECT_NE(output.find("Script line 2: press \"View\""), std::string::npos) << output;
}

TEST_F(script_run_test, a_wait_that_runs_out_ends_the_run_with_code_3_and_the_reason) {
  EXPECT_EQ(run("wait text \"Level 10\" within 1\n"), 3);
  EXPECT_NE(output.find("vantorel: script line 1: no label or button showed \"Level 10\" within 1 s"), std::string::npos)
      << output;
  EXPECT_EQ(run("wait 100\n", {"--frames", "10"}), 3);
  EXPECT_NE(output.find("the run ended (the frame limit) before the script did, at its line 1"), std::string::npos)
      << output;
}

TEST_F(script_run_test, a_bad_script_is_refused_before_the_run_starts) {
  const struct {
    std::string script;
    std::vector<std::string> extra;
    std::string message;
  } cases[] = {
      {"wait 1\nwalk east 3\n", {}, "script line 2: a distance in metres must be a decimal number"},
      {"screenshot a.png\n", {}, "the script takes screenshots, which need the window: leave out --headless"},
      {"walk 3 0\n", {"--location", "fixed:10.7769,106.7009"}, "the script moves the player, which needs --location keys"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(run(c.script, c.extra), 2);
    EXPECT_NE(output.find(c.message), std::string::npos) << output;
    EXPECT_EQ(output.find("Built"), std::string::npos) << "the game did not run";
  }
}

}  // namespace
}  // namespace vantorel::app
