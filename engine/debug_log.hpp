// The debug log: plain text lines and errors. Every line is kept, so tests can read what was written.
#pragma once

#include <cstddef>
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

  std::vector<log_line> lines_;
  std::string last_error_;
  bool echo_ = false;
  std::size_t capacity_ = 0;
};

}  // namespace vantorel::engine
