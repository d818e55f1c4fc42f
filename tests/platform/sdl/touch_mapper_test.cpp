/*
 * Feeds hand-made SDL events to a touch_mapper and checks the touches it reports for mouse, touch
 * screen and wheel. Events handled between two frames are gathered, and frame() turns them into
 * phases and movement since the frame before. Each call to frame() moves the state on even when no
 * event came, so the order of the expect_frame calls is part of each test. set_screen() comes
 * first, as positions depend on the screen size.
 */
#include "platform/sdl/touch_mapper.hpp"

#include <gtest/gtest.h>

#include <SDL_touch.h>

#include <string>

namespace vantorel::platform {
namespace {

using engine::touch_phase;

// SDL_Event is a union, so only the member that belongs to the type is filled; button is ignored
// for motion.
SDL_Event mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.x = x;
    e.button.y = y;
    e.button.button = button;
  }
  return e;
}

// x and y are fractions of the window with y down: on 400 by 800, (0.25, 0.75) is reported as
// (100, 200).
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event wheel(int notches, int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = notches;
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  e.wheel.mouseX = x;
  e.wheel.mouseY = y;
  return e;
}

// Expected touch: id, phase, position and movement since the last frame.
struct seen {
  int id;
  touch_phase phase;
  float x, y, dx, dy;
};

// Uses up one frame of the mapper. The sizes are asserted first because the loop indexes both
// lists, and touches must come in the expected order.
void expect_frame(touch_mapper& mapper, const std::vector<seen>& expected, const std::string& what) {
  SCOPED_TRACE(what);
  const std::vector<engine::touch> got = mapper.frame();
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].finger_id, expected[i].id);
    EXPECT_EQ(got[i].phase, expected[i].phase);
    EXPECT_FLOAT_EQ(got[i].position.x, expected[i].x);
    EXPECT_FLOAT_EQ(got[i].position.y, expected[i].y);
    EXPECT_FLOAT_EQ(got[i].delta_position.x, expected[i].dx);
    EXPECT_FLOAT_EQ(got[i].delta_position.y, expected[i].dy);
  }
}

TEST(touch_mapper, the_mouse_is_finger_zero_with_y_up) {
  touch_mapper m;
  m.set_screen(400, 800);
  m.handle(mouse(SDL_MOUSEMOTION, 10, 10));  // hovering is no touch
  expect_frame(m, {}, "hover");
  m.handle(mouse(SDL_MOUSEBUTTONDOWN, 100, 700));
  // SDL counts y from the top, so 700 on a screen 800 high becomes 100.
  expect_frame(m, {{0, touch_phase::began, 100, 100, 0, 0}}, "press");
  expect_frame(m, {{0, touch_phase::stationary, 100, 100, 0, 0}}, "held still");
  m.handle(mouse(SDL_MOUSEMOTION, 110, 690));
  m.handle(mouse(SDL_MOUSEMOTION, 130, 680));  // only where it ends up counts
  expect_frame(m, {{0, touch_phase::moved, 130, 120, 30, 20}}, "drag");
  m.handle(mouse(SDL_MOUSEBUTTONUP, 135, 680));
  // The release carries its own last movement: 135 - 130 = 5.
  expect_frame(m, {{0, touch_phase::ended, 135, 120, 5, 0}}, "release");
  expect_frame(m, {}, "after");
  // Right clicks are no touch.
  EXPECT_TRUE(m.handle(mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT)) == false);
  expect_frame(m, {}, "right click");
}

TEST(touch_mapper, a_click_within_one_frame_begins_then_ends) {
  touch_mapper m;
  m.set_screen(400, 800);
  m.handle(mouse(SDL_MOUSEBUTTONDOWN, 50, 50));
  m.handle(mouse(SDL_MOUSEBUTTONUP, 50, 50));
  // The end is held back one frame, so both phases are seen though both events came before the
  // first frame.
  expect_frame(m, {{0, touch_phase::began, 50, 750, 0, 0}}, "click");
  expect_frame(m, {{0, touch_phase::ended, 50, 750, 0, 0}}, "next frame");
  expect_frame(m, {}, "after");
}

