/*
 * Plays short scripts against a small form scene in an engine runtime and checks what the
 * script_player did to it. Each frame of play has a fixed order: before_frame lets the script act,
 * then rt.step lets the scene react. Tests that need to look between frames call before_frame by
 * hand instead. The runtime owns the scene and the location, and the fixture holds plain pointers
 * into them.
 */
#include "app/script_player.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input.hpp"
#include "engine/scene.hpp"
#include "engine/scene_object.hpp"
#include "engine/ui.hpp"
#include "platform/location/key_walking_location.hpp"

namespace vantorel::app {
namespace {

// Writes down the touches each frame brings, as the game's scripts see them.
class touch_diary : public engine::component {
public:
  // Grows over the whole test and is not cleared between frames, so an index counts touches from
  // the first frame on.
  std::vector<engine::touch> seen;
  void update() override {
    const auto& t = rt().input().touches();
    seen.insert(seen.end(), t.begin(), t.end());
  }
};

// A panel that readies itself when first shown, as the game's panels take their sounds.
class readied_panel : public engine::component {
public:
  bool ready = false;
  void start() override { ready = true; }
};

// A form: a name entry, a second entry, a button that greets by the name once it is pressed.
class script_player_test : public ::testing::Test {
protected:
  void SetUp() override {
    walker = &rt.set_location(std::make_unique<platform::key_walking_location>(43.73, 7.42));
    rt.register_scene("form", 0, [this](engine::scene& s, engine::runtime&) {
      engine::scene_object& form = s.create_object("form");
      diary = &form.add_component<touch_diary>();
      name = &s.create_object("empire_name").add_component<engine::text_entry>();
      name->character_limit = 8;
      other = &s.create_object("password").add_component<engine::text_entry>();
      other->placeholder = "Password";
      greeting = &s.create_object("greeting").add_component<engine::text_label>();
      auto& go = s.create_object("go").add_component<engine::button>();
      go.label = "Found";
      go.bind([this] { greeting->text = "Hail, " + name->text; });
    });
    // Runs the builder above, which sets diary, name and the other pointers; until then they are
    // null.
    rt.load_scene_now(0);
  }

  // Plays `text` frame by frame (1/10 s each) until the script ends or `frames` have run.
  int play(const std::string& text, int frames = 1000) {
    // Each call has a fresh player that starts at frame 1 and 0 s, but the runtime and its scene
    // carry over, so a second play sees the texts left by the first.
    script_player player(parse_play_script(text), rt, walker);
    double elapsed = 0.0;
    int frame = 1;
    for (; frame <= frames; ++frame) {
      player.before_frame(frame, elapsed);
      // The check sits between before_frame and step, so the returned frame is the one in which
      // the script ended, and that frame is not stepped. If the script does not end in time, the
      // result is frames + 1.
      if (player.finished()) break;
      rt.step(0.1f);
      elapsed += 0.1;
    }
    failure = player.failure();
    return frame;
  }

