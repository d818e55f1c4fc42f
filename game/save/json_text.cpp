#include "game/save/json_text.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <system_error>

namespace vantorel::game {

namespace {

// Appends to a string through a cursor: the string grows in large steps and is cut to what was
// written at the end, so a document of many small values costs few calls into the library.
class text_out {
public:
  explicit text_out(std::string& out) : out_(out), used_(out.size()) {}
  ~text_out() { out_.resize(used_); }
  text_out(const text_out&) = delete;
  text_out& operator=(const text_out&) = delete;

  void put(char c) { *room(1) = c; ++used_; }
  void put(std::string_view text) {
    std::memcpy(room(text.size()), text.data(), text.size());
    used_ += text.size();
  }
  // `count` times the same character.
  void put(std::size_t count, char c) {
    std::memset(room(count), c, count);
    used_ += count;
  }
  // Space for `count` characters at the cursor, to be taken with took().
  char* room(std::size_t count) {
    if (out_.size() - used_ < count) out_.resize(std::max(out_.size() * 2, used_ + count + 4096));
    return out_.data() + used_;
  }
  void took(std::size_t count) { used_ += count; }

private:
  std::string& out_;
  std::size_t used_;
};

void write_newline(text_out& out, int indent, int level) {
  if (indent < 0) return;
  // A line break with the indentation of most lines, cut from one run.
  static constexpr std::string_view broken = "\n                                ";
  const auto spaces = static_cast<std::size_t>(indent * level);
  if (spaces < broken.size()) {
    out.put(broken.substr(0, spaces + 1));
    return;
  }
  out.put('\n');
  out.put(spaces, ' ');
}

// Printable ASCII other than the quote and the backslash: written as it is.
constexpr std::array<bool, 256> plain_bytes = [] {
  std::array<bool, 256> table{};
  for (int c = ' '; c <= '~'; ++c) table[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
  return table;
}();

// Whether eight bytes may hold one that is not plain: never false for such a word (it may be true
// for a plain one, which the byte-wise test then clears).
bool may_hold_other(std::uint64_t w) {
  constexpr std::uint64_t ones = 0x0101010101010101u;
  constexpr std::uint64_t high = 0x8080808080808080u;
  const auto has_zero = [](std::uint64_t x) { return (x - ones) & ~x & high; };
  const std::uint64_t below_space = (w - ones * 0x20) & ~w & high;
  const std::uint64_t delete_or_above = ((w + ones) | w) & high;  // 0x7f and every byte from 0x80
  return (below_space | delete_or_above | has_zero(w ^ (ones * '"')) | has_zero(w ^ (ones * '\\'))) != 0;
}

bool plain(std::string_view text) {
  // Eight bytes at a time, the last eight overlapping the ones before; a short text is padded with
  // a plain byte.
  const std::size_t size = text.size();
  bool may_not = false;
  if (size < 8) {
    std::uint64_t word = 0x7878787878787878u;  // "xxxxxxxx"
    std::memcpy(&word, text.data(), size);
    may_not = may_hold_other(word);
  } else {
    std::uint64_t word;
    for (std::size_t i = 0; i + 8 <= size && !may_not; i += 8) {
      std::memcpy(&word, text.data() + i, 8);
      may_not = may_hold_other(word);
    }
    std::memcpy(&word, text.data() + size - 8, 8);
    may_not = may_not || may_hold_other(word);
  }
  if (!may_not) return true;
  for (const char c : text)
    if (!plain_bytes[static_cast<unsigned char>(c)]) return false;
  return true;
}

void write_string(text_out& out, const std::string& text) {
  // For anything but plain bytes, the library's own escaping: quotes, backslash, \b \f \n \r \t
  // and \u00xx for other controls; UTF-8 passes as it is and invalid UTF-8 throws.
  if (!plain(text)) {
    out.put(save_document(text).dump());
    return;
  }
  char* at = out.room(text.size() + 2);
  *at = '"';
  std::memcpy(at + 1, text.data(), text.size());
  at[text.size() + 1] = '"';
  out.took(text.size() + 2);
}

template <class Integer> void write_integer(text_out& out, Integer value) {
  constexpr std::size_t most = 24;
  char* at = out.room(most);
  const auto result = std::to_chars(at, at + most, value);
  out.took(static_cast<std::size_t>(result.ptr - at));
}

// The shortest text that reads back as `value`, in the library's layout: plain decimals from 1e-5
// up to below 1e16 (always with a point), else one digit, a point and the rest, and an exponent of
// at least two digits. Built in place, without a string per part.
void append_number(text_out& out, double value) {
  if (!std::isfinite(value)) throw std::invalid_argument("save file: a number that is not finite");
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  if (result.ec != std::errc{}) throw std::logic_error("save file: number conversion failed");
  const std::string_view scientific(buffer, static_cast<std::size_t>(result.ptr - buffer));

  // Split "-d.ddde+xx" into sign, digits and exponent.
  const std::size_t e = scientific.rfind('e');
  std::string_view mantissa = scientific.substr(0, e);
  int exponent = 0;
  const std::string_view exponent_text = scientific.substr(e + 1);
  std::from_chars(exponent_text.data() + (exponent_text.front() == '+' ? 1 : 0),
                  exponent_text.data() + exponent_text.size(), exponent);
  if (!mantissa.empty() && mantissa.front() == '-') {
    out.put('-');
    mantissa.remove_prefix(1);
  }
  char digit_buffer[32];
  std::size_t count = 0;
  for (const char c : mantissa)
    if (c != '.') digit_buffer[count++] = c;
  const std::string_view digits(digit_buffer, count);

  if (exponent < -4 || exponent >= 16) {
    out.put(digits.front());
    if (digits.size() > 1) {
      out.put('.');
      out.put(digits.substr(1));
    }
    const int magnitude = std::abs(exponent);
    out.put(exponent < 0 ? "e-" : "e+");
    if (magnitude < 10) out.put('0');
    write_integer(out, magnitude);
    return;
  }
  const int point = exponent + 1;  // digits before the decimal point
  if (point <= 0) {
    out.put("0.");
    out.put(static_cast<std::size_t>(-point), '0');
    out.put(digits);
    return;
  }
  const auto whole = static_cast<std::size_t>(point);
  if (digits.size() <= whole) {
    out.put(digits);
    out.put(whole - digits.size(), '0');
    out.put(".0");
    return;
  }
  out.put(digits.substr(0, whole));
  out.put('.');
  out.put(digits.substr(whole));
}

void write_value(text_out& out, const save_document& value, int indent, int level) {
  switch (value.type()) {
    case save_document::value_t::object: {
      const auto& members = value.get_ref<const save_document::object_t&>();
      if (members.empty()) {
        out.put("{}");
        return;
      }
      out.put('{');
      bool first = true;
      for (const auto& [key, member] : members) {
        if (!first) out.put(',');
        first = false;
        write_newline(out, indent, level + 1);
        write_string(out, key);
        out.put(indent < 0 ? ":" : ": ");
        write_value(out, member, indent, level + 1);
      }
      write_newline(out, indent, level);
      out.put('}');
      return;
    }
    case save_document::value_t::array: {
      const auto& elements = value.get_ref<const save_document::array_t&>();
      if (elements.empty()) {
        out.put("[]");
        return;
      }
      out.put('[');
      bool first = true;
      for (const auto& element : elements) {
        if (!first) out.put(',');
        first = false;
        write_newline(out, indent, level + 1);
        write_value(out, element, indent, level + 1);
      }
      write_newline(out, indent, level);
      out.put(']');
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
      out.put(value.get<bool>() ? "true" : "false");
      return;
    case save_document::value_t::null:
      out.put("null");
      return;
    case save_document::value_t::discarded:
      throw std::logic_error("save file: a discarded JSON value cannot be written");
    default:  // binary data
      out.put(value.dump());
      return;
  }
}

std::string text_of(const save_document& document, int indent) {
  std::string text;
  {
    text_out out(text);
    write_value(out, document, indent, 0);
  }
  return text;
}

}  // namespace

std::string number_text(double value) {
  std::string text;
  {
    text_out out(text);
    append_number(out, value);
  }
  return text;
}

std::string compact_text(const save_document& document) { return text_of(document, -1); }

std::string indented_text(const save_document& document) { return text_of(document, 2); }

}  // namespace vantorel::game
