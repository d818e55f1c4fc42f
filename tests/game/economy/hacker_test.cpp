/*
 * Runs the hacker button and the achievement script side by side in a world with a save file. One
 * test steps a frame at several levels and looks at the button; the other presses it, checks what
 * the press wrote, then steps once more to see the achievement arrive.
 */
#include "game/economy/hacker.hpp"

#include <gtest/gtest.h>

#include "game/economy/achievement.hpp"
#include "game/save/save_members.hpp"
#include "tests/game/economy/economy_world.hpp"

namespace vantorel::game {
namespace {

using test_support::economy_world;

struct hacker_world : economy_world {
  hacker* button = nullptr;
  achievement* badges = nullptr;
  engine::audio_source* earned_sound = nullptr;

  explicit hacker_world(int level) {
    save_document account = test_support::fresh_account();
    account["user_level"] = level;
    write(account);
    load([this](engine::scene& s) {
      auto& object = s.create_object("hacker_button");
      button = &object.add_component<hacker>();
      button->self = &object;

      // The first audio source is added only to take the first place on the object, because
      // earned_sound must be the second one.
      auto& holder = s.create_object("achievements");
      holder.add_component<engine::audio_source>();
      earned_sound = &holder.add_component<engine::audio_source>();
      badges = &holder.add_component<achievement>();
      engine::scene_object** wired[] = {&badges->ach_one,       &badges->ach_two,        &badges->ach_three,
                                        &badges->ach_four,      &badges->ach_five,       &badges->ach_six,
                                        &badges->ach_seven,     &badges->ach_eight,      &badges->ach_nine,
                                        &badges->ach_ten,       &badges->ach_one_popup,  &badges->ach_two_popup,
                                        &badges->ach_three_popup, &badges->ach_four_popup, &badges->ach_five_popup,
                                        &badges->ach_six_popup, &badges->ach_seven_popup, &badges->ach_eight_popup,
                                        &badges->ach_nine_popup, &badges->ach_ten_popup};
      for (auto* field : wired) *field = test_support::hidden(s, "badge");
    });
  }
};

TEST(hacker, the_button_shows_from_level_seven) {
  // The rows stand on both sides of the limit: 6 still hides the button and 7 shows it, while 10
  // checks that it stays shown above the limit.
  const std::pair<int, bool> rows[] = {{1, false}, {6, false}, {7, true}, {10, true}};
  for (const auto& [level, shown] : rows) {
    SCOPED_TRACE(level);
    hacker_world w(level);
    w.rt.step(0.02f);
    EXPECT_EQ(w.button->self->active_self(), shown);
  }
}

TEST(hacker, pressing_sets_the_flag_and_hacker_man_follows_in_the_next_frame) {
  hacker_world w(8);
  // This frame shows that level 8 alone does not earn the fifth badge; the flag has to be set
  // first.
  w.rt.step(0.02f);
  EXPECT_FALSE(w.badges->ach_five->active_self());
  w.button->clicked();
  // No frame has run since the press, so the file shows the button's own write: the flag is set,
  // the level is kept and no achievement is stored yet.
  const save_document file = w.saved();
  EXPECT_TRUE(read_bool(file, "hacker"));
  EXPECT_EQ(read_int(file, "user_level"), 8);
  EXPECT_TRUE(read_array(file, "achievement_obj").empty());
  w.rt.step(0.02f);
  EXPECT_TRUE(w.badges->ach_five->active_self());
  EXPECT_TRUE(w.badges->ach_five_popup->active_self());
  EXPECT_EQ(w.earned_sound->play_count(), 1);
  EXPECT_EQ(read_string(read_element(w.saved(), "achievement_obj", 0), "ach_name"), "HackerMan");
}

}  // namespace
}  // namespace vantorel::game
