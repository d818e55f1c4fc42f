#include "game/save/json_text.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string_view>
#include <system_error>

namespace vantorel::game {

namespace {

void write_newline(std::string& out, int indent, int level) {
  if (indent < 0) return;
  out += '\n';
  out.append(static_cast<std::size_t>(indent * level), ' ');
}

void write_string(std::string& out, const std::string& text) {
  // Printable ASCII other than the quote and the backslash stands as it is, as in the library's
  // output; for anything else, the library's own escaping: quotes, backslash, \b \f \n \r \t and
  // \u00xx for other controls; UTF-8 passes as it is and invalid UTF-8 throws.
  const bool plain = std::all_of(text.begin(), text.end(), [](char c) { return c >= ' ' && c <= '~' && c != '"' && c != '\\'; });
  if (!plain) {
    out += save_document(text).dump();
    return;
  }
  out += '"';
  out += text;
  out += '"';
}

template <class Integer> void write_integer(std::string& out, Integer value) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

// The shortest text that reads back as `value`, in the library's layout, appended to `out`:
// plain decimals from 1e-5 up to below 1e16 (always with a point), else one digit, a point and the
// rest, and an exponent of at least two digits. Built in place, without a string per part.
void append_number(std::string& out, double value) {
  if (!std::isfinite(value)) throw std::invalid_argument("save file: a number that is not finite");
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  if (result.ec != std::errc{}) throw std::logic_error("save file: number conversion failed");
  const std::string_view scientific(buffer, static_cast<std::size_t>(result.ptr - buffer));

  // Split "-d.ddde+xx" into sign, digits and exponent.
  const std::size_t e = scientific.find('e');
  std::string_view mantissa = scientific.substr(0, e);
  int exponent = 0;
  const std::string_view exponent_text = scientific.substr(e + 1);
  std::from_chars(exponent_text.data() + (exponent_text.front() == '+' ? 1 : 0),
                  exponent_text.data() + exponent_text.size(), exponent);
  if (!mantissa.empty() && mantissa.front() == '-') {
    out += '-';
    mantissa.remove_prefix(1);
  }
  char digit_buffer[32];
  std::size_t count = 0;
  for (const char c : mantissa)
    if (c != '.') digit_buffer[count++] = c;
  const std::string_view digits(digit_buffer, count);

  if (exponent < -4 || exponent >= 16) {
    out += digits.front();
    if (digits.size() > 1) {
      out += '.';
      out += digits.substr(1);
    }
    const int magnitude = std::abs(exponent);
    out += exponent < 0 ? "e-" : "e+";
    if (magnitude < 10) out += '0';
    write_integer(out, magnitude);
    return;
  }
  const int point = exponent + 1;  // digits before the decimal point
  if (point <= 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-point), '0');
    out += digits;
    return;
  }
  const auto whole = static_cast<std::size_t>(point);
  if (digits.size() <= whole) {
    out += digits;
    out.append(whole - digits.size(), '0');
    out += ".0";
    return;
  }
  out += digits.substr(0, whole);
  out += '.';
  out += digits.substr(whole);
}

void write_value(std::string& out, const save_document& value, int indent, int level) {
  switch (value.type()) {
    case save_document::value_t::object: {
      if (value.empty()) {
        out += "{}";
        return;
      }
      out += '{';
      bool first = true;
      for (const auto& [key, member] : value.items()) {
        if (!first) out += ',';
        first = false;
        write_newline(out, indent, level + 1);
        write_string(out, key);
        out += indent < 0 ? ":" : ": ";
        write_value(out, member, indent, level + 1);
      }
      write_newline(out, indent, level);
      out += '}';
      return;
    }
    case save_document::value_t::array: {
      if (value.empty()) {
        out += "[]";
        return;
      }
      out += '[';
      bool first = true;
      for (const auto& element : value) {
        if (!first) out += ',';
        first = false;
        write_newline(out, indent, level + 1);
        write_value(out, element, indent, level + 1);
      }
      write_newline(out, indent, level);
      out += ']';
      return;
    }
    case save_document::value_t::string:
      write_string(out, value.get_ref<const std::string&>());
      return;
    case save_document::value_t::number_float:
      append_number(out, value.get<double>());
      return;
    case save_document::value_t::number_integer:
      write_integer(out, value.get<std::int64_t>());
      return;
    case save_document::value_t::number_unsigned:
      write_integer(out, value.get<std::uint64_t>());
      return;
    case save_document::value_t::boolean:
      out += value.get<bool>() ? "true" : "false";
      return;
    case save_document::value_t::null:
      out += "null";
      return;
    case save_document::value_t::discarded:
      throw std::logic_error("save file: a discarded JSON value cannot be written");
    default:  // binary data
      out += value.dump();
      return;
  }
}

}  // namespace

std::string number_text(double value) {
  std::string text;
  append_number(text, value);
  return text;
}

std::string compact_text(const save_document& document) {
  std::string out;
  write_value(out, document, -1, 0);
  return out;
}

std::string indented_text(const save_document& document) {
  std::string out;
  write_value(out, document, 2, 0);
  return out;
}

}  // namespace vantorel::game
