/*
 * Keeps at most one map transfer going, in static state that all callers share. start() only parks
 * a request in waiting_; pump() alone turns it into running_, once nothing runs and the back-off
 * has passed. start() and current() both pump first, so a finished transfer is settled before they
 * look at the state.
 */
#include "game/map/map_download.hpp"

#include <algorithm>
#include <cmath>

namespace vantorel::game {

void map_download::start(engine::runtime& rt, const std::string& url, const std::filesystem::path& file) {
  pump(rt);
  if (running_ && running_->file() == file && running_->url() == url) {
    waiting_.reset();
    return;
  }
  if (waiting_ && waiting_->file == file && waiting_->url == url) return;
  // A newer box makes the older transfer useless: it is abandoned and leaves no file.
  if (running_) {
    running_->cancel();
    running_.reset();
  }
  waiting_ = waiting{url, file};
  pump(rt);
}

void map_download::pump(engine::runtime& rt) {
  const double now = rt.time().time;
  if (running_ && running_->is_done()) {
    // Emptying the slot first lets a waiting request start in this same call.
    const std::shared_ptr<engine::http_request> done = std::move(running_);
    running_.reset();
    if (done->succeeded()) {
      failures_ = 0;
    } else if (!done->cancelled()) {
      std::string text = "Error Code: 1001 - " + done->error();
      const long code = done->response_code();
      // The status is added only when the error text does not already contain it.
      if (code >= 400 && done->error().find(std::to_string(code)) == std::string::npos)
        text += " (HTTP " + std::to_string(code) + ")";
      rt.log().error(text);
      ++failures_;
      // The first failure waits 1 second, the third 4; the seventh gives 64, cut to 60. A
      // Retry-After is taken uncut.
      const double doubling = std::ldexp(1.0, std::min(failures_ - 1, 6));
      const double asked = done->retry_after() > 0.0 ? done->retry_after() : std::min(doubling, longest_back_off);
      not_before_ = now + asked;
    }
  }
  if (!running_ && waiting_ && now >= not_before_) {
    running_ = rt.http().get(waiting_->url, waiting_->file);
    waiting_.reset();
  }
}

std::optional<map_download::under_way> map_download::current(engine::runtime& rt) {
  pump(rt);
  if (running_) return under_way{running_->file(), running_->bytes_received(), 0.0};
  if (waiting_) return under_way{waiting_->file, 0, std::max(0.0, not_before_ - rt.time().time)};
  return std::nullopt;
}

void map_download::forget() {
  running_.reset();
  waiting_.reset();
  failures_ = 0;
  not_before_ = 0.0;
}

}  // namespace vantorel::game
