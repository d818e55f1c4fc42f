// The one number form the command line, the location readers and the offline map accept: an
// optional minus, digits, and optionally a point with more digits ("52.52", "-0.5", "7"). No spaces,
// no plus, no exponent, no hexadecimal, no inf or nan, so whatever passes is a finite value that
// means what it shows.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vantorel::engine {

// How the form is named in messages: "a decimal number such as -33.865".
inline constexpr std::string_view decimal_form = "a decimal number such as -33.865";

// The value of `text` when it is of that form (and finite); nullopt otherwise.
std::optional<double> read_decimal(std::string_view text);
// The same within [low, high].
std::optional<double> read_decimal(std::string_view text, double low, double high);
// The same, or std::invalid_argument with a message for the user naming `what`:
// "the latitude must be a decimal number such as -33.865 from -90 to 90, not \"1e999\"".
double require_decimal(std::string_view text, double low, double high, std::string_view what);

}  // namespace vantorel::engine
