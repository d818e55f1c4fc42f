// The common base of the map element records: reads one attribute of an XML element and converts
// its text, the same way whatever the machine's language settings.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include <pugixml.hpp>

namespace vantorel::game {

class base_osm {
protected:
  base_osm() = default;

  // The attribute `attrName` of the element `attributes`, converted to T. T is std::uint64_t (a plain
  // decimal integer), float (a decimal number with a point), bool ("true" or "false" in any letter
  // case), std::string or std::string_view (the text as it stands; a view into the document).
  // Throws std::runtime_error when the attribute is missing or its text does not convert, including
  // a number too large for T.
  template <class T> static T GetAttribute(const char* attrName, const pugi::xml_node& attributes);
  // The same, searching from `hint` on (and round to the start), and leaving `hint` after the
  // attribute found: a record that reads attributes in the order the file writes them finds each
  // one at once.
  template <class T>
  static T GetAttribute(const char* attrName, const pugi::xml_node& attributes, pugi::xml_attribute& hint);

private:
  template <class T> static T convert(std::string_view text, const char* attrName);
};

// Text conversions behind GetAttribute; each throws std::runtime_error naming `what` on bad text.
namespace detail {
std::uint64_t to_uint64(std::string_view text, std::string_view what);
float to_float(std::string_view text, std::string_view what);
bool to_bool(std::string_view text, std::string_view what);
// Whether the element or attribute name `name` is `wanted`; inline, as it runs for every name a
// record passes on its way to the ones it reads, and most differ in the first letter.
inline bool has_name(const char* name, const char* wanted) {
  while (*wanted != '\0' && *name == *wanted) {
    ++name;
    ++wanted;
  }
  return *name == *wanted;
}
std::string_view attribute_text(const char* attrName, const pugi::xml_node& element);
std::string_view attribute_text(const char* attrName, const pugi::xml_node& element, pugi::xml_attribute& hint);
}  // namespace detail

template <class T> T base_osm::GetAttribute(const char* attrName, const pugi::xml_node& attributes) {
  return convert<T>(detail::attribute_text(attrName, attributes), attrName);
}

template <class T>
T base_osm::GetAttribute(const char* attrName, const pugi::xml_node& attributes, pugi::xml_attribute& hint) {
  return convert<T>(detail::attribute_text(attrName, attributes, hint), attrName);
}

template <class T> T base_osm::convert(std::string_view text, const char* attrName) {
  if constexpr (std::is_same_v<T, std::uint64_t>) {
    return detail::to_uint64(text, attrName);
  } else if constexpr (std::is_same_v<T, float>) {
    return detail::to_float(text, attrName);
  } else if constexpr (std::is_same_v<T, bool>) {
    return detail::to_bool(text, attrName);
  } else if constexpr (std::is_same_v<T, std::string>) {
    return std::string(text);
  } else {
    static_assert(std::is_same_v<T, std::string_view>, "GetAttribute reads integers, floats, bools and text");
    return text;
  }
}

}  // namespace vantorel::game
