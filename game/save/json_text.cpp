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
      out += number_text(value.get<double>());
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
  if (!std::isfinite(value)) throw std::invalid_argument("save file: a number that is not finite");
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  if (result.ec != std::errc{}) throw std::logic_error("save file: number conversion failed");
  const std::string_view scientific(buffer, static_cast<std::size_t>(result.ptr - buffer));

  // Split "-d.ddde+xx" into sign, digits and exponent.
  const std::size_t e = scientific.find('e');
  std::string_view mantissa = scientific.substr(0, e);
  const int exponent = std::atoi(std::string(scientific.substr(e + 1)).c_str());
  std::string sign;
  if (!mantissa.empty() && mantissa.front() == '-') {
    sign = "-";
    mantissa.remove_prefix(1);
  }
  std::string digits;
  for (const char c : mantissa)
    if (c != '.') digits += c;

  if (exponent < -4 || exponent >= 16) {
    std::string text = sign + digits.substr(0, 1);
    if (digits.size() > 1) text += "." + digits.substr(1);
    const int magnitude = std::abs(exponent);
    text += exponent < 0 ? "e-" : "e+";
    if (magnitude < 10) text += '0';
    text += std::to_string(magnitude);
    return text;
  }
  const int point = exponent + 1;  // digits before the decimal point
  if (point <= 0) return sign + "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
  const auto whole = static_cast<std::size_t>(point);
  if (digits.size() <= whole) return sign + digits + std::string(whole - digits.size(), '0') + ".0";
  return sign + digits.substr(0, whole) + "." + digits.substr(whole);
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
