// The tags of an object read by libosmium, taken within the bytes of its tag list. The list holds
// each key and value as a string ending in a zero byte; a PBF string with a zero byte of its own
// shifts every string after it, and walking the list tag by tag then runs past its end.
#pragma once

#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

#include <osmium/osm/item_type.hpp>
#include <osmium/osm/object.hpp>
#include <osmium/osm/tag.hpp>

namespace vantorel::platform {

// Calls take(key, value) for each tag of `object`; throws std::runtime_error naming the object when
// its strings do not fill the list as key and value pairs.
template <class Take>
void for_each_tag(const osmium::OSMObject& object, Take&& take) {
  const osmium::TagList& tags = object.tags();
  const char* const first = reinterpret_cast<const char*>(tags.data());
  const char* at = first + sizeof(osmium::TagList);
  const char* const end = first + tags.byte_size();
  const auto string_end = [end](const char* from) {
    return from < end ? static_cast<const char*>(std::memchr(from, '\0', static_cast<std::size_t>(end - from))) : nullptr;
  };
  while (at < end) {
    const char* const key_end = string_end(at);
    const char* const value_end = key_end ? string_end(key_end + 1) : nullptr;
    if (!value_end)
      throw std::runtime_error(std::string("a tag of ") + osmium::item_type_to_name(object.type()) + " " +
                               std::to_string(object.id()) + " holds a zero byte");
    take(std::string_view(at, static_cast<std::size_t>(key_end - at)),
         std::string_view(key_end + 1, static_cast<std::size_t>(value_end - key_end - 1)));
    at = value_end + 1;
  }
}

}  // namespace vantorel::platform
