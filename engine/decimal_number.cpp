/*
 * Strict parsing of plain decimals: the grammar is checked by hand before std::from_chars
 * converts, because that function alone would also take "inf", "5." and ".5". The ranged and
 * throwing forms build on the same check.
 */
#include "engine/decimal_number.hpp"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <system_error>

#include <fmt/format.h>

namespace vantorel::engine {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Digits from `at` on; returns where they end.
std::size_t skip_digits(std::string_view text, std::size_t at) {
  while (at < text.size() && is_digit(text[at])) ++at;
  return at;
}

}  // namespace

std::optional<double> read_decimal(std::string_view text) {
  std::size_t at = 0;
  if (at < text.size() && text[at] == '-') ++at;
  const std::size_t whole_end = skip_digits(text, at);
  // Rejects empty text, a lone "-" and ".5", since a digit must come before any point.
  if (whole_end == at) return std::nullopt;
  at = whole_end;
  if (at < text.size() && text[at] == '.') {
    const std::size_t fraction_end = skip_digits(text, at + 1);
    if (fraction_end == at + 1) return std::nullopt;
    at = fraction_end;
  }
  // Leftover characters fail the whole text, so "1e3" and "12 " are refused rather than read as 1
  // and 12.
  if (at != text.size()) return std::nullopt;
  double value = 0.0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
  // Well-formed text can still fail here: a number of 400 nonzero digits is out of range for a
  // double.
  if (ec != std::errc{} || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<double> read_decimal(std::string_view text, double low, double high) {
  const std::optional<double> value = read_decimal(text);
  // Both bounds are inclusive.
  if (!value || *value < low || *value > high) return std::nullopt;
  return value;
}

double require_decimal(std::string_view text, double low, double high, std::string_view what) {
  const std::optional<double> value = read_decimal(text, low, high);
  if (!value) throw std::invalid_argument(fmt::format("{} must be {} from {} to {}, not \"{}\"", what, decimal_form, low, high, text));
  return *value;
}

}  // namespace vantorel::engine
