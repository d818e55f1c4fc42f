/*
 * Checks how base_osm turns an XML attribute into a number, a truth value or a string. The reader
 * helper wraps a text in a one-attribute element and passes it to GetAttribute, so the value goes
 * through the XML parser first. Text that does not convert as a whole, or a missing attribute,
 * must end in a runtime_error and not in a default value.
 */
#include "game/map/base_osm.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <locale>
#include <stdexcept>
#include <string>

#include "tests/game/map/xml_snippet.hpp"

namespace {

using vantorel::game::base_osm;
using vantorel::test::xml_snippet;

struct reader : base_osm {
  template <class T> static T read(const std::string& value) {
    // The value is pasted in as it stands, so it must already be valid attribute text: an
    // ampersand has to be written as an entity.
    const xml_snippet xml("<e a=\"" + value + "\"/>");
    return GetAttribute<T>("a", xml.element());
  }
  template <class T> static T read_missing() {
    // The element has an attribute, just not the one asked for.
    const xml_snippet xml("<e b=\"1\"/>");
    return GetAttribute<T>("a", xml.element());
  }
};

TEST(base_osm, converts_good_text) {
  EXPECT_EQ(reader::read<std::uint64_t>("0"), 0u);
  // This id is above 4294967295, so it would not survive in 32 bits; the next row is the largest
  // 64-bit value.
  EXPECT_EQ(reader::read<std::uint64_t>("13451788922"), 13451788922u);
  EXPECT_EQ(reader::read<std::uint64_t>("18446744073709551615"), 18446744073709551615u);
  EXPECT_EQ(reader::read<float>("52.5200000"), 52.52f);
  EXPECT_EQ(reader::read<float>("-0.53318"), -0.53318f);
  EXPECT_EQ(reader::read<float>("2.5"), 2.5f);
  EXPECT_EQ(reader::read<float>("4"), 4.0f);
  EXPECT_TRUE(reader::read<bool>("true"));
  EXPECT_TRUE(reader::read<bool>("TRUE"));
  EXPECT_TRUE(reader::read<bool>("tRuE"));
  EXPECT_FALSE(reader::read<bool>("False"));
  EXPECT_EQ(reader::read<std::string>("a &amp; b"), "a & b");
  EXPECT_EQ(reader::read<std::string>(""), "");
}

TEST(base_osm, rejects_bad_text) {
  using read_fn = void (*)(const std::string&);
  // Lambdas without captures convert to the same function pointer type, so one table can hold rows
  // for three result types.
  const read_fn u64 = [](const std::string& t) { reader::read<std::uint64_t>(t); };
  const read_fn f32 = [](const std::string& t) { reader::read<float>(t); };
  const read_fn boolean = [](const std::string& t) { reader::read<bool>(t); };
  struct row {
    read_fn read;
    const char* text;
  };
  // Texts such as 12a, 1.0 and 2;3 begin with a good number, so they catch a conversion that stops
  // early and ignores the rest. The first row is one more than the largest 64-bit value.
  const row rows[] = {
      {u64, "18446744073709551616"},  // does not fit
      {u64, "-1"},
      {u64, "12a"},
      {u64, ""},
      {u64, "1.0"},
      {f32, "2;3"},
      {f32, "2,5"},
      {f32, "1e39"},  // does not fit a float
      {f32, "inf"},
      {f32, "nan"},
      {f32, ""},
      {f32, " 1"},
      {boolean, "yes"},
      {boolean, "1"},
      {boolean, "truex"},
      {boolean, ""},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(std::string("\"") + r.text + "\"");
    EXPECT_THROW(r.read(r.text), std::runtime_error);
  }
}

TEST(base_osm, missing_attribute_fails_for_every_type) {
  EXPECT_THROW(reader::read_missing<std::uint64_t>(), std::runtime_error);
  EXPECT_THROW(reader::read_missing<float>(), std::runtime_error);
  EXPECT_THROW(reader::read_missing<bool>(), std::runtime_error);
  EXPECT_THROW(reader::read_missing<std::string>(), std::runtime_error);
}

// A point stays the decimal separator when the program runs with a comma locale.
TEST(base_osm, point_whatever_the_locale) {
  struct comma : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
  };
  // The locale takes ownership of the new facet, so nothing deletes it here. The change is global
  // to the process, which is why the old locale is kept and put back at the end.
  const std::locale before = std::locale::global(std::locale(std::locale::classic(), new comma));
  EXPECT_EQ(reader::read<float>("13.405"), 13.405f);
  // A comma is refused even while the global locale uses it as its decimal separator.
  EXPECT_THROW(reader::read<float>("13,405"), std::runtime_error);
  std::locale::global(before);
}

}  // namespace
