/*
 * Converts date-times to save file text and back. Writing starts from the wall clock and adds its
 * offset; parsing walks the text with one cursor that digits and expect move forward, gives up at
 * the first mismatch, and checks the calendar date and clock ranges once the whole text is read.
 */
#include "game/save/date_time_text.hpp"

#include <chrono>
#include <cstdint>
#include <cstdlib>

#include <fmt/format.h>

namespace vantorel::game {

namespace {

constexpr std::int64_t ticks_per_second = 10'000'000;

// Reads exactly `count` digits at `at`, moving past them.
std::optional<int> digits(std::string_view text, std::size_t& at, std::size_t count) {
  if (at + count > text.size()) return std::nullopt;
  int value = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const char c = text[at + i];
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  at += count;
  return value;
}

// On a mismatch the cursor stays put, so a failed test for '.' or 'Z' lets the caller try what
// else may stand there.
bool expect(std::string_view text, std::size_t& at, char c) {
  if (at >= text.size() || text[at] != c) return false;
  ++at;
  return true;
}

}  // namespace

std::string format_date_time(const engine::local_date_time& value) {
  using namespace std::chrono;
  const auto wall = value.local();
  // floor rounds towards the past, so the time within the day stays non-negative even before 1970.
  const auto day = floor<days>(wall);
  const year_month_day date{day};
  const std::int64_t in_day = (wall - day).count();
  const std::int64_t seconds = in_day / ticks_per_second;
  std::int64_t fraction = in_day % ticks_per_second;

  std::string text = fmt::format("{:04d}-{:02d}-{:02d}T{:02d}:{:02d}:{:02d}", static_cast<int>(date.year()),
                                 static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                                 seconds / 3600, seconds / 60 % 60, seconds % 60);
  if (fraction != 0) {
    // The fraction counts ticks, seven decimal places; each trailing zero dropped takes one off
    // the width, so 0012000 becomes 12 at width 4 and prints as .0012.
    int width = 7;
    while (fraction % 10 == 0) {
      fraction /= 10;
      --width;
    }
    text += fmt::format(".{:0{}d}", fraction, width);
  }
  const auto offset = value.utc_offset.count();
  // The sign is written apart from the magnitude: -30 / 60 is 0 and would lose it, while this
  // gives -00:30.
  const auto magnitude = std::llabs(offset);
  text += fmt::format("{}{:02d}:{:02d}", offset < 0 ? '-' : '+', magnitude / 60, magnitude % 60);
  return text;
}

std::optional<engine::local_date_time> parse_date_time(std::string_view text) {
  using namespace std::chrono;
  std::size_t at = 0;
  const auto y = digits(text, at, 4);
  if (!y || !expect(text, at, '-')) return std::nullopt;
  const auto mo = digits(text, at, 2);
  if (!mo || !expect(text, at, '-')) return std::nullopt;
  const auto d = digits(text, at, 2);
  if (!d || !expect(text, at, 'T')) return std::nullopt;
  const auto h = digits(text, at, 2);
  if (!h || !expect(text, at, ':')) return std::nullopt;
  const auto mi = digits(text, at, 2);
  if (!mi || !expect(text, at, ':')) return std::nullopt;
  const auto s = digits(text, at, 2);
  if (!s) return std::nullopt;

  std::int64_t fraction = 0;
  if (expect(text, at, '.')) {
    std::size_t width = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
      if (++width > 7) return std::nullopt;
      fraction = fraction * 10 + (text[at++] - '0');
    }
    if (width == 0) return std::nullopt;
    // Scales to ticks: .5 is read as 5 with width 1, and six more zeros make it 5000000.
    for (; width < 7; ++width) fraction *= 10;
  }

  int offset_minutes = 0;
  if (expect(text, at, 'Z')) {
    offset_minutes = 0;
  } else {
    if (at >= text.size() || (text[at] != '+' && text[at] != '-')) return std::nullopt;
    const bool negative = text[at++] == '-';
    const auto oh = digits(text, at, 2);
    if (!oh || !expect(text, at, ':')) return std::nullopt;
    const auto om = digits(text, at, 2);
    if (!om || *oh > 14 || *om > 59) return std::nullopt;
    offset_minutes = (*oh * 60 + *om) * (negative ? -1 : 1);
  }
  if (at != text.size()) return std::nullopt;

  // Reading digits alone lets month 13, 30 February or hour 24 get this far; ok() and the limits
  // refuse them, and second 60 too.
  const year_month_day date{year{*y}, month{static_cast<unsigned>(*mo)}, day{static_cast<unsigned>(*d)}};
  if (!date.ok() || *h > 23 || *mi > 59 || *s > 59) return std::nullopt;

  const minutes offset{offset_minutes};
  const auto wall = time_point_cast<engine::ticks>(sys_days{date}) + hours{*h} + minutes{*mi} + seconds{*s} +
                    engine::ticks{fraction};
  // The text holds wall time, so the offset comes off to give UTC: 14:07 at +01:00 is kept as
  // 13:07 with 60 minutes.
  return engine::local_date_time{wall - offset, offset};
}

std::string format_day(const engine::local_date_time& value) {
  const auto date = value.local_date();
  return fmt::format("{:04d}{:02d}{:02d}", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                     static_cast<unsigned>(date.day()));
}

}  // namespace vantorel::game
