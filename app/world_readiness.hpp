// Watches a run until the game world first becomes ready (its map read), and until then says in
// one line what keeps it from getting there: a location service that failed, the last failure the
// game logged, a world reset again and again for want of a readable map, or what the screen shows.
#pragma once

#include <string>

#include "engine/runtime.hpp"

namespace vantorel::app {

class world_readiness {
public:
  // Looks at the runtime after each frame.
  void observe(engine::runtime& rt);

  bool ever_ready() const { return ready_; }
  // Why the world is not ready yet; empty when it is, or when nothing is known to be wrong so far.
  const std::string& problem() const { return problem_; }
  // The line to end a run with that never reached the game world: the problem, or how long it waited.
  std::string never_ready_line(int frames) const;

private:
  std::string find_problem(engine::runtime& rt) const;

  bool ready_ = false;
  bool in_world_ = false;
  int world_entries_ = 0;
  std::string problem_;
  std::string screen_text_;
};

}  // namespace vantorel::app
