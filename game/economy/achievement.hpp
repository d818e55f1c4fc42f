// The ten achievements: the badges of those already stored are shown when the game world starts,
// then every frame all ten conditions are tested on the save file as loaded in that frame; one met
// for the first time is appended to the file with its date, and its badge, pop-up and sound follow.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio.hpp"
#include "engine/component.hpp"
#include "engine/routine.hpp"
#include "engine/scene_object.hpp"
#include "game/save/element_notes.hpp"
#include "game/save/save_document.hpp"

namespace vantorel::game {

class achievement : public engine::component {
public:
  // The names as they are stored, in the order they are tested.
  static constexpr std::array<const char*, 10> names = {"Emperor", "Scholar", "Farmer",    "General", "HackerMan",
                                                        "Pilot",   "Patron",  "Stubborn", "Rich",    "Engineer"};

  std::vector<engine::audio_source*> source;  // the second one plays when an achievement is earned
  // The badges: a badge that is shown means the achievement is held.
  engine::scene_object* ach_one = nullptr;
  engine::scene_object* ach_two = nullptr;
  engine::scene_object* ach_three = nullptr;
  engine::scene_object* ach_four = nullptr;
  engine::scene_object* ach_five = nullptr;
  engine::scene_object* ach_six = nullptr;
  engine::scene_object* ach_seven = nullptr;
  engine::scene_object* ach_eight = nullptr;
  engine::scene_object* ach_nine = nullptr;
  engine::scene_object* ach_ten = nullptr;
  engine::scene_object* ach_one_popup = nullptr;
  engine::scene_object* ach_two_popup = nullptr;
  engine::scene_object* ach_three_popup = nullptr;
  engine::scene_object* ach_four_popup = nullptr;
  engine::scene_object* ach_five_popup = nullptr;
  engine::scene_object* ach_six_popup = nullptr;
  engine::scene_object* ach_seven_popup = nullptr;
  engine::scene_object* ach_eight_popup = nullptr;
  engine::scene_object* ach_nine_popup = nullptr;
  engine::scene_object* ach_ten_popup = nullptr;
  bool is_ready = false;  // the tests run once the stored badges are shown

  void start() override;
  void update() override;

  // Tests the ten conditions on `document` (loaded this frame) and appends what is newly earned,
  // all of it in one write to `path`; then waits 5 seconds and ends.
  engine::routine check_ach(std::shared_ptr<const save_document> document, std::string path);

private:
  std::array<engine::scene_object*, 10> badges() const;
  std::array<engine::scene_object*, 10> popups() const;

  element_notes notes_;
};

}  // namespace vantorel::game
