#include "game/map/base_osm.hpp"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <system_error>

namespace vantorel::game::detail {

namespace {

[[noreturn]] void bad_text(std::string_view text, std::string_view what, std::string_view wanted) {
  throw std::runtime_error("attribute " + std::string(what) + " = \"" + std::string(text) + "\" is not " +
                           std::string(wanted));
}

bool equals_ignoring_case(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lower[i]) return false;
  }
  return true;
}

}  // namespace

std::string_view attribute_text(const char* attrName, const pugi::xml_node& element) {
  const pugi::xml_attribute attribute = element.attribute(attrName);
  if (!attribute) throw std::runtime_error(std::string(element.name()) + " without attribute " + attrName);
  return attribute.value();
}

std::string_view attribute_text(const char* attrName, const pugi::xml_node& element, pugi::xml_attribute& hint) {
  const pugi::xml_attribute attribute = element.attribute(attrName, hint);
  if (!attribute) throw std::runtime_error(std::string(element.name()) + " without attribute " + attrName);
  return attribute.value();
}

std::uint64_t to_uint64(std::string_view text, std::string_view what) {
  std::uint64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec == std::errc::result_out_of_range) bad_text(text, what, "a 64-bit unsigned integer (too large)");
  if (ec != std::errc{} || ptr != end) bad_text(text, what, "a 64-bit unsigned integer");
  return value;
}

float to_float(std::string_view text, std::string_view what) {
  // from_chars reads the point as the decimal separator whatever the locale.
  float value = 0.0f;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
  if (ec == std::errc::result_out_of_range) bad_text(text, what, "a number that fits a float");
  if (ec != std::errc{} || ptr != end || !std::isfinite(value)) bad_text(text, what, "a decimal number");
  return value;
}

bool to_bool(std::string_view text, std::string_view what) {
  if (equals_ignoring_case(text, "true")) return true;
  if (equals_ignoring_case(text, "false")) return false;
  bad_text(text, what, "true or false");
}

}  // namespace vantorel::game::detail
