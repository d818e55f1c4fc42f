// The text forms of dates in the save file: ISO 8601 with the local UTC offset and a 100-nanosecond
// fraction ("2024-03-05T14:07:09.1234567+01:00", no fraction when it is zero), and "yyyyMMdd".
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/local_clock.hpp"

namespace vantorel::game {

std::string format_date_time(const engine::local_date_time& value);
// The date-time the text names, keeping its UTC offset; nullopt when the text is not of that form.
std::optional<engine::local_date_time> parse_date_time(std::string_view text);
// The local date as eight digits, "20240305".
std::string format_day(const engine::local_date_time& value);

}  // namespace vantorel::game
