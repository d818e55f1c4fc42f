// Turns SDL's pointer events into the engine's touches, one frame at a time: touch-screen fingers
// as touches (ids 0, 1, ... in the order they came down, reused once free), the mouse as finger 0
// (press, drag, release), and the mouse wheel as a two-finger pinch about the pointer (wheel up
// spreads the fingers, as zooming in does on a phone). Positions are pixels, origin bottom left.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include <SDL_events.h>

#include "engine/input.hpp"

namespace vantorel::platform {

class touch_mapper {
public:
  // Pixels the fingers of a wheel pinch spread per notch, and how far apart they start.
  static constexpr float pinch_step = 20.0f;
  static constexpr float pinch_start = 200.0f;

  // The screen the events refer to, in the units of mouse positions.
  void set_screen(int width, int height);
  // Takes one event; returns whether it was a pointer event.
  bool handle(const SDL_Event& event);
  // The touches of the frame that ends now; moves the state on to the next frame.
  std::vector<engine::touch> frame();

private:
  struct finger {
    int id = 0;
    engine::vector2 position;
    engine::vector2 last_position;  // at the end of the previous frame
    bool began = false;             // came down this frame
    bool lifted = false;            // to be reported ended this frame
    bool lift_next = false;         // came down and up within one frame: ended next frame
  };
  int free_id() const;
  void press(std::int64_t key, engine::vector2 at);
  void move(std::int64_t key, engine::vector2 at);
  void lift(std::int64_t key, engine::vector2 at);
  engine::vector2 mouse_point(int x, int y) const;

  int width_ = 720;
  int height_ = 1280;
  std::map<std::int64_t, finger> fingers_;  // by SDL finger id; the mouse under its own key
  float wheel_ = 0.0f;                      // notches this frame
  bool pinching_ = false;
  float pinch_spread_ = 0.0f;
  float pinch_pending_ = 0.0f;  // notches of the frame the pinch began, spread in the next
  engine::vector2 pinch_centre_;
};

}  // namespace vantorel::platform
