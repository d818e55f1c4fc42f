/*
 * Checks how a map box gets its stored name, and how a shipped map is read, named and asked
 * whether it holds a position. Both namings must agree: the fix 10.78541, 106.69142 and the
 * shipped map centred there give one name. Incomplete bounds must throw.
 */
#include "scenes/bundled_map.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "scenes/map_file_name.hpp"
#include "tests/support/paths.hpp"

namespace vantorel::scenes {
namespace {

TEST(map_file_name, names_the_box_around_a_fix) {
  struct row {
    float latitude, longitude;  // fixes come as floats
    const char* name;
  };
  // Each number is the fix plus 0.005 to three decimals: -33.8688 gives -33.864. Degrees below ten
  // get a leading zero after the sign.
  const row rows[] = {
      {52.52f, 13.405f, "key.52.525,,13.410.txt"},
      {5.1f, -0.2f, "key.05.105,,-00.195.txt"},
      {-33.8688f, 151.2093f, "key.-33.864,,151.214.txt"},
      {10.78541f, 106.69142f, "key.10.790,,106.696.txt"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(map_file_name(r.latitude, r.longitude), r.name);
  }
}

TEST(bundled_map, takes_its_centre_and_name_from_the_bounds) {
  const bundled_map shipped = bundled_map::read(test::source_dir() / "assets" / "maps" / "hcmc-district1-api-reply.osm");
  // So tight a tolerance needs doubles; a float near 106 is already some 4e-6 off.
  EXPECT_NEAR(shipped.centre_latitude, 10.78541, 1e-9);
  EXPECT_NEAR(shipped.centre_longitude, 106.69142, 1e-9);
  EXPECT_EQ(shipped.stored_name, "key.10.790,,106.696.txt");

  struct row {
    double latitude, longitude, margin;
    bool held;
  };
  // The stored box runs from 10.780 to 10.790 north and 106.686 to 106.696 east.
  const row rows[] = {
      {10.785, 106.691, 0.002, true},   {10.7879, 106.691, 0.002, true}, {10.7881, 106.691, 0.002, false},
      {10.7881, 106.691, 0.0, true},    {10.785, 106.6879, 0.002, false}, {10.785, 106.6961, 0.0, false},
      {-10.785, 106.691, 0.002, false},
  };
  // The margin narrows the box: 10.7879 + 0.002 stays below 10.790, 10.7881 + 0.002 passes it.
  for (const row& r : rows) {
    SCOPED_TRACE(r.latitude + r.longitude + r.margin);
    EXPECT_EQ(shipped.holds(r.latitude, r.longitude, r.margin), r.held);
  }
}

TEST(bundled_map, a_file_without_bounds_is_no_map) {
  test::scratch_dir dir("bundled");
  {
    // Each temporary stream closes with its statement, so the text is written before the read.
    std::ofstream(dir / "no-bounds.osm") << "<?xml version=\"1.0\"?><osm version=\"0.6\"><node id=\"1\"/></osm>";
    std::ofstream(dir / "half.osm") << "<osm version=\"0.6\"><bounds minlat=\"1\" minlon=\"2\" maxlat=\"3\"/></osm>";
  }
  EXPECT_ANY_THROW(bundled_map::read(dir / "no-bounds.osm"));
  EXPECT_ANY_THROW(bundled_map::read(dir / "half.osm"));
  EXPECT_ANY_THROW(bundled_map::read(dir / "missing.osm"));
}

}  // namespace
}  // namespace vantorel::scenes
