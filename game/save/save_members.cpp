/*
 * Looks up members of a parsed save document and converts them to the types the game uses,
 * throwing on what does not fit. The typed reads go through member_of, which rejects a non-object
 * and a missing name; array_of and element_of add a type check and an index check on top. The last
 * two functions work the other way and make values ready to be stored.
 */
#include "game/save/save_members.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <system_error>

#include "game/save/date_time_text.hpp"

namespace vantorel::game {

namespace {

// Being [[noreturn]], it lets a function such as read_int end on this call without returning a
// value.
[[noreturn]] void wrong_type(std::string_view name, std::string_view wanted, const save_document& value) {
  throw std::runtime_error("save file member \"" + std::string(name) + "\" is " + value.type_name() + ", not " +
                           std::string(wanted));
}

// Document is deduced as const or mutable, so one body serves both overloads of the public reads.
// The reference points into `object` and is good only while that member stays in place.
template <class Document> Document& member_of(Document& object, std::string_view name) {
  if (!object.is_object()) throw std::runtime_error("save file: \"" + std::string(name) + "\" read from a non-object");
  // On a mutable document operator[] would add a null member for an absent name; find leaves the
  // document unchanged.
  const auto found = object.find(std::string(name));
  if (found == object.end()) throw std::runtime_error("save file member \"" + std::string(name) + "\" is missing");
  return *found;
}

template <class Document> Document& array_of(Document& object, std::string_view name) {
  auto& value = member_of(object, name);
  if (!value.is_array()) wrong_type(name, "array", value);
  return value;
}

template <class Document> Document& element_of(Document& object, std::string_view name, std::size_t index) {
  auto& array = array_of(object, name);
  // Checked first because operator[] on a mutable array fills it with nulls up to the index:
  // asking for element 5 of 3 would grow the array to 6.
  if (index >= array.size())
    throw std::out_of_range("save file: \"" + std::string(name) + "\" has no element " + std::to_string(index));
  return array[index];
}

}  // namespace

const save_document& read_member(const save_document& object, std::string_view name) { return member_of(object, name); }
save_document& read_member(save_document& object, std::string_view name) { return member_of(object, name); }

std::int32_t read_int(const save_document& object, std::string_view name) {
  const auto& value = member_of(object, name);
  // Unsigned comes first because is_number_integer is true for unsigned values too. Read as a
  // signed 64-bit number, 18446744073709551615 would become -1 and pass the range check below.
  if (value.is_number_unsigned()) {
    const auto n = value.get<std::uint64_t>();
    if (n > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) wrong_type(name, "a 32-bit integer", value);
    return static_cast<std::int32_t>(n);
  }
  if (value.is_number_integer()) {
    const auto n = value.get<std::int64_t>();
    if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max())
      wrong_type(name, "a 32-bit integer", value);
    return static_cast<std::int32_t>(n);
  }
  wrong_type(name, "integer", value);
}

bool read_bool(const save_document& object, std::string_view name) {
  const auto& value = member_of(object, name);
  if (!value.is_boolean()) wrong_type(name, "boolean", value);
  return value.get<bool>();
}

std::string read_string(const save_document& object, std::string_view name) {
  const auto& value = member_of(object, name);
  if (value.is_string()) return value.get<std::string>();
  // Unsigned first here as well, so a number above the signed 64-bit range keeps its own digits.
  if (value.is_number_unsigned()) return std::to_string(value.get<std::uint64_t>());
  if (value.is_number_integer()) return std::to_string(value.get<std::int64_t>());
  wrong_type(name, "string", value);
}

// The view lasts only as long as what it points into: the document's string, or `scratch` until
// that is next changed.
std::string_view read_string_in_place(const save_document& object, std::string_view name, std::string& scratch) {
  const auto& value = member_of(object, name);
  if (value.is_string()) return value.get_ref<const std::string&>();
  scratch = read_string(object, name);
  return scratch;
}

float read_float(const save_document& object, std::string_view name) {
  const auto& value = member_of(object, name);
  if (!value.is_number()) wrong_type(name, "number", value);
  // 1e300 is a JSON number but no position: it would become an infinite float.
  const auto narrowed = static_cast<float>(value.get<double>());
  if (!std::isfinite(narrowed)) wrong_type(name, "number that fits a float", value);
  return narrowed;
}

engine::local_date_time read_date_time(const save_document& object, std::string_view name) {
  const auto& value = member_of(object, name);
  if (!value.is_string()) wrong_type(name, "date-time string", value);
  // An empty result means the text did not parse; it becomes an error that names the member and
  // quotes the text.
  const auto parsed = parse_date_time(value.get_ref<const std::string&>());
  if (!parsed)
    throw std::runtime_error("save file member \"" + std::string(name) + "\" is not a date-time: " +
                             value.get<std::string>());
  return *parsed;
}

const save_document& read_array(const save_document& object, std::string_view name) { return array_of(object, name); }
save_document& read_array(save_document& object, std::string_view name) { return array_of(object, name); }

const save_document& read_element(const save_document& object, std::string_view name, std::size_t index) {
  return element_of(object, name, index);
}
save_document& read_element(save_document& object, std::string_view name, std::size_t index) {
  return element_of(object, name, index);
}

save_document float_value(float value) {
  if (!std::isfinite(value)) throw std::invalid_argument("save file: a coordinate that is not a finite number");
  // The shortest text that reads back as this float, held as the double nearest that text, so the
  // writer prints the same short digits.
  char text[64];
  // For 0.1f the text is "0.1" and the stored double is 0.1; widening the float directly would
  // store 0.10000000149011612. No terminating zero is written, so written.ptr marks the end for
  // from_chars.
  const auto written = std::to_chars(text, text + sizeof text, value);
  double wide = 0.0;
  const auto read = std::from_chars(text, written.ptr, wide);
  if (written.ec != std::errc{} || read.ec != std::errc{}) throw std::logic_error("save file: float conversion failed");
  return save_document(wide);
}

save_document date_time_value(const engine::local_date_time& value) { return save_document(format_date_time(value)); }

}  // namespace vantorel::game
