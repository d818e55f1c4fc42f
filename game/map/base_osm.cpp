/*
 * Finds an attribute's text in an XML element and converts it strictly, for the GetAttribute
 * templates. A lookup can carry a hint from one call to the next, so reading in document order
 * avoids rescanning. A conversion must use up the whole text, and each failure throws with the
 * attribute's name in the message.
 */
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

// `lower` must already be in lower case, as only `text` is folded, and only its letters A to Z.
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

// As xml_node::attribute(name) and attribute(name, hint), which compare every name on the way
// in full: most of those differ from the one sought in the first letter, looked at first here.
pugi::xml_attribute find_attribute(const char* attrName, const pugi::xml_node& element, pugi::xml_attribute& hint) {
  // An empty hint skips this loop, and the next one then covers the whole element.
  for (pugi::xml_attribute a = hint; a; a = a.next_attribute()) {
    if (has_name(a.name(), attrName)) {
      hint = a.next_attribute();
      return a;
    }
  }
  // Wraps round to the names before the hint. With id, lat, lon and the hint at lon, a search for
  // id tries lon above, then finds id here. When nothing matches, the hint stays where it was.
  for (pugi::xml_attribute a = element.first_attribute(); a && a != hint; a = a.next_attribute()) {
    if (has_name(a.name(), attrName)) {
      hint = a.next_attribute();
      return a;
    }
  }
  return {};
}

std::string_view attribute_text(const char* attrName, const pugi::xml_node& element) {
  // Starts empty and is dropped afterwards, so this overload searches from the first attribute
  // every time.
  pugi::xml_attribute from_start;
  const pugi::xml_attribute attribute = find_attribute(attrName, element, from_start);
  if (!attribute) throw std::runtime_error(std::string(element.name()) + " without attribute " + attrName);
  return attribute.value();
}

std::string_view attribute_text(const char* attrName, const pugi::xml_node& element, pugi::xml_attribute& hint) {
  const pugi::xml_attribute attribute = find_attribute(attrName, element, hint);
  if (!attribute) throw std::runtime_error(std::string(element.name()) + " without attribute " + attrName);
  return attribute.value();
}

std::uint64_t to_uint64(std::string_view text, std::string_view what) {
  std::uint64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec == std::errc::result_out_of_range) bad_text(text, what, "a 64-bit unsigned integer (too large)");
  // Parsing stops at the first character that does not fit, so "12a" leaves ptr short of the end
  // and is refused; so are empty text, a sign and leading spaces.
  if (ec != std::errc{} || ptr != end) bad_text(text, what, "a 64-bit unsigned integer");
  return value;
}

float to_float(std::string_view text, std::string_view what) {
  // from_chars reads the point as the decimal separator whatever the locale.
  float value = 0.0f;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
  if (ec == std::errc::result_out_of_range) bad_text(text, what, "a number that fits a float");
  // from_chars also accepts "inf" and "nan", which the isfinite test turns away.
  if (ec != std::errc{} || ptr != end || !std::isfinite(value)) bad_text(text, what, "a decimal number");
  return value;
}

bool to_bool(std::string_view text, std::string_view what) {
  if (equals_ignoring_case(text, "true")) return true;
  if (equals_ignoring_case(text, "false")) return false;
  bad_text(text, what, "true or false");
}

}  // namespace vantorel::game::detail
