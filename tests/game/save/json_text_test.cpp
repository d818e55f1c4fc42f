/*
 * Pins down how save documents become text: the form of numbers, the compact and indented layouts,
 * escaping, member order and the values that are refused. Expected texts are either literals or
 * come from the document's own dump or std::to_chars, and longer documents are parsed back and
 * compared. Floats are the special case: they go through float_value before writing so that they
 * keep their short digits.
 */
#include "game/save/json_text.hpp"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/save/save_members.hpp"

namespace vantorel::game {
namespace {

TEST(json_text, numbers_in_their_shortest_form) {
  struct row {
    double value;
    const char* text;
  };
  // A whole value keeps its ".0", so it reads back as a floating number and not as an integer. The
  // rows also fix where the exponent form starts: 0.0001 is still plain but 0.00001 is not, and
  // sixteen digits before the point are plain while 1e16 is not. The long 52.52 row is the float
  // 52.52 widened to double, which shows the digits that float_value avoids.
  const row rows[] = {
      {48.0, "48.0"},          {-0.5, "-0.5"},       {0.0, "0.0"},
      {100.0, "100.0"},        {0.0001, "0.0001"},   {0.00001, "1e-05"},
      {1.5e-7, "1.5e-07"},     {1e16, "1e+16"},      {1234567890123456.0, "1234567890123456.0"},
      {52.520000457763672, "52.52000045776367"},     {-33.8688, "-33.8688"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.text);
    EXPECT_EQ(number_text(r.value), r.text);
  }
}

TEST(json_text, coordinates_are_written_as_their_float_and_read_back_exactly) {
  struct row {
    float value;
    const char* text;
  };
  const row rows[] = {{48.0f, "48.0"}, {52.52f, "52.52"}, {13.405f, "13.405"}, {-0.2f, "-0.2"}, {-180.0f, "-180.0"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.text);
    EXPECT_EQ(compact_text(float_value(r.value)), r.text);
  }

  // Every float, not only friendly ones: the text is the float's own shortest digits and reads back
  // as the same float. The library's writer fails this for about one value in seven hundred.
  std::mt19937 bits(7);
  std::uniform_real_distribution<float> degrees(-180.0f, 180.0f);
  for (int i = 0; i < 200000; ++i) {
    const float f = degrees(bits);
    char shortest[32];
    const auto end = std::to_chars(shortest, shortest + sizeof shortest, f).ptr;
    std::string expected(shortest, end);
    // std::to_chars writes a whole float such as 48 without a point, while the save text has
    // "48.0".
    if (expected.find_first_of(".e") == std::string::npos) expected += ".0";
    const std::string text = compact_text(float_value(f));
    float back = 0.0f;
    // Reading straight into a float avoids a second rounding by way of double.
    std::from_chars(text.data(), text.data() + text.size(), back);
    if (text != expected || back != f) {
      ADD_FAILURE() << "float " << expected << " written as " << text;
      // One mismatch is enough; going on could report thousands of values.
      break;
    }
  }
}

TEST(json_text, compact_and_indented_layout) {
  const auto doc = save_document::parse(
      R"({"a":"x\"y\n\u0001é","b":1,"c":[],"d":[{"e":true,"f":null},{"g":-2.5}],"h":{},"i":{"j":[1,2]}})");
  // The input is already in compact form, so writing it again must give the same bytes: the
  // control character stays escaped and é stays as plain UTF-8.
  EXPECT_EQ(compact_text(doc),
            R"({"a":"x\"y\n\u0001é","b":1,"c":[],"d":[{"e":true,"f":null},{"g":-2.5}],"h":{},"i":{"j":[1,2]}})");
  // Empty arrays and objects stay on one line here too; only filled ones are broken up and
  // indented by two spaces a level.
  EXPECT_EQ(indented_text(doc),
            "{\n"
            "  \"a\": \"x\\\"y\\n\\u0001é\",\n"
            "  \"b\": 1,\n"
            "  \"c\": [],\n"
            "  \"d\": [\n"
            "    {\n"
            "      \"e\": true,\n"
            "      \"f\": null\n"
            "    },\n"
            "    {\n"
            "      \"g\": -2.5\n"
            "    }\n"
            "  ],\n"
            "  \"h\": {},\n"
            "  \"i\": {\n"
            "    \"j\": [\n"
            "      1,\n"
            "      2\n"
            "    ]\n"
            "  }\n"
            "}");
}

