// The program's session: the random generator it starts with.
#include "app/game_session.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/random_source.hpp"
#include "tests/support/paths.hpp"

namespace vantorel::app {
namespace {

// Puts the program's name, headless mode and the scratch data directory ahead of the test's own
// arguments, then parses them as a command line. The pointers in argv refer to the strings in
// args, so args must not change once they are taken. A parse without options throws its message,
// which fails the test before the empty optional is read.
program_options options(std::vector<std::string> args, const test::scratch_dir& dir) {
  args.insert(args.begin(), {"vantorel", "--headless", "--data-dir", dir.path().string()});
  std::vector<const char*> argv;
  for (const auto& a : args) argv.push_back(a.c_str());
  const parsed_command_line p =
      parse_command_line(static_cast<int>(argv.size()), argv.data(), [](const char*) -> const char* { return nullptr; });
  if (!p.options) throw std::runtime_error(p.message);
  return *p.options;
}

// Taking values advances the generator, so a second call on the same one continues the sequence.
std::vector<float> draws(engine::random_source& random) {
  std::vector<float> values;
  for (int i = 0; i < 8; ++i) values.push_back(random.value());
  return values;
}

// The seed the session wrote to its log, read back from the line.
std::uint32_t logged_seed(engine::runtime& rt) {
  // The prefix is 13 characters long, and stoul stops at the first non-digit, so text after the
  // number does no harm.
  for (const std::string& line : rt.log().texts())
    if (line.rfind("Random seed: ", 0) == 0) return static_cast<std::uint32_t>(std::stoul(line.substr(13)));
  throw std::runtime_error("no seed in the log");
}

TEST(game_session, a_given_seed_repeats_the_draws) {
  test::scratch_dir dir{"session"};
  game_session first(options({"--seed", "7"}, dir));
  game_session second(options({"--seed", "7"}, dir));
  // Equality with a fresh generator also shows that the session has drawn nothing by itself before
  // the test does.
  engine::random_source seven(7);
  const std::vector<float> expected = draws(seven);
  EXPECT_EQ(draws(first.rt().random()), expected);
  EXPECT_EQ(draws(second.rt().random()), expected);
  EXPECT_EQ(logged_seed(first.rt()), 7u);
}

TEST(game_session, without_a_seed_each_run_draws_anew_and_logs_how_to_repeat_it) {
  test::scratch_dir dir{"session"};
  game_session first(options({}, dir));
  game_session second(options({}, dir));
  const std::uint32_t a = logged_seed(first.rt());
  const std::uint32_t b = logged_seed(second.rt());
  EXPECT_NE(a, b);
  // Before, every run started from the generator's fixed seed, whose first draw never placed the enemy.
  engine::random_source fixed;
  EXPECT_NE(draws(first.rt().random()), draws(fixed));
  // Replaying from the logged number proves it is the seed in use.
  engine::random_source replay(b);
  EXPECT_EQ(draws(second.rt().random()), draws(replay));
  EXPECT_TRUE(first.rt().log().mentions("(--seed " + std::to_string(a) + " repeats this run)"));
}

}  // namespace
}  // namespace vantorel::app
