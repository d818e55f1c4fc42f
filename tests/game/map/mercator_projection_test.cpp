/*
 * Checks the conversion between degrees and Mercator metres on the ellipsoid in three ways:
 * against fixed values, by going there and back, and against the PROJ library. The fixed values
 * are compared exactly, so a reordered formula that rounds differently fails, while the other two
 * checks allow stated tolerances.
 */
#include "game/map/mercator_projection.hpp"

#include <gtest/gtest.h>
#include <proj.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

using vantorel::game::mercator_projection;

// These depend on each other: RATIO is the polar radius over the equatorial one, ECCENT is sqrt(1
// - RATIO * RATIO), and COM is half of ECCENT. Changing one alone breaks the projection.
TEST(mercator_projection, constants) {
  EXPECT_EQ(mercator_projection::RATIO, 0.996647189328169);
  EXPECT_EQ(mercator_projection::ECCENT, 0.08181919092890692);
  EXPECT_EQ(mercator_projection::COM, 0.04090959546445346);
  EXPECT_EQ(mercator_projection::DEG2RAD, 0.017453292519943295);
  EXPECT_EQ(mercator_projection::RAD2Deg, 57.29577951308232);
  EXPECT_EQ(mercator_projection::PI_2, 1.5707963267948966);
}

TEST(mercator_projection, worked_values) {
  struct row {
    const char* what;
    double got;
    double want;
  };
  // At a pole y would grow without limit, so latitude is clamped to 89.5 degrees either way. North
  // and south differ in the last digits through rounding, so each has its own row, and 13.405
  // comes back one rounding step lower.
  const row rows[] = {
      {"lonToX(0)", mercator_projection::lonToX(0.0), 0.0},
      {"latToY(0), tan(pi/4) just below 1", mercator_projection::latToY(0.0), 7.081154551613622e-10},
      {"lonToX(13.405)", mercator_projection::lonToX(13.405), 1492237.774083832},
      {"latToY(52.52)", mercator_projection::latToY(52.52), 6860768.653226387},
      {"latToY(-33.8688)", mercator_projection::latToY(-33.8688), -3987387.019546468},
      {"lonToX(-90)", mercator_projection::lonToX(-90.0), -10018754.171394622},
      {"lonToX(180)", mercator_projection::lonToX(180.0), 20037508.342789244},
      {"latToY(89.5)", mercator_projection::latToY(89.5), 34619289.37185635},
      {"latToY(90) clamps to 89.5", mercator_projection::latToY(90.0), 34619289.37185635},
      {"latToY(-89.5)", mercator_projection::latToY(-89.5), -34619289.37185626},
      {"latToY(-90) clamps to -89.5", mercator_projection::latToY(-90.0), -34619289.37185626},
      {"xToLon(lonToX(13.405))", mercator_projection::xToLon(mercator_projection::lonToX(13.405)), 13.404999999999998},
      {"yToLat(0)", mercator_projection::yToLat(0.0), 0.0},
      {"yToLat(latToY(89.5))", mercator_projection::yToLat(mercator_projection::latToY(89.5)), 89.5},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(r.got, r.want);
  }
  // 540 is 180 plus a full turn, so wrapping would make the two sides equal.
  EXPECT_GT(mercator_projection::lonToX(540.0), mercator_projection::lonToX(180.0)) << "longitude is not wrapped";
}

TEST(mercator_projection, there_and_back) {
  // 0.25 is exact in binary, so the loop lands on both ends of the clamp range. The inverse
  // latitude is found by iteration, hence a wider tolerance than for longitude.
  for (double lat = -89.5; lat <= 89.5; lat += 0.25) {
    SCOPED_TRACE(lat);
    EXPECT_NEAR(mercator_projection::yToLat(mercator_projection::latToY(lat)), lat, 3e-10);
  }
  // Longitude is only scaled, so four rounding units at 180 degrees, about 1.6e-13, are enough.
  for (double lon = -180.0; lon <= 180.0; lon += 7.5) {
    SCOPED_TRACE(lon);
    EXPECT_NEAR(mercator_projection::xToLon(mercator_projection::lonToX(lon)), lon, 4 * std::numeric_limits<double>::epsilon() * 180.0);
  }
  // Beyond the clamp the inverse still converges to the latitude of that y.
  EXPECT_GT(mercator_projection::yToLat(mercator_projection::latToY(89.5) * 1.1), 89.5);
}

TEST(mercator_projection, pairs) {
  // Longitude comes first in both directions: index 0 holds x or longitude, index 1 holds y or
  // latitude.
  const auto pixel = mercator_projection::toPixel(13.405, 52.52);
  EXPECT_EQ(pixel[0], 1492237.774083832);
  EXPECT_EQ(pixel[1], 6860768.653226387);
  const auto geo = mercator_projection::toGeoCoord(pixel[0], pixel[1]);
  EXPECT_EQ(geo[0], mercator_projection::xToLon(pixel[0]));
  EXPECT_EQ(geo[1], mercator_projection::yToLat(pixel[1]));
}

// PROJ's WGS 84 ellipsoid has the polar radius 6356752.314245179 m, ours 6356752.3142 m. The 4.5e-5 m
// difference moves the squared eccentricity by 1.4e-11, which moves y by at most about 1e-4 m even at
// the clamp (89.5 degrees); x uses the same equatorial radius in both and agrees to rounding.
TEST(mercator_projection, agrees_with_proj) {
  // The context is declared before the projection, so it is destroyed after the object that uses
  // it.
  std::unique_ptr<PJ_CONTEXT, decltype(&proj_context_destroy)> context(proj_context_create(), proj_context_destroy);
  std::unique_ptr<PJ, decltype(&proj_destroy)> merc(proj_create(context.get(), "+proj=merc +ellps=WGS84"), proj_destroy);
  ASSERT_NE(merc, nullptr);
  for (double lat = -89.5; lat <= 89.5; lat += 0.5) {
    for (double lon = -180.0; lon <= 180.0; lon += 15.0) {
      // PROJ takes radians here, longitude first.
      const PJ_COORD in = proj_coord(proj_torad(lon), proj_torad(lat), 0.0, 0.0);
      const PJ_COORD out = proj_trans(merc.get(), PJ_FWD, in);
      SCOPED_TRACE(testing::Message() << "lat " << lat << " lon " << lon);
      EXPECT_NEAR(mercator_projection::lonToX(lon), out.xy.x, 1e-6);
      // The 1e-3 leaves about ten times the expected 1e-4 m. Latitudes past 89.5 are left out
      // because only our side clamps.
      EXPECT_NEAR(mercator_projection::latToY(lat), out.xy.y, 1e-3);
    }
  }
}

}  // namespace
