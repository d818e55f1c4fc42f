// The frame clock, sampled once per frame by the runtime.
#pragma once

#include <cstdint>

namespace vantorel::engine {

struct frame_time {
  float delta_time = 0.0f;   // seconds since the previous frame
  double time = 0.0;         // seconds of frame time since the runtime began, at this frame's start
  std::uint64_t frame = 0;   // frames begun so far; the first frame is 1
};

}  // namespace vantorel::engine
