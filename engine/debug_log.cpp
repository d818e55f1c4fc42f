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

void debug_log::keep(log_line line) {
  // Dropping the older half at once keeps the cost per line constant.
  if (capacity_ > 0 && lines_.size() >= 2 * capacity_)
    lines_.erase(lines_.begin(), lines_.end() - static_cast<std::ptrdiff_t>(capacity_ - 1));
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