TEST(json_text, strings_whole_numbers_and_literals_as_the_library_writes_them) {
  const std::vector<save_document> values = {
      "", "plain words 123 ~!@#$%^&*()", "a \"quote\"", "back\\slash", "slash / stays", "del \x7f",
      "tab\tand\nnewline", std::string("nul \0 inside", 12), "\x1f unit", "caf\xc3\xa9 \xe2\x82\xac",
      std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(), std::int64_t{-1},
      std::int64_t{0}, std::numeric_limits<std::uint64_t>::max(), std::uint64_t{7}, true, false, nullptr};
  // The nul string is built with its length of 12, since a plain literal would end at the zero
  // byte and the escape would go untested.
  for (const save_document& value : values) {
    SCOPED_TRACE(value.dump());
    EXPECT_EQ(compact_text(value), value.dump());
    EXPECT_EQ(indented_text(save_document::array({value})), "[\n  " + value.dump() + "\n]");
  }
}

TEST(json_text, a_long_text_is_written_whole) {
  save_document doc = save_document::parse(R"({"user_name":"Zoë","building_obj":[],"achievement_obj":[]})");
  for (int i = 0; i < 500; ++i)
    doc["building_obj"].push_back({{"building_type", "farm"}, {"latitude", float_value(48.0f + 0.001f * static_cast<float>(i))},
                                   {"storage", i}});
  for (const std::string& text : {indented_text(doc), compact_text(doc)}) {
    // Makes sure the text really is long; 500 elements of some fifty characters each are well
    // above this.
    ASSERT_GT(text.size(), 20000u);
    // Equality needs float_value to hold the double that the short text parses to, not the widened
    // float.
    EXPECT_EQ(save_document::parse(text), doc);
  }
  EXPECT_EQ(indented_text(save_document::parse(indented_text(doc))), indented_text(doc));
}

TEST(json_text, a_character_to_escape_is_found_wherever_it_stands) {
  // Each at every place of a longer plain text, and the plain bytes next to the ones that are not.
  const std::string others[] = {"\"", "\\", "\n", std::string(1, '\0'), "\x1f", "\x7f", "\xc3\xa9", " ", "~", "!", "#", "[", "]"};
  // The plain neighbours catch a range that is off by one: ! and # stand on either side of the
  // quote, [ and ] on either side of the backslash, and a space follows 0x1f.
  for (const std::string& other : others) {
    // Place 24 is the end of the text, so the character is tried first, last and everywhere
    // between.
    for (std::size_t at = 0; at <= 24; ++at) {
      std::string text(24, 'x');
      text.insert(at, other);
      SCOPED_TRACE(save_document(text).dump());
      EXPECT_EQ(compact_text(save_document(text)), save_document(text).dump());
    }
  }
}

TEST(json_text, keeps_member_order_and_refuses_what_json_cannot_hold) {
  save_document doc = save_document::object();
  doc["zeta"] = 1;
  doc["alpha"] = 2;
  // Members come out as they were inserted; sorted names would put alpha first.
  EXPECT_EQ(compact_text(doc), R"({"zeta":1,"alpha":2})");

  doc["bad"] = std::numeric_limits<double>::quiet_NaN();
  EXPECT_THROW(compact_text(doc), std::invalid_argument);
  EXPECT_THROW(float_value(std::numeric_limits<float>::infinity()), std::invalid_argument);
  // The byte 0xff never occurs in UTF-8. Which exception is thrown is left open here, unlike for
  // the numbers above.
  EXPECT_ANY_THROW(indented_text(save_document("\xff broken utf-8")));
}

}  // namespace
}  // namespace vantorel::game
