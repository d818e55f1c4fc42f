// The frame's touches, filled by the platform (or a test) before the frame runs.
// Positions are screen pixels with the origin at the bottom left, y up.
#pragma once

#include <vector>

#include "engine/vector.hpp"

namespace vantorel::engine {

enum class touch_phase { began, moved, stationary, ended, cancelled };

struct touch {
  int finger_id = 0;
  touch_phase phase = touch_phase::began;
  vector2 position;
  vector2 delta_position;  // movement since the previous frame
};

class input {
public:
  const std::vector<touch>& touches() const { return touches_; }
  int touch_count() const { return static_cast<int>(touches_.size()); }
  const touch& get_touch(int index) const { return touches_.at(static_cast<std::size_t>(index)); }

  // The touches of the next frame; they hold for that one frame.
  void set_touches(std::vector<touch> touches) { pending_ = std::move(touches); }

  // Frame boundaries, called by the runtime.
  void begin_frame() { touches_ = std::move(pending_); pending_.clear(); }
  // Takes the touches `taken` picks out of this frame's touches (the UI takes those on it).
  template <class Pred> void take_touches_if(Pred taken) { std::erase_if(touches_, taken); }

private:
  std::vector<touch> touches_;
  std::vector<touch> pending_;
};

}  // namespace vantorel::engine
