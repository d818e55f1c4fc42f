// The elliptical Mercator projection on the WGS 84 ellipsoid: degrees of latitude and longitude to
// plane metres and back. Every place where a latitude or longitude meets the world goes through it.
#pragma once

#include <array>
#include <cmath>
#include <numbers>

namespace vantorel::game {

class mercator_projection {
public:
  mercator_projection() = delete;

  static inline const double R_MAJOR = 6378137.0;
  static inline const double R_MINOR = 6356752.3142;
  static inline const double RATIO = R_MINOR / R_MAJOR;
  static inline const double ECCENT = std::sqrt(1.0 - RATIO * RATIO);
  static inline const double COM = 0.5 * ECCENT;
  static inline const double DEG2RAD = std::numbers::pi / 180.0;
  static inline const double RAD2Deg = 180.0 / std::numbers::pi;
  static inline const double PI_2 = std::numbers::pi / 2.0;

  // Plane x in metres; the longitude is neither wrapped nor clamped.
  static double lonToX(double lon);
  // Plane y in metres; the latitude is clamped to [-89.5, 89.5] first.
  static double latToY(double lat);
  static double xToLon(double x);
  // Inverse of latToY by iteration: at most 15 passes, tolerance 1e-9 radians, no clamp.
  static double yToLat(double y);
  // { lonToX(lon), latToY(lat) }
  static std::array<double, 2> toPixel(double lon, double lat);
  // { xToLon(x), yToLat(y) }
  static std::array<double, 2> toGeoCoord(double x, double y);

private:
  static double DegToRad(double deg);
  static double RadToDeg(double rad);
};

}  // namespace vantorel::game
