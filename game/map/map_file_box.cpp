/*
 * Reads a map file's box from its name alone, without opening the file. from_path() drops the
 * directories; from_name() cuts out two stretches of text and gives a box only if both convert
 * completely.
 */
#include "game/map/map_file_box.hpp"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace vantorel::game {

namespace {

std::optional<double> whole_number(std::string_view text) {
  double value = 0.0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
  // Text left over after the number fails, so "13.4x" gives nothing. from_chars also accepts "inf"
  // and "nan", which isfinite turns away.
  if (ec != std::errc{} || ptr != end || text.empty() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// The text between the end of the first `open` and the start of the last `close`, if there is one.
std::optional<std::string_view> between(std::string_view name, std::string_view open, std::string_view close) {
  const auto first = name.find(open);
  const auto last = name.rfind(close);
  if (first == std::string_view::npos || last == std::string_view::npos) return std::nullopt;
  const auto from = first + open.size();
  // With the markers overlapping or in reverse order, last - from would wrap round to a huge
  // unsigned length.
  if (from > last) return std::nullopt;
  return name.substr(from, last - from);
}

}  // namespace

// "key.52.005,,13.405.txt" gives a = 52.005 and b = 13.405.
std::optional<map_file_box> map_file_box::from_name(std::string_view name) {
  const auto a_text = between(name, "key.", ",,");
  const auto b_text = between(name, ",,", ".txt");
  if (!a_text || !b_text) return std::nullopt;
  const auto a = whole_number(*a_text);
  const auto b = whole_number(*b_text);
  if (!a || !b) return std::nullopt;
  return map_file_box{*a, *b};
}

std::optional<map_file_box> map_file_box::from_path(const std::filesystem::path& path) {
  const std::string name = path.filename().string();
  return from_name(name);
}

}  // namespace vantorel::game
