// Typed reads of save-file members. Each throws when the member (or element) is absent or holds
// another JSON type, so the step that reads it stops before it writes anything.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/local_clock.hpp"
#include "game/save/save_document.hpp"

namespace vantorel::game {

// The member itself, any type.
const save_document& read_member(const save_document& object, std::string_view name);
save_document& read_member(save_document& object, std::string_view name);

// A 32-bit signed integer; a float, a string or an out-of-range number throws.
std::int32_t read_int(const save_document& object, std::string_view name);
bool read_bool(const save_document& object, std::string_view name);
// A string, or an integer's decimal digits.
std::string read_string(const save_document& object, std::string_view name);
// The same text without copying a string member: a view into the document, or of an integer's
// digits written into `scratch`. For reads done every frame.
std::string_view read_string_in_place(const save_document& object, std::string_view name, std::string& scratch);
// Any number, narrowed to single precision.
float read_float(const save_document& object, std::string_view name);
// An ISO 8601 date-time string with its UTC offset.
engine::local_date_time read_date_time(const save_document& object, std::string_view name);

// The array member `name`; throws when absent or not an array.
const save_document& read_array(const save_document& object, std::string_view name);
save_document& read_array(save_document& object, std::string_view name);
// Element `index` of the array member `name`; throws when out of range (never grows the array).
const save_document& read_element(const save_document& object, std::string_view name, std::size_t index);
save_document& read_element(save_document& object, std::string_view name, std::size_t index);

// Values as they are written: the shortest single-precision form, and ISO 8601 text.
save_document float_value(float value);
save_document date_time_value(const engine::local_date_time& value);

}  // namespace vantorel::game
