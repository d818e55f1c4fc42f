// Plays a play script against the running game, one frame at a time: presses buttons by label,
// types into entries, lays touches into the frame's input, moves the keyboard-walked fix, asks the
// window for screenshots and waits for texts on screen or lines in the log, within their limits.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "app/frame_driver.hpp"
#include "app/play_script.hpp"
#include "engine/runtime.hpp"

namespace vantorel::platform {
class key_walking_location;
}

namespace vantorel::engine {
class text_entry;
}

namespace vantorel::app {

class script_player : public frame_driver {
public:
  // `walker` may be null when the script does not move the player.
  script_player(play_script script, engine::runtime& rt, platform::key_walking_location* walker);

  // Does what is due before frame `frame` (counted from 1) runs, `elapsed` simulated seconds into
  // the run.
  void before_frame(int frame, double elapsed);
  // The script has run to its end, met "quit", or failed.
  bool finished() const { return finished_; }
  // Why the script could not go on (a wait past its limit, no button of that label); empty when
  // it did not fail.
  const std::string& failure() const { return failure_; }
  // The file a screenshot of the frame about to be drawn goes to, asked once.
  std::optional<std::filesystem::path> take_screenshot_request();
  // Ends a run that stopped before the script did (the frame limit, the window closed).
  void cut_short(const std::string& why);

private:
  // Carries on with one action; true when it is done.
  bool advance(const script_action& a, int frame, double elapsed);
  bool shows_text(const std::string& text) const;
  engine::text_entry* entry_for(const std::string& target);
  void fail(const script_action& a, const std::string& why);

  play_script script_;
  engine::runtime& rt_;
  platform::key_walking_location* walker_;
  std::size_t next_ = 0;
  bool started_ = false;      // the current action has begun
  double started_at_ = 0.0;   // simulated time it began
  int steps_ = 0;             // frames it has run (touches, drags, screenshots)
  engine::text_entry* focused_ = nullptr;
  std::optional<std::filesystem::path> screenshot_;
  bool finished_ = false;
  std::string failure_;
};

}  // namespace vantorel::app
