/*
 * Checks the typed readers that take a member out of a save document. They share one constant
 * sample, and a test that needs a changeable document makes its own copy. The readers are strict:
 * a wrong type, an absent member or an index past the end throws. Two conversions are allowed, an
 * integer read as a float and an integer read as text.
 */
#include "game/save/save_members.hpp"

#include <functional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "game/save/date_time_text.hpp"

namespace vantorel::game {
namespace {

// The member big is one more than 2147483647, the largest 32-bit int, so read_int must refuse it
// rather than wrap to a negative number.
const save_document sample = save_document::parse(R"({
  "name": "Kåre", "level": 7, "negative": -3, "big": 2147483648, "ratio": 2.5, "flag": false,
  "when": "2024-03-05T14:07:09.5+01:00", "list": [{"x": 1}], "text_number": "12", "nothing": null
})");

TEST(save_members, reads_each_type) {
  EXPECT_EQ(read_string(sample, "name"), "Kåre");
  EXPECT_EQ(read_int(sample, "level"), 7);
  EXPECT_EQ(read_int(sample, "negative"), -3);
  EXPECT_EQ(read_float(sample, "ratio"), 2.5f);
  EXPECT_EQ(read_float(sample, "level"), 7.0f);
  EXPECT_FALSE(read_bool(sample, "flag"));
  // An integer read as text gives its digits; the level label shows it that way.
  EXPECT_EQ(read_string(sample, "level"), "7");
  EXPECT_EQ(read_string(sample, "negative"), "-3");
  EXPECT_EQ(format_date_time(read_date_time(sample, "when")), "2024-03-05T14:07:09.5+01:00");
  EXPECT_EQ(read_element(sample, "list", 0).at("x"), 1);
}

TEST(save_members, absent_or_mistyped_members_throw) {
  struct row {
    const char* name;
    std::function<void()> read;
  };
  // Each read sits in a lambda so that it runs inside EXPECT_ANY_THROW; called while the table is
  // built, it would throw outside the check.
  const row rows[] = {
      {"absent int", [] { read_int(sample, "missing"); }},
      {"absent string", [] { read_string(sample, "missing"); }},
      {"int from a float", [] { read_int(sample, "ratio"); }},
      {"int from a string of digits", [] { read_int(sample, "text_number"); }},
      {"int from null", [] { read_int(sample, "nothing"); }},
      {"int beyond 32 bits", [] { read_int(sample, "big"); }},
      {"bool from an int", [] { read_bool(sample, "level"); }},
      {"string from a bool", [] { read_string(sample, "flag"); }},
      {"string from a float", [] { read_string(sample, "ratio"); }},
      {"float from a string", [] { read_float(sample, "text_number"); }},
      {"date from plain text", [] { read_date_time(sample, "name"); }},
      {"date from a number", [] { read_date_time(sample, "level"); }},
      {"array from an object member", [] { read_array(sample, "name"); }},
      {"element past the end", [] { read_element(sample, "list", 1); }},
      {"member of an array", [] { read_int(sample.at("list"), "x"); }},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_ANY_THROW(r.read());
  }
}

TEST(save_members, reads_a_string_in_place_and_an_integer_through_scratch) {
  std::string scratch;
  const std::string_view name = read_string_in_place(sample, "name", scratch);
  EXPECT_EQ(name, "Kåre");
  // Not copied: the view looks into the document itself.
  EXPECT_EQ(name.data(), sample.at("name").get_ref<const std::string&>().data());
  // The number has no text of its own in the document, so its digits are built in scratch, and the
  // view holds only until scratch changes.
  EXPECT_EQ(read_string_in_place(sample, "negative", scratch), "-3");
  EXPECT_EQ(scratch, "-3");
  EXPECT_ANY_THROW(read_string_in_place(sample, "missing", scratch));
  EXPECT_ANY_THROW(read_string_in_place(sample, "flag", scratch));
  EXPECT_ANY_THROW(read_string_in_place(sample, "ratio", scratch));
}

TEST(save_members, an_index_past_the_end_never_grows_the_array) {
  // The copy is not const, and indexing a changeable JSON array past its end with [] would fill
  // the gap with nulls. Index 5 on this one-element list must throw and leave the document equal
  // to the sample.
  save_document doc = sample;
  EXPECT_THROW(read_element(doc, "list", 5), std::out_of_range);
  EXPECT_EQ(doc, sample);
}

}  // namespace
}  // namespace vantorel::game
