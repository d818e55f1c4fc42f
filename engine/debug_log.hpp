// The debug log: plain text lines and errors. Every line is kept, so tests can read what was written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vantorel::engine {

struct log_line {
  enum class level { info, error };
  level kind = level::info;
  std::string text;
};

class debug_log {
public:
  void log(std::string_view text);
  void error(std::string_view text);
  // A script step's failure in frame `frame`, written as an error. When the same text failed in the
  // frame before, it is counted instead, so a failure that repeats every frame is written once;
  // the count is written at 10, 100, 1000... repeats and when the run of frames ends
  // ("<text> (repeated N more times)"). Plain lines are never counted away.
  void failure(std::string_view text, std::uint64_t frame);
  // Called once a frame has ended: writes the count of each run that did not fail in `frame`.
  void end_frame(std::uint64_t frame);
  // How often `text` has been counted in its running run of failures (0 when none is running).
  std::size_t repeats(std::string_view text) const;

  const std::vector<log_line>& lines() const { return lines_; }
  // Only the texts, in order.
  std::vector<std::string> texts() const;
  // How many lines read exactly `text`.
  std::size_t count(std::string_view text) const;
  bool contains(std::string_view text) const { return count(text) > 0; }
  // True when some line holds `fragment`.
  bool mentions(std::string_view fragment) const;
  // The text of the latest error line, also when the lines kept no longer hold it; empty when none.
  const std::string& last_error() const { return last_error_; }
  void clear() {
    lines_.clear();
    last_error_.clear();
  }

  // Also write each line to standard error (the program does; tests do not).
  void set_echo(bool echo) { echo_ = echo; }
  // Bounds what a long run keeps: at least the last `lines` lines and at most twice as many
  // (0, the default, keeps every line).
  void set_capacity(std::size_t lines) { capacity_ = lines; }

private:
  void keep(log_line line);

  struct failure_run {
    std::uint64_t last_frame = 0;
    std::size_t repeats = 0;  // counted, not written, since the run began
    std::size_t reported = 0;
  };
  std::map<std::string, failure_run, std::less<>> runs_;

  std::vector<log_line> lines_;
  std::string last_error_;
  bool echo_ = false;
  std::size_t capacity_ = 0;
};

}  // namespace vantorel::engine
