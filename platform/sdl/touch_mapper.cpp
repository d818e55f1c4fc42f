/*
 * Collects pointer events between frames and turns them into touches once a frame. handle() sorts
 * mouse and finger events into press, move and lift, which only change the stored fingers, and
 * adds up wheel notches; frame() reports that state, ages it and plays the wheel pinch. set_screen
 * has to follow the window's size, because the y flip and the scaling of finger positions both use
 * it.
 */
#include "platform/sdl/touch_mapper.hpp"

#include <algorithm>

#include <SDL_mouse.h>
#include <SDL_touch.h>

namespace vantorel::platform {

namespace {
// The mouse's key among SDL's finger ids, which are never negative.
constexpr std::int64_t mouse_key = -1;
}  // namespace

void touch_mapper::set_screen(int width, int height) {
  width_ = width;
  height_ = height;
}

engine::vector2 touch_mapper::mouse_point(int x, int y) const {
  // SDL counts y down from the top; the game counts it up from the bottom.
  return {static_cast<float>(x), static_cast<float>(height_ - y)};
}

bool touch_mapper::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return false;
      press(mouse_key, mouse_point(event.button.x, event.button.y));
      return true;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return false;
      move(mouse_key, mouse_point(event.motion.x, event.motion.y));
      return true;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return false;
      lift(mouse_key, mouse_point(event.button.x, event.button.y));
      return true;
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID) return false;
      const float notches = event.wheel.preciseY != 0.0f ? event.wheel.preciseY : static_cast<float>(event.wheel.y);
      // A flipped wheel reports the opposite sign; turning it back makes wheel up spread the
      // fingers either way.
      wheel_ += event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -notches : notches;
      // The centre stays put during a pinch, so the spread alone moves its two fingers.
      if (!pinching_) pinch_centre_ = mouse_point(event.wheel.mouseX, event.wheel.mouseY);
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger positions come as fractions of the window from the top left: y 0.25 on a height of
      // 1280 becomes 960 from the bottom.
      const engine::vector2 at{event.tfinger.x * static_cast<float>(width_),
                               (1.0f - event.tfinger.y) * static_cast<float>(height_)};
      if (event.type == SDL_FINGERDOWN)
        press(event.tfinger.fingerId, at);
      else if (event.type == SDL_FINGERMOTION)
        move(event.tfinger.fingerId, at);
      else
        lift(event.tfinger.fingerId, at);
      return true;
    }
    default:
      return false;
  }
}

// Gives the lowest id not in use, from 2 upwards during a wheel pinch, which holds 0 and 1 itself.
// Without a pinch, fingers 0 and 2 leave 1 as the next id.
int touch_mapper::free_id() const {
  for (int id = pinching_ ? 2 : 0;; ++id) {
    const bool taken = std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& f) { return f.second.id == id; });
    if (!taken) return id;
  }
}

void touch_mapper::press(std::int64_t key, engine::vector2 at) {
  const auto found = fingers_.find(key);
  finger f;
  f.id = found != fingers_.end() ? found->second.id : free_id();
  f.position = at;
  f.last_position = at;
  f.began = true;
  fingers_[key] = f;
}

void touch_mapper::move(std::int64_t key, engine::vector2 at) {
  const auto found = fingers_.find(key);
  // Once a lift is recorded, the place where it happened stays the final one.
  if (found == fingers_.end() || found->second.lifted || found->second.lift_next) return;
  found->second.position = at;
}

void touch_mapper::lift(std::int64_t key, engine::vector2 at) {
  const auto found = fingers_.find(key);
  if (found == fingers_.end()) return;
  finger& f = found->second;
  f.position = at;
  // Down and up within one frame: the game still sees it begin, and end in the next frame.
  if (f.began)
    f.lift_next = true;
  else
    f.lifted = true;
}

std::vector<engine::touch> touch_mapper::frame() {
  std::vector<engine::touch> out;
  // A tap within one frame is reported as began here, and the end of the loop turns its lift_next
  // into lifted; the next frame reports it ended and erases it, which frees its id.
  for (auto it = fingers_.begin(); it != fingers_.end();) {
    finger& f = it->second;
    engine::touch t;
    t.finger_id = f.id;
    t.position = f.position;
    if (f.began) {
      t.phase = engine::touch_phase::began;
    } else {
      t.delta_position = f.position - f.last_position;
      if (f.lifted)
        t.phase = engine::touch_phase::ended;
      else
        t.phase = f.position.exactly(f.last_position) ? engine::touch_phase::stationary : engine::touch_phase::moved;
    }
    out.push_back(t);
    if (f.lifted) {
      it = fingers_.erase(it);
      continue;
    }
    f.began = false;
    f.last_position = f.position;
    if (f.lift_next) {
      f.lift_next = false;
      f.lifted = true;
    }
    ++it;
  }

  // The wheel pinch: two fingers come down about the pointer, spread by the notches turned while
  // the wheel keeps turning, and lift in the first frame without a turn.
  const auto pinch_touch = [this](int id, float spread, float before, engine::touch_phase phase) {
    const float side = id == 0 ? -0.5f : 0.5f;
    engine::touch t;
    t.finger_id = id;
    t.phase = phase;
    t.position = {pinch_centre_.x, pinch_centre_.y + side * spread};
    t.delta_position = {0.0f, side * (spread - before)};
    return t;
  };
  if (!pinching_) {
    // A pinch starts only with no finger down and none ending in this frame, as it uses ids 0 and
    // 1. Notches turned meanwhile are dropped below.
    if (wheel_ != 0.0f && fingers_.empty() && out.empty()) {
      pinching_ = true;
      pinch_spread_ = pinch_start;
      out.push_back(pinch_touch(0, pinch_spread_, pinch_spread_, engine::touch_phase::began));
      out.push_back(pinch_touch(1, pinch_spread_, pinch_spread_, engine::touch_phase::began));
      // One notch up: the fingers begin 200 apart now, move to 220 in the next frame with y deltas
      // of -10 and +10, and end in the frame after.
      pinch_pending_ = wheel_;
    }
  } else {
    const float notches = pinch_pending_ + wheel_;
    pinch_pending_ = 0.0f;
    if (notches != 0.0f) {
      const float before = pinch_spread_;
      // The floor of 2 keeps finger 1 above finger 0; ten notches down from 200 would otherwise
      // bring them together.
      pinch_spread_ = std::max(2.0f, pinch_spread_ + notches * pinch_step);
      out.push_back(pinch_touch(0, pinch_spread_, before, engine::touch_phase::moved));
      out.push_back(pinch_touch(1, pinch_spread_, before, engine::touch_phase::moved));
    } else {
      out.push_back(pinch_touch(0, pinch_spread_, pinch_spread_, engine::touch_phase::ended));
      out.push_back(pinch_touch(1, pinch_spread_, pinch_spread_, engine::touch_phase::ended));
      pinching_ = false;
    }
  }
  wheel_ = 0.0f;
  // The map runs in the order of its keys and the pinch is added last, so id order is made here.
  std::stable_sort(out.begin(), out.end(), [](const engine::touch& a, const engine::touch& b) { return a.finger_id < b.finger_id; });
  return out;
}

}  // namespace vantorel::platform
