// Moving between scenes by the buttons, and the loading screen's bar and fade.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui.hpp"
#include "game/ui/empty_scripts.hpp"
#include "game/ui/loading.hpp"
#include "game/ui/loading_bar.hpp"
#include "game/ui/loading_fade.hpp"
#include "game/ui/play_game.hpp"
#include "game/ui/scene_switcher.hpp"
#include "tests/game/ui/ui_world.hpp"

namespace vantorel::game {
namespace {

// Three scenes in build order, each with forward, back and play buttons.
struct three_scenes {
  engine::runtime rt;

  three_scenes() {
    const char* names[] = {"account", "start_up", "game_world"};
    for (int i = 0; i < 3; ++i)
      rt.register_scene(names[i], i, [](engine::scene& s, engine::runtime&) {
        engine::scene_object& o = s.create_object("buttons");
        auto& switcher = o.add_component<scene_switcher>();
        auto& play = o.add_component<play_game>();
        // No test here reads these four; the scenes just have to load and step with them attached.
        o.add_component<background_music>();
        o.add_component<camera_code>();
        o.add_component<code_bucket>();
        o.add_component<timer_ui>();
        // Both buttons act on the one switcher, so a label and a method pointer are all that
        // differ between them.
        const std::pair<const char*, void (scene_switcher::*)()> moves[] = {{">", &scene_switcher::sceneForward},
                                                                            {"<", &scene_switcher::sceneBack}};
        for (const auto& [label, method] : moves) {
          auto& b = s.create_object(label, &o).add_component<engine::button>();
          b.label = label;
          b.bind(&switcher, method);
        }
        auto& p = s.create_object("play", &o).add_component<engine::button>();
        p.label = "Play";
        p.bind(&play, &play_game::play_game_button);
      });
  }
  // Exactly one button must carry the label. The frame afterwards lets the requested scene load
  // take effect. A failed ASSERT leaves only this helper, not the test that called it.
  void press(const char* label) {
    ASSERT_EQ(engine::press_by_label(rt.current(), label), 1) << label;
    rt.step(0.02f);
  }
};

TEST(scene_flow, forward_and_back_move_one_build_index_from_the_active_scene) {
  struct row {
    int from;
    const char* press;
    const char* reaches;
    const char* logged;
  };
  // These are the four moves that stay within build indices 0 to 2; from 1, ">" asks for 2, which
  // is "game_world".
  const row rows[] = {{1, ">", "game_world", "Call Forward"},
                      {1, "<", "account", "Call Backward"},
                      {0, ">", "start_up", "Call Forward"},
                      {2, "<", "start_up", "Call Backward"}};
  for (const row& r : rows) {
    SCOPED_TRACE(std::to_string(r.from) + r.press);
    three_scenes w;
    w.rt.load_scene_now(r.from);
    w.press(r.press);
    EXPECT_EQ(w.rt.current().name(), r.reaches);
    EXPECT_TRUE(w.rt.log().contains(r.logged));
  }
}

TEST(scene_flow, past_the_end_of_the_build_list_the_engine_refuses_and_the_scene_stays) {
  three_scenes w;
  // Index 2 is the last one registered, so forward asks for 3, where there is no scene.
  w.rt.load_scene_now(2);
  engine::press_by_label(w.rt.current(), ">");
  EXPECT_TRUE(w.rt.log().contains("Call Forward"));
  EXPECT_EQ(w.rt.current().name(), "game_world");
}

TEST(scene_flow, play_loads_the_game_world_by_name_in_the_next_frame) {
  EXPECT_EQ(loading::scene_name(loading::Scene::game_world), "game_world");
  // The enum value is 0 while the scene is registered at build index 2. Loading by the value would
  // reach "account", the scene this test starts in, so the load has to go by name.
  EXPECT_EQ(static_cast<int>(loading::Scene::game_world), 0);
  three_scenes w;
  w.rt.load_scene_now(0);
  engine::press_by_label(w.rt.current(), "Play");
  EXPECT_EQ(w.rt.current().name(), "account");  // returns at once
  w.rt.step(0.02f);
  EXPECT_EQ(w.rt.current().name(), "game_world");
}

// The loading canvas: an opacity group with the fade on one object, the bar under it.
struct loading_screen {
  engine::runtime rt;
  engine::scene_object* canvas = nullptr;
  engine::image* bar = nullptr;
  // Null unless the screen was built with the fade, as is `fade`.
  engine::canvas_group* group = nullptr;
  loading_fade* fade = nullptr;

