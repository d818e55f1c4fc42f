/*
 * Creates the progress components and connects them to the labels, panels and pop-ups they act on.
 * Each component gets plain pointers to scene objects, so those objects must outlive it. The level
 * and empire labels come from the caller and have to exist first; the rest is made here. The
 * achievements are matched by position alone: names, ways, badges and pop-ups share one index.
 */
#include "scenes/progress_panels.hpp"

#include <array>
#include <string>

#include "engine/audio.hpp"
#include "game/economy/achievement.hpp"
#include "game/economy/hacker.hpp"
#include "game/economy/leveling.hpp"
#include "game/ui/open_menu.hpp"
#include "scenes/panel_style.hpp"

namespace vantorel::scenes {

namespace {

namespace style = panel_style;

// How each achievement is earned, in the order achievement::names gives them.
constexpr std::array<const char*, 10> achievement_ways{
    "Reach level 10.",
    "Open the tutorial at level 5 or above.",
    "Build 13 farms.",
    "Fight 25 battles.",
    "Press the hacker button.",
    "Switch the view 10 times in one game.",
    "Build a windmill.",
    "Have 10 placements refused in one game.",
    "Hold 10000 of any one resource.",
    "Build 5 each of cities, farms, mines and factories.",
};

// Ten rows of 40 take 400 of the 560, and the title, the gap of 8 under it and the close button
// share the other 160.
constexpr engine::vector2 badges_size{style::panel_width, 560.0f};
constexpr float badge_row = 40.0f;

void make_badges(engine::scene& s) {
  engine::scene_object& panel =
      style::make_panel(s, "badges", {{0.5f, 0.5f}, {0.0f, 0.0f}, badges_size}, "Achievements");
  auto& press = style::add_screen_button(s, "badges_button", "Badges", {{0.0f, 0.0f}, {165.0f, 60.0f}, {100.0f, style::button_height}});
  // The opener, the sound and the achievements live on the button's object, not on the panel, so
  // they stay active while the panel is closed. The close handler below keeps a reference to the
  // opener, which must stay in place as more components join the object.
  auto& opener = press.owner().add_component<game::open_menu>();
  opener.level_textbox = &panel;
  press.bind(&opener, &game::open_menu::open_level_textbox_canvas);

  // The earned sound is the second audio source of the achievement's object; the click is the first.
  auto& earned = press.owner().add_component<engine::audio_source>();
  earned.clip = {"achievement", "sounds/achievement.wav"};
  auto& held = press.owner().add_component<game::achievement>();
  // Addresses of the component's pointer fields, so that the loop can fill separately named fields
  // by index. The order must be that of the names, or an achievement would show another one's
  // badge.
  std::array<engine::scene_object**, 10> badges{&held.ach_one,   &held.ach_two,   &held.ach_three, &held.ach_four,
                                                &held.ach_five,  &held.ach_six,   &held.ach_seven, &held.ach_eight,
                                                &held.ach_nine,  &held.ach_ten};
  std::array<engine::scene_object**, 10> popups{
      &held.ach_one_popup,   &held.ach_two_popup,   &held.ach_three_popup, &held.ach_four_popup,
      &held.ach_five_popup,  &held.ach_six_popup,   &held.ach_seven_popup, &held.ach_eight_popup,
      &held.ach_nine_popup,  &held.ach_ten_popup};
  // The loop runs over the names while the other three arrays hold ten entries each, so there may
  // be no more than ten names. A new achievement needs an entry in all four.
  for (std::size_t i = 0; i < game::achievement::names.size(); ++i) {
    const std::string name = game::achievement::names[i];
    const float y = style::title_height + 8.0f + badge_row * static_cast<float>(i);
    style::add_text(s, panel, name + "_way", name + ": " + achievement_ways[i], y, badge_row, style::small_size,
                    style::colours::body, style::margin, 300.0f);
    auto& badge = style::add_text(s, panel, name + "_badge", "Held", y, badge_row, style::body_size,
                                  style::colours::title, 320.0f, 74.0f);
    // The row's description stays visible from the start; just the "Held" mark is hidden, and the
    // component gets the mark's object to switch it.
    badge.owner().set_active(false);
    *badges[i] = &badge.owner();
    *popups[i] = &style::make_popup(s, name + "_earned", "Achievement: " + name, achievement_ways[i]);
  }
  // Closed by its own button, it is closed for the Badges button too.
  style::add_close_button(s, panel).bind([&opener] { opener.state = "closed"; });
  panel.set_active(false);
}

void make_hacker_button(engine::scene& s) {
  // Centred 165 from the right edge and 100 wide, it spans 115 to 215 from that edge, which leaves
  // a gap of 5 beside the Stock button at 10 to 110.
  auto& press = style::add_screen_button(s, "hacker_button", "Hack", {{1.0f, 0.0f}, {-165.0f, 60.0f}, {100.0f, style::button_height}},
                                         style::colours::close);
  auto& hack = press.owner().add_component<game::hacker>();
  hack.self = &press.owner();
  press.bind(&hack, &game::hacker::clicked);
}

}  // namespace

void make_progress_panels(engine::scene& s, engine::text_label& level_label, const empire_name_labels& empire_names) {
  auto& rise = s.create_object("leveling").add_component<game::leveling>();
  rise.level_ui = &level_label;
  rise.level_up_box = &style::make_popup(s, "level_up", "Level up!",
                                         "Your empire has grown. Press Level to see what the next level asks.");
  const std::array<engine::text_label**, 10> names{&rise.empire_name_1, &rise.empire_name_2, &rise.empire_name_3,
                                                   &rise.empire_name_4, &rise.empire_name_5, &rise.empire_name_6,
                                                   &rise.empire_name_7, &rise.empire_name_8, &rise.empire_name_9,
                                                   &rise.empire_name_10};
  // Matched by position: empire_names[0] goes to empire_name_1 and empire_names[9] to
  // empire_name_10, so the caller's array needs at least ten labels.
  for (std::size_t i = 0; i < names.size(); ++i) *names[i] = empire_names[i];
  make_badges(s);
  make_hacker_button(s);
}

}  // namespace vantorel::scenes
