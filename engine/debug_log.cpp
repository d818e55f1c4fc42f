#include "engine/debug_log.hpp"

#include <iostream>

namespace vantorel::engine {

void debug_log::log(std::string_view text) {
  lines_.push_back({log_line::level::info, std::string(text)});
  if (echo_) std::cerr << text << '\n';
}

void debug_log::error(std::string_view text) {
  lines_.push_back({log_line::level::error, std::string(text)});
  if (echo_) std::cerr << "error: " << text << '\n';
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
