// Something that plays the game from outside, one frame at a time, through the input paths a
// person uses: a play script or the built-in autoplayer. The loops call it before each frame.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace vantorel::app {

struct program_options;
class game_session;

class frame_driver {
public:
  virtual ~frame_driver() = default;
  // Does what is due before frame `frame` (counted from 1), `elapsed` simulated seconds into the run.
  virtual void before_frame(int frame, double elapsed) = 0;
  // The driver is done: it reached its end, or failed.
  virtual bool finished() const = 0;
  // Why it could not go on; empty when it did not fail.
  virtual const std::string& failure() const = 0;
  // The file a screenshot of the frame about to be drawn goes to, asked once.
  virtual std::optional<std::filesystem::path> take_screenshot_request() { return std::nullopt; }
  // Ends a run that stopped before the driver did (the frame limit, the window closed).
  virtual void cut_short(const std::string& why) = 0;
};

// After the run: 0 when the driver got to its end, else 3 with the reason on standard error.
// `limit` names what ended a run that stopped first.
int driver_exit_code(frame_driver& driver, const std::string& limit);

// The play script or the autoplayer the options ask for; null when they ask for neither.
std::unique_ptr<frame_driver> make_frame_driver(const program_options& options, game_session& session);

}  // namespace vantorel::app
