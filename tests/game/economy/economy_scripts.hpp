// The achievement and level scripts as the game world wires them: badges and pop-ups hidden, the
// two sounds of the achievement object, the level-up box and the labels.
#pragma once

#include <string>

#include "engine/audio.hpp"
#include "engine/scene.hpp"
#include "game/economy/achievement.hpp"
#include "game/economy/leveling.hpp"
#include "tests/game/economy/economy_world.hpp"

namespace vantorel::game::test_support {

// Plain pointers to the components that add_achievements creates in the scene, handed out so that
// a test can count plays and reach the script after loading.
struct achievement_object {
  achievement* script = nullptr;
  engine::audio_source* first_sound = nullptr;
  engine::audio_source* earned_sound = nullptr;
};

inline achievement_object add_achievements(engine::scene& s) {
  achievement_object made;
  auto& object = s.create_object("achievements");
  // The order of these two calls decides which source is which: the tests count one play of the
  // second source for each earned achievement, so the two must not be swapped.
  made.first_sound = &object.add_component<engine::audio_source>();
  made.earned_sound = &object.add_component<engine::audio_source>();
  achievement* script = made.script = &object.add_component<achievement>();
  // Holds the addresses of the fields, not their values, so that the loop below can fill them in.
  engine::scene_object** badges[] = {&script->ach_one,  &script->ach_two,   &script->ach_three, &script->ach_four,
                                     &script->ach_five, &script->ach_six,   &script->ach_seven, &script->ach_eight,
                                     &script->ach_nine, &script->ach_ten};
  engine::scene_object** popups[] = {
      &script->ach_one_popup,  &script->ach_two_popup,   &script->ach_three_popup, &script->ach_four_popup,
      &script->ach_five_popup, &script->ach_six_popup,   &script->ach_seven_popup, &script->ach_eight_popup,
      &script->ach_nine_popup, &script->ach_ten_popup};
  // The bound must match the length of both arrays. Each pass creates two inactive objects named
  // after achievement::names[i], one ending in _badge and one in _popup.
  for (std::size_t i = 0; i < 10; ++i) {
    *badges[i] = hidden(s, std::string(achievement::names[i]) + "_badge");
    *popups[i] = hidden(s, std::string(achievement::names[i]) + "_popup");
  }
  return made;
}

inline leveling* add_leveling(engine::scene& s) {
  auto* script = &s.create_object("leveling").add_component<leveling>();
  // The box starts inactive, so finding it active later shows that a level was gained.
  script->level_up_box = hidden(s, "level_up_box");
  script->level_ui = label(s, "level_ui");
  engine::text_label** names[] = {&script->empire_name_1, &script->empire_name_2, &script->empire_name_3,
                                  &script->empire_name_4, &script->empire_name_5, &script->empire_name_6,
                                  &script->empire_name_7, &script->empire_name_8, &script->empire_name_9,
                                  &script->empire_name_10};
  // Each field gets a label on its own object, although all ten objects share one name.
  for (auto* field : names) *field = label(s, "empire_name");
  return script;
}

}  // namespace vantorel::game::test_support
