#include "game/map/map_file_name.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

namespace vantorel::game {

namespace {

// v × 1000 rounded to the nearest integer, halves to the even neighbour, over 1000. Adding 0.0
// turns a negative zero into zero, so no edge is ever written "-0".
double thousandths(double v) { return std::nearbyint(v * 1000.0) / 1000.0 + 0.0; }

std::string edge_text(double v) {
  const std::string digits = fmt::format("{:06.3f}", std::abs(v));
  return v < 0.0 ? "-" + digits : digits;
}

// The shortest decimal text that reads back as v, without an exponent.
std::string shortest(double v) {
  std::array<char, 64> text{};
  const auto [end, ec] = std::to_chars(text.data(), text.data() + text.size(), v, std::chars_format::fixed);
  if (ec != std::errc{}) throw std::runtime_error("cannot write a box edge");
  return std::string(text.data(), end);
}

bool digits(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// "-"? digit digit+ "." digit digit digit
bool edge_form(std::string_view text) {
  if (text.starts_with('-')) text.remove_prefix(1);
  const auto point = text.find('.');
  if (point == std::string_view::npos || point < 2) return false;
  return digits(text.substr(0, point)) && text.size() - point - 1 == 3 && digits(text.substr(point + 1));
}

}  // namespace

map_box map_box::around(double latitude, double longitude) {
  map_box box;
  box.west = thousandths(longitude - 0.005);
  box.south = thousandths(latitude - 0.005);
  box.east = thousandths(longitude + 0.005);
  box.north = thousandths(latitude + 0.005);
  return box;
}

std::string map_box::file_name() const { return "key." + edge_text(north) + ",," + edge_text(east) + ".txt"; }

std::string map_box::bbox() const {
  return shortest(west) + "," + shortest(south) + "," + shortest(east) + "," + shortest(north);
}

std::string map_file_name(double latitude, double longitude) { return map_box::around(latitude, longitude).file_name(); }

bool is_map_file_name(std::string_view name) {
  if (!name.starts_with("key.") || !name.ends_with(".txt")) return false;
  name = name.substr(4, name.size() - 8);
  const auto comma = name.find(",,");
  if (comma == std::string_view::npos) return false;
  return edge_form(name.substr(0, comma)) && edge_form(name.substr(comma + 2));
}

}  // namespace vantorel::game
