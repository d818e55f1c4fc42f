/*
 * Checks that a bounds element becomes a box of four floats with a projected centre, and that a
 * missing or malformed edge throws. Construction also sets map_reader::centre_found, which is
 * shared by the whole class, so the first test resets it before building.
 */
#include "game/map/osm_bounds.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "game/map/map_reader.hpp"
#include "game/map/mercator_projection.hpp"
#include "tests/game/map/xml_snippet.hpp"

namespace {

using vantorel::engine::vector3;
using vantorel::game::map_reader;
using vantorel::game::mercator_projection;
using vantorel::game::osm_bounds;
using vantorel::test::xml_snippet;

TEST(osm_bounds, box_and_projected_centre) {
  // Without this reset, a flag left true by earlier code would let the check below pass by itself.
  map_reader::centre_found = false;
  const xml_snippet xml(R"(<bounds minlat="52.515" minlon="13.395" maxlat="52.525" maxlon="13.405"/>)");
  const osm_bounds bounds(xml.element());
  EXPECT_EQ(bounds.min_lat(), 52.515f);
  EXPECT_EQ(bounds.max_lat(), 52.525f);
  EXPECT_EQ(bounds.min_lon(), 13.395f);
  EXPECT_EQ(bounds.max_lon(), 13.405f);
  using mp = mercator_projection;
  // The centre is the mean of the projected edges, not the projection of the mean latitude, which
  // differs because y is not linear in latitude.
  const double x = (mp::lonToX(static_cast<double>(13.405f)) + mp::lonToX(static_cast<double>(13.395f))) * 0.5;
  const double z = (mp::latToY(static_cast<double>(52.525f)) + mp::latToY(static_cast<double>(52.515f))) * 0.5;
  EXPECT_TRUE(bounds.centre().exactly({static_cast<float>(x), 0.0f, static_cast<float>(z)}));
  // The projection is of the float attribute, not of the decimal text.
  const double z_of_text = (mp::latToY(52.525) + mp::latToY(52.515)) * 0.5;
  // Near 6.86 million a float moves in steps of 0.5 m, and the rounding of the attributes is
  // enough to reach another step.
  EXPECT_NE(bounds.centre().z, static_cast<float>(z_of_text));
  EXPECT_TRUE(map_reader::centre_found);
  // Building bounds leaves the map centre to the reader.
  EXPECT_TRUE(map_reader::centre.exactly(vector3::zero()));
}

TEST(osm_bounds, cannot_be_built_without_all_four) {
  const char* snippets[] = {
      R"(<bounds minlon="13.395" maxlat="52.525" maxlon="13.405"/>)",
      R"(<bounds minlat="52.515" maxlat="52.525" maxlon="13.405"/>)",
      R"(<bounds minlat="52.515" minlon="13.395" maxlon="13.405"/>)",
      R"(<bounds minlat="52.515" minlon="13.395" maxlat="52.525"/>)",
      R"(<bounds minlat="52,515" minlon="13.395" maxlat="52.525" maxlon="13.405"/>)",
  };
  for (const char* text : snippets) {
    SCOPED_TRACE(text);
    const xml_snippet xml(text);
    EXPECT_THROW(osm_bounds{xml.element()}, std::runtime_error);
  }
}

}  // namespace