  loading_screen(float start_fill, bool with_fade, float duration = 0.4f) {
    // The builder copies the parameters because the runtime keeps it, and writes the object
    // pointers through `this`; they are null until the scene is loaded.
    rt.register_scene("game_world", 2, [=, this](engine::scene& s, engine::runtime&) {
      canvas = &s.create_object("loading_canvas");
      bar = &s.create_object("loading_bar", canvas).add_component<engine::image>();
      bar->fill_amount = start_fill;
      if (with_fade) {
        group = &canvas->add_component<engine::canvas_group>();
        fade = &canvas->add_component<loading_fade>();
        fade->duration = duration;
        fade->loading_canvas = canvas;
        fade->loading_bar_fill = bar;
      } else {
        // The bar script and the fade are never both attached, so each test sees one script alone
        // driving the fill.
        bar->owner().add_component<loading_bar>().loading_bar_fill = bar;
      }
    });
    // No frame is run here, so the first step a test makes is frame 1 of its count.
    rt.load_scene_now(2);
  }
  // Frames until the bar is full.
  int frames_to_fill(int at_most) {
    for (int i = 1; i <= at_most; ++i) {
      rt.step(1.0f / 60.0f);
      if (bar->fill_amount >= 1.0f) return i;
    }
    // A bar that never fills gives -1, which fails the comparison with 141.
    return -1;
  }
};

TEST(loading_bar, creeps_from_empty_to_just_past_three_tenths_and_stops) {
  loading_screen w(0.0f, false);
  // Reaching 0.3025 in 121 frames works out to 0.0025 a frame. After 120 of them the exact sum
  // would be 0.3, but the float sum is still just below it, so one more frame adds.
  for (int i = 0; i < 120; ++i) w.rt.step(0.02f);
  EXPECT_LT(w.bar->fill_amount, 0.3f);
  w.rt.step(0.02f);
  EXPECT_NEAR(w.bar->fill_amount, 0.3025f, 1e-6f);
  w.rt.run_frames(50, 0.02f);
  EXPECT_NEAR(w.bar->fill_amount, 0.3025f, 1e-6f);
  // A bar already past it is left alone.
  loading_screen past(0.6f, false);
  past.rt.run_frames(5, 0.02f);
  EXPECT_FLOAT_EQ(past.bar->fill_amount, 0.6f);
}

TEST(loading_fade, begins_at_three_tenths_whatever_the_bar_held_and_fills_in_141_frames) {
  // A bar left at 0.9 would fill far sooner than one left at 0. The same count for all three shows
  // that the fade sets its own start; 0.3 to 1 in 141 frames is about 0.005 a frame.
  for (float start : {0.0f, 0.3025f, 0.9f}) {
    SCOPED_TRACE(start);
    loading_screen w(start, true);
    EXPECT_EQ(w.frames_to_fill(500), 141);
    EXPECT_FLOAT_EQ(w.bar->fill_amount, 1.0f);
  }
}

TEST(loading_fade, once_full_the_canvas_fades_out_and_is_hidden_after_its_duration) {
  loading_screen w(0.3f, true);
  ASSERT_EQ(w.frames_to_fill(500), 141);
  float last = w.group->alpha;
  // The fade begins within the frame that fills the bar, so alpha has already dropped here.
  EXPECT_LT(last, 1.0f);
  int frames = 0;
  for (; frames < 100 && w.canvas->active_self(); ++frames) {
    w.rt.step(1.0f / 60.0f);
    // Equal values are allowed, since overlapping fade runs write the same group.
    EXPECT_LE(w.group->alpha, last);
    last = w.group->alpha;
  }
  // 0.4 s at 60 frames a second, and the step that hides.
  EXPECT_GE(frames, 23);
  // 0.4 * 60 = 24 frames, with one frame of room on either side.
  EXPECT_LE(frames, 25);
  EXPECT_FALSE(w.canvas->active_self());
  // Hidden, the fade's object gets no frames: the canvas stays hidden, its alpha where the
  // overlapping runs left it.
  const float hidden_alpha = w.group->alpha;
  w.rt.run_frames(10, 0.02f);
  EXPECT_FALSE(w.canvas->active_self());
  EXPECT_EQ(w.group->alpha, hidden_alpha);
}

TEST(loading_fade, a_fade_run_reaches_its_end_alpha_exactly_then_hides_on_the_next_step) {
  // 0.125 s is four steps of 1/32 s, and all these fractions are exact in binary, so alpha falls
  // by exactly 0.25 a step and can be compared without a tolerance.
  loading_screen w(0.3f, true, 0.125f);
  // The 0.75 below is checked before another step is made, so `start_routine` itself runs the
  // first part of the fade, using this frame's 1/32 s.
  w.rt.step(1.0f / 32.0f);
  // The run fades a group of its own but hides the loading canvas. The bar is still far from full
  // in these few frames, so the fade's own runs do not interfere.
  engine::canvas_group& other = w.rt.current().create_object("other").add_component<engine::canvas_group>();
  w.fade->start_routine(w.fade->do_fade(&other, 1.0f, 0.0f));
  const float want[] = {0.75f, 0.5f, 0.25f, 0.0f};
  for (float alpha : want) {
    EXPECT_EQ(other.alpha, alpha);
    EXPECT_TRUE(w.canvas->active_self());
    w.rt.step(1.0f / 32.0f);
  }
  EXPECT_FALSE(w.canvas->active_self());
}

TEST(loading_fade, with_no_duration_the_first_fade_step_hides_the_canvas) {
  loading_screen w(0.3f, true, 0.0f);
  ASSERT_EQ(w.frames_to_fill(500), 141);
  // The canvas is hidden in the very frame that fills the bar, with alpha still at its starting 1.
  EXPECT_FALSE(w.canvas->active_self());
  EXPECT_EQ(w.group->alpha, 1.0f);
}

}  // namespace
}  // namespace vantorel::game
