/*
 * Feeds script text to parse_play_script and checks both what it yields and how it refuses. One
 * long script covers the accepted forms and is read back by index, with the defaults for parts
 * left out. A table of bad lines then checks the wording of the std::invalid_argument that each
 * one raises. The last test expects the same exception type from read_play_script for a path that
 * does not exist.
 */
#include "app/play_script.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vantorel::app {
namespace {

using kind = script_action::kind;

TEST(play_script, reads_every_action_with_its_timing_and_skips_comments) {
  const play_script s = parse_play_script(
      "# a new player\n"
      "\n"
      "at 2s press \"Create Empire\"   # the form's button\n"
      "at 120 type empire_name \"Rome \\\"Nova\\\"\"\n"
      "type x\n"
      "touch 225 400\n"
      "drag 100 400 300 400 20\n"
      "drag 1 2 3 4\n"
      "location 43.7384 7.4246\n"
      "walk 30 -10\n"
      "screenshot out.png\n"
      "wait 1.5\n"
      "wait text \"Level 2\" within 90\n"
      "wait log Built\n"
      "quit\n");
  // The comment and the blank line yield no action, so 15 lines of text give 13. ASSERT stops the
  // test on a mismatch, because the checks below index into the vector.
  ASSERT_EQ(s.actions.size(), 13u);
  const script_action& press = s.actions[0];
  EXPECT_EQ(press.what, kind::press);
  EXPECT_EQ(press.line, 3);
  EXPECT_EQ(press.text, "Create Empire");
  EXPECT_EQ(press.at_seconds, 2.0);
  // The suffix picks the clock: "2s" sets at_seconds and leaves at_frame empty, while the bare 120
  // below sets at_frame.
  EXPECT_FALSE(press.at_frame);
  EXPECT_EQ(s.actions[1].at_frame, 120);
  EXPECT_EQ(s.actions[1].target, "empire_name");
  EXPECT_EQ(s.actions[1].text, "Rome \"Nova\"");
  // With a single word, type has no target and the word is the text.
  EXPECT_EQ(s.actions[2].target, "");
  EXPECT_EQ(s.actions[2].text, "x");
  EXPECT_EQ(s.actions[3].numbers, (std::vector<double>{225, 400}));
  EXPECT_EQ(s.actions[4].frames, 20);
  // A drag without a fifth number takes 10 frames.
  EXPECT_EQ(s.actions[5].frames, 10);
  EXPECT_EQ(s.actions[6].numbers, (std::vector<double>{43.7384, 7.4246}));
  EXPECT_EQ(s.actions[7].numbers, (std::vector<double>{30, -10}));
  EXPECT_EQ(s.actions[8].text, "out.png");
  EXPECT_EQ(s.actions[9].numbers, (std::vector<double>{1.5}));
  EXPECT_EQ(s.actions[10].what, kind::wait_text);
  EXPECT_EQ(s.actions[10].limit_seconds, 90.0);
  EXPECT_EQ(s.actions[11].what, kind::wait_log);
  // Without "within", the wait gets a limit of 60 seconds.
  EXPECT_EQ(s.actions[11].limit_seconds, 60.0);
  EXPECT_EQ(s.actions[12].what, kind::quit);
  EXPECT_TRUE(s.moves_player());
  EXPECT_TRUE(s.takes_screenshots());
  EXPECT_FALSE(parse_play_script("press View\n").moves_player());
}

TEST(play_script, a_bad_line_is_named_with_its_number_and_what_is_wrong) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"jump 3", "script line 1: unknown action \"jump\""},
      {"press", "script line 1: expected press LABEL"},
      {"\n\npress \"View", "script line 3: a quote is not closed"},
      {"touch 1", "script line 1: expected touch X Y"},
      {"touch 1e3 4", "a screen coordinate must be a decimal number such as -33.865, not \"1e3\""},
      {"wait .5", "a time in seconds must be a decimal number such as -33.865, not \".5\""},
      {"walk +3 0", "not \"+3\""},
      {"touch 0x10 4", "not \"0x10\""},
      {"touch nan 4", "not \"nan\""},
      {"touch 1. 4", "not \"1.\""},
      {"walk inf 0", "not \"inf\""},
      {"location 91 0", "a latitude lies from -85 to 85, not 91"},
      {"location 10 181", "a longitude lies from -180 to 180"},
      {"wait -1", "a time cannot be negative"},
      {"wait text \"Level\" after 3", "expected wait text TEXT [within SECONDS]"},
      {"wait log \"\"", "the awaited text is empty"},
      {"at 0 press View", "a frame must be a whole number from 1"},
      {"at 1.5 press View", "a frame must be a whole number from 1"},
      {"at xs press View", "a time in seconds must be a decimal number"},
      {"at 3", "expected \"at FRAME ACTION\""},
      {"drag 1 2 3 4 0", "the frames of a drag must be a whole number from 1"},
      {"quit now", "expected quit alone"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      parse_play_script(c.text);
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
      // The table holds substrings, so a row may leave out the "script line N: " prefix.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST(play_script, a_missing_file_says_so) {
  EXPECT_THROW(read_play_script("no/such/script.txt"), std::invalid_argument);
}

}  // namespace
}  // namespace vantorel::app
