/*
 * Checks the date texts in both directions: values built by at_local are formatted, compared with
 * a fixed text and parsed back, and malformed texts must give an empty result. A value holds the
 * instant in utc together with the offset it is shown in, and the round trip compares both, since
 * equal instants can have different local texts.
 */
#include "game/save/date_time_text.hpp"

#include <gtest/gtest.h>

#include "engine/local_clock.hpp"

namespace vantorel::game {
namespace {

using std::chrono::minutes;

engine::local_date_time at_local(int y, unsigned mo, unsigned d, int h, int mi, int s, long long ticks_part,
                                 minutes offset) {
  engine::local_clock clock;
  clock.set_local(y, mo, d, h, mi, s, offset);
  auto t = clock.now();
  // The clock is set in whole seconds, so the fraction is added to the instant afterwards. A tick
  // is a ten-millionth of a second: 5000000 ticks are written as .5 and 12 ticks as .0000012.
  t.utc += engine::ticks{ticks_part};
  return t;
}

TEST(date_time_text, formats_the_local_time_with_fraction_and_offset) {
  struct row {
    const char* name;
    engine::local_date_time value;
    const char* text;
  };
  const row rows[] = {
      {"zero fraction has none", at_local(2024, 3, 5, 14, 7, 9, 0, minutes{60}), "2024-03-05T14:07:09+01:00"},
      {"seven digits", at_local(2024, 3, 5, 14, 7, 9, 1234567, minutes{60}), "2024-03-05T14:07:09.1234567+01:00"},
      {"trailing zeros trimmed", at_local(2024, 3, 5, 14, 7, 9, 5000000, minutes{60}), "2024-03-05T14:07:09.5+01:00"},
      {"leading zeros kept", at_local(2024, 3, 5, 14, 7, 9, 12, minutes{60}), "2024-03-05T14:07:09.0000012+01:00"},
      {"negative offset", at_local(2023, 12, 31, 23, 59, 59, 0, minutes{-(4 * 60 + 30)}), "2023-12-31T23:59:59-04:30"},
      {"utc", at_local(2000, 1, 1, 0, 0, 0, 0, minutes{0}), "2000-01-01T00:00:00+00:00"},
      {"half-hour east", at_local(2025, 7, 1, 8, 0, 0, 9999999, minutes{5 * 60 + 30}), "2025-07-01T08:00:00.9999999+05:30"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(format_date_time(r.value), r.text);
    const auto back = parse_date_time(r.text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->utc, r.value.utc);
    EXPECT_EQ(back->utc_offset, r.value.utc_offset);
  }
}

TEST(date_time_text, the_offset_decides_the_instant) {
  const auto east = parse_date_time("2024-03-05T14:00:00+02:00");
  const auto west = parse_date_time("2024-03-05T07:00:00-05:00");
  ASSERT_TRUE(east && west);
  // Both are 12:00 UTC: 14:00 less two hours, and 07:00 plus five.
  EXPECT_EQ(east->utc, west->utc);
  // Z is accepted when reading, although a zero offset is written as +00:00.
  EXPECT_EQ(parse_date_time("2024-03-05T12:00:00Z")->utc, east->utc);
}

TEST(date_time_text, rejects_texts_of_other_forms) {
  const char* bad[] = {
      "",
      "2024-03-05",
      "2024-03-05T14:07:09",           // no offset
      "2024-03-05 14:07:09+01:00",      // space for T
      "2024-3-05T14:07:09+01:00",       // one-digit month
      "2024-02-30T14:07:09+01:00",      // no such day
      "2024-03-05T24:00:00+01:00",
      "2024-03-05T14:07:09.+01:00",     // point without digits
      "2024-03-05T14:07:09.12345678+01:00",  // eight digits
      "2024-03-05T14:07:09+0100",
      "2024-03-05T14:07:09+01:00 ",
      "20240305",
  };
  // The parser has to match the whole text: a single space after the offset is enough for an empty
  // result.
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(parse_date_time(text).has_value());
  }
}

TEST(date_time_text, day_is_the_local_calendar_date) {
  // 23:30 on New Year's Eve in New York is already 1 January in UTC; the local day counts.
  EXPECT_EQ(format_day(at_local(2023, 12, 31, 23, 30, 0, 0, minutes{-300})), "20231231");
  // The reverse case: 00:15 at +01:00 is still 23:15 on 1 January in UTC.
  EXPECT_EQ(format_day(at_local(2024, 1, 2, 0, 15, 0, 0, minutes{60})), "20240102");
}

}  // namespace
}  // namespace vantorel::game
