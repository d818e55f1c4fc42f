/*
 * Checks how a map file's name is read back into its two numbers. The name must be "key.", a
 * number, ",,", a number and ".txt"; anything else gives an empty optional.
 */
#include "game/map/map_file_box.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using vantorel::game::map_file_box;

TEST(map_file_box, numbers_from_the_name) {
  struct row {
    const char* name;
    double a, b;
  };
  const row rows[] = {
      {"key.52.525,,13.405.txt", 52.525, 13.405},
      {"key.-33.865,,151.215.txt", -33.865, 151.215},
      {"key.05.105,,-00.195.txt", 5.105, -0.195},
      {"key.52.525,,13.410.txt", 52.525, 13.41},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    const auto box = map_file_box::from_name(r.name);
    ASSERT_TRUE(box.has_value());
    // Compared exactly: padding zeros must not change the value, so "-00.195" is -0.195 to the
    // last bit.
    EXPECT_EQ(box->a, r.a);
    EXPECT_EQ(box->b, r.b);
  }
}

TEST(map_file_box, names_without_the_two_numbers) {
  // Exponents, "inf", trailing letters and a third number are refused too, though a general number
  // parser would accept some of them in part.
  const char* names[] = {
      "notes.txt", "key.52.525.txt", "52.525,,13.405.txt", "key.52.525,,13.405", "key.,,13.405.txt",
      "key.52.525,,.txt", "key.north,,13.405.txt", "key.52.525,,13.405x.txt", "key.5e1,,13.405.txt",
      "key.inf,,13.405.txt", "key.52.525,,13.405,,1.txt",
  };
  for (const char* name : names) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(map_file_box::from_name(name).has_value());
  }
}

TEST(map_file_box, only_the_file_name_counts) {
  // Both directories hold ",," and the first is a valid name itself, so searching the whole path
  // would find 1 and 2.
  const auto box = map_file_box::from_path("/data/key.1,,2.txt/x,,y/key.52.525,,13.405.txt");
  ASSERT_TRUE(box.has_value());
  EXPECT_EQ(box->a, 52.525);
  EXPECT_EQ(box->b, 13.405);
}

}  // namespace
