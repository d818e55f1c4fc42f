/*
 * Keeps lines in memory and folds failures that recur frame after frame into counts. A failure
 * opens or extends the run for its text, and the end of a frame reports and erases runs that have
 * gone quiet; both write through error(), so counts also become the last error. Frames must be
 * ended regularly: a failure after a gap otherwise replaces its run and loses the unwritten count.
 */
#include "engine/debug_log.hpp"

#include <iostream>

namespace vantorel::engine {

void debug_log::log(std::string_view text) {
  if (echo_) std::cerr << text << '\n';
  keep({log_line::level::info, std::string(text)});
}

void debug_log::error(std::string_view text) {
  if (echo_) std::cerr << "error: " << text << '\n';
  last_error_ = text;
  keep({log_line::level::error, std::string(text)});
}

namespace {

bool power_of_ten(std::size_t n) {
  while (n >= 10 && n % 10 == 0) n /= 10;
  return n == 1;
}

std::string repeated_line(const std::string& text, std::size_t repeats) {
  return text + " (repeated " + std::to_string(repeats) + " more time" + (repeats == 1 ? ")" : "s)");
}

}  // namespace

void debug_log::failure(std::string_view text, std::uint64_t frame) {
  const auto found = runs_.find(text);
  if (found != runs_.end() && frame <= found->second.last_frame + 1) {
    failure_run& run = found->second;
    // A second failure in the frame that began the run is written: only frame after frame counts.
    if (run.repeats > 0 || frame > run.last_frame) {
      run.last_frame = frame;
      ++run.repeats;
      // One passes power_of_ten too, so the lower bound keeps the first repeat from being written.
      if (run.repeats >= 10 && power_of_ten(run.repeats)) {
        error(repeated_line(found->first, run.repeats));
        run.reported = run.repeats;
      }
      return;
    }
  }
  error(text);
  runs_.insert_or_assign(std::string(text), failure_run{frame, 0, 0});
}

void debug_log::end_frame(std::uint64_t frame) {
  for (auto it = runs_.begin(); it != runs_.end();) {
    const failure_run& run = it->second;
    if (run.last_frame >= frame) {
      ++it;
      continue;
    }
    // A run that stops at 12 repeats had 10 reported, so 12 is written; one that stops at exactly
    // 10 adds nothing.
    if (run.repeats > run.reported) error(repeated_line(it->first, run.repeats));
    it = runs_.erase(it);
  }
}

std::size_t debug_log::repeats(std::string_view text) const {
  const auto found = runs_.find(text);
  return found == runs_.end() ? 0 : found->second.repeats;
}

void debug_log::keep(log_line line) {
  // Dropping the older half at once keeps the cost per line constant.
  if (capacity_ > 0 && lines_.size() >= 2 * capacity_)
    lines_.erase(lines_.begin(), lines_.end() - static_cast<std::ptrdiff_t>(capacity_ - 1));
  // With a capacity of 3, the seventh line finds six kept, drops the oldest four and brings the
  // total back to three.
  lines_.push_back(std::move(line));
}

std::vector<std::string> debug_log::texts() const {
  std::vector<std::string> out;
  out.reserve(lines_.size());
  for (const auto& l : lines_) out.push_back(l.text);
  return out;
}

std::size_t debug_log::count(std::string_view text) const {
  std::size_t n = 0;
  for (const auto& l : lines_)
    if (l.text == text) ++n;
  return n;
}

bool debug_log::mentions(std::string_view fragment) const {
  for (const auto& l : lines_)
    if (l.text.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace vantorel::engine