  engine::runtime rt;
  platform::key_walking_location* walker = nullptr;
  touch_diary* diary = nullptr;
  engine::text_entry* name = nullptr;
  engine::text_entry* other = nullptr;
  engine::text_label* greeting = nullptr;
  std::string failure;
};

TEST_F(script_player_test, types_presses_and_waits_for_what_the_screen_shows) {
  play("type \"Carthage and more\"\n"  // into the first entry, cut at its limit
       "type Password secret\n"        // an entry found by its placeholder
       "type !\n"                      // the entry typed into last
       "press Found\n"
       "wait text \"Hail, Carthage\" within 1\n");
  EXPECT_EQ(failure, "");
  EXPECT_EQ(name->text, "Carthage");
  EXPECT_EQ(other->text, "secret!");
  EXPECT_EQ(greeting->text, "Hail, Carthage");
}

TEST_F(script_player_test, actions_wait_for_their_frame_or_time) {
  const int ended = play("at 5 press Found\n"
                         "at 2s quit\n");
  EXPECT_EQ(failure, "");
  // 2 s of 0.1 s frames have passed before frame 21 runs.
  EXPECT_EQ(ended, 21);
  EXPECT_EQ(greeting->text, "Hail, ");
  // Frame 1 starts at 0 s, so 1.5 s have passed before frame 16.
  EXPECT_EQ(play("wait 1.5\n"), 16);
}

TEST_F(script_player_test, a_tap_and_a_drag_reach_the_game_as_touches) {
  play("touch 10 20\n"
       "drag 0 0 30 60 3\n");
  // The tap gives began and ended, the drag began, three moves and ended: 2 + 5 = 7.
  ASSERT_EQ(diary->seen.size(), 7u);
  EXPECT_EQ(diary->seen[0].phase, engine::touch_phase::began);
  EXPECT_EQ(diary->seen[1].phase, engine::touch_phase::ended);
  EXPECT_EQ(diary->seen[1].position, (engine::vector2{10.0f, 20.0f}));
  EXPECT_EQ(diary->seen[2].phase, engine::touch_phase::began);
  for (int k = 3; k <= 5; ++k) {
    EXPECT_EQ(diary->seen[static_cast<std::size_t>(k)].phase, engine::touch_phase::moved);
    EXPECT_EQ(diary->seen[static_cast<std::size_t>(k)].delta_position, (engine::vector2{10.0f, 20.0f}));
  }
  EXPECT_EQ(diary->seen[5].position, (engine::vector2{30.0f, 60.0f}));
  EXPECT_EQ(diary->seen[6].phase, engine::touch_phase::ended);
}

TEST_F(script_player_test, a_button_a_press_shows_is_pressed_once_its_panel_has_started) {
  engine::scene& s = rt.current();
  engine::scene_object& panel = s.create_object("panel");
  auto& readied = panel.add_component<readied_panel>();
  auto& use = panel.add_component<engine::button>();
  use.label = "Use";
  std::string used;
  use.bind([&] { used = readied.ready ? "ready" : "not started"; });
  // Hidden before the first step, so the panel has not started and ready is still false when the
  // script opens it.
  panel.set_active(false);
  auto& open = s.create_object("open").add_component<engine::button>();
  open.label = "Open";
  open.bind([&] { panel.set_active(true); });
  rt.step(0.1f);

  // If Use were pressed before the panel's start had run, used would be "not started", so the
  // player has to let the panel start first.
  play("press Open\npress Use\n");
  EXPECT_EQ(failure, "");
  EXPECT_EQ(used, "ready");
}

TEST_F(script_player_test, moves_the_fix_to_a_place_and_by_metres) {
  play("location 43.7384 7.4246\n"
       "walk 0 111.2\n");
  // walk takes metres east, then north. 111.2 m north is about 0.001 degrees of latitude, so
  // 43.7384 becomes 43.7394 and the longitude stays as it was.
  EXPECT_DOUBLE_EQ(walker->longitude(), 7.4246);
  EXPECT_NEAR(walker->latitude(), 43.7394, 0.0001);
}

TEST_F(script_player_test, a_wait_past_its_limit_or_a_missing_button_ends_the_run_with_the_reason) {
  const int ended = play("wait text \"Level 10\" within 2\n"
                         "press Found\n");
  EXPECT_EQ(failure, "script line 1: no label or button showed \"Level 10\" within 2 s");
  // 2 s are 20 frames of 0.1 s, so the limit is reached at about frame 21; the bound leaves two
  // frames of slack.
  EXPECT_LE(ended, 23);
  EXPECT_EQ(greeting->text, "") << "nothing after the failed line runs";
  EXPECT_TRUE(rt.log().contains(failure));

  play("\npress Build\n");
  EXPECT_EQ(failure, "script line 2: no button \"Build\" to press at frame 1");
  play("wait log \"Built Roads.\" within 0.5\n");
  EXPECT_EQ(failure, "script line 1: no log line held \"Built Roads.\" within 0.5 s");
  play("screenshot shot.png\ntype nobody x\n");
  EXPECT_EQ(failure, "script line 2: no text entry named \"nobody\" is shown");
}

TEST_F(script_player_test, a_screenshot_is_asked_for_the_next_frame_drawn) {
  script_player player(parse_play_script("screenshot first.png\nquit\n"), rt, walker);
  player.before_frame(1, 0.0);
  EXPECT_EQ(player.take_screenshot_request(), std::filesystem::path("first.png"));
  EXPECT_FALSE(player.take_screenshot_request());
  // quit waits for the next frame, which leaves the first one to be drawn and captured.
  EXPECT_FALSE(player.finished());
  player.before_frame(2, 0.1);
  EXPECT_TRUE(player.finished());
  EXPECT_EQ(player.failure(), "");
}

TEST_F(script_player_test, a_run_cut_short_says_where_the_script_was) {
  script_player player(parse_play_script("wait 1\nwait 100\n"), rt, walker);
  double elapsed = 0.0;
  // Frame 20 begins at 1.9 s, when the first wait is over and the second is still pending.
  for (int frame = 1; frame <= 20; ++frame, elapsed += 0.1) player.before_frame(frame, elapsed);
  // Must come before failure() is read: this call turns the unfinished script into a failure with
  // the given reason.
  EXPECT_EQ(driver_exit_code(player, "the frame limit"), 3);
  EXPECT_EQ(player.failure(), "the run ended (the frame limit) before the script did, at its line 2");
  script_player done(parse_play_script("# nothing to do\n"), rt, walker);
  done.before_frame(1, 0.0);
  EXPECT_EQ(driver_exit_code(done, "the frame limit"), 0);
}

}  // namespace
}  // namespace vantorel::app