TEST(touch_mapper, touch_screen_fingers_take_the_lowest_free_ids) {
  touch_mapper m;
  m.set_screen(400, 800);
  m.handle(finger(SDL_FINGERDOWN, 77, 0.25f, 0.75f));
  m.handle(finger(SDL_FINGERDOWN, 12, 0.5f, 0.5f));
  expect_frame(m, {{0, touch_phase::began, 100, 200, 0, 0}, {1, touch_phase::began, 200, 400, 0, 0}}, "two down");
  m.handle(finger(SDL_FINGERUP, 77, 0.25f, 0.75f));
  m.handle(finger(SDL_FINGERMOTION, 12, 0.75f, 0.5f));
  // SDL's finger 12 keeps id 1 although id 0 has lifted; it moved from 0.5 to 0.75 of 400, which
  // is 100.
  expect_frame(m, {{0, touch_phase::ended, 100, 200, 0, 0}, {1, touch_phase::moved, 300, 400, 100, 0}}, "one up");
  m.handle(finger(SDL_FINGERDOWN, 5, 0.0f, 1.0f));  // id 0 is free again
  expect_frame(m, {{0, touch_phase::began, 0, 0, 0, 0}, {1, touch_phase::stationary, 300, 400, 0, 0}}, "third");
  // Mouse events SDL makes of touches are not counted twice.
  SDL_Event synthetic = mouse(SDL_MOUSEBUTTONDOWN, 9, 9);
  synthetic.button.which = SDL_TOUCH_MOUSEID;
  EXPECT_FALSE(m.handle(synthetic));
}

TEST(touch_mapper, the_wheel_pinches_two_fingers_about_the_pointer) {
  touch_mapper m;
  m.set_screen(400, 800);
  const float c = 800 - 300;  // the pointer at (200, 300) from the top
  const float h = touch_mapper::pinch_start / 2;
  const float s = touch_mapper::pinch_step / 2;
  m.handle(wheel(1, 200, 300));
  // The fingers start pinch_start apart, one above and one below the pointer, so each is h from c.
  expect_frame(m, {{0, touch_phase::began, 200, c - h, 0, 0}, {1, touch_phase::began, 200, c + h, 0, 0}}, "down");
  // The first notch spreads them in the next frame, with a second one turned meanwhile.
  m.handle(wheel(1, 200, 300));
  // Each notch changes the gap by pinch_step, half of it per finger, so two notches move each by 2
  // * s.
  expect_frame(m, {{0, touch_phase::moved, 200, c - h - 2 * s, 0, -2 * s}, {1, touch_phase::moved, 200, c + h + 2 * s, 0, 2 * s}},
               "spread");
  m.handle(wheel(-1, 200, 300));
  expect_frame(m, {{0, touch_phase::moved, 200, c - h - s, 0, s}, {1, touch_phase::moved, 200, c + h + s, 0, -s}},
               "closer");
  // A frame without a new notch lifts both fingers where they were, with no movement.
  expect_frame(m, {{0, touch_phase::ended, 200, c - h - s, 0, 0}, {1, touch_phase::ended, 200, c + h + s, 0, 0}},
               "lifted");
  expect_frame(m, {}, "after");
}

TEST(touch_mapper, the_wheel_does_not_pinch_while_the_mouse_is_down) {
  touch_mapper m;
  m.set_screen(400, 800);
  m.handle(mouse(SDL_MOUSEBUTTONDOWN, 10, 790));
  m.handle(wheel(3, 10, 790));
  // The mouse holds id 0, and the three notches are dropped rather than kept for later, which the
  // second frame checks.
  expect_frame(m, {{0, touch_phase::began, 10, 10, 0, 0}}, "press and wheel");
  expect_frame(m, {{0, touch_phase::stationary, 10, 10, 0, 0}}, "no pinch later either");
}

}  // namespace
}  // namespace vantorel::platform
