/*
 * Converts between degrees and plane metres, each axis on its own. Longitude is a plain scaling;
 * latitude also needs the ellipsoid's correction, which latToY() applies directly and yToLat() has
 * to approach step by step.
 */
#include "game/map/mercator_projection.hpp"

#include <algorithm>

namespace vantorel::game {

double mercator_projection::DegToRad(double deg) { return DEG2RAD * deg; }

double mercator_projection::RadToDeg(double rad) { return RAD2Deg * rad; }

double mercator_projection::lonToX(double lon) { return R_MAJOR * DegToRad(lon); }

double mercator_projection::latToY(double lat) {
  // The projection diverges at the poles; stop half a degree short of them.
  lat = std::min(89.5, std::max(lat, -89.5));
  const double phi = DegToRad(lat);
  double con = ECCENT * std::sin(phi);
  con = std::pow((1.0 - con) / (1.0 + con), COM);
  // At the equator con is 1 and the tangent is 1, so the logarithm, and with it y, comes out as
  // about 0.
  const double ts = std::tan(0.5 * (PI_2 - phi)) / con;
  return 0.0 - R_MAJOR * std::log(ts);
}

double mercator_projection::xToLon(double x) { return RadToDeg(x) / R_MAJOR; }

double mercator_projection::yToLat(double y) {
  const double ts = std::exp(-y / R_MAJOR);
  // The spherical answer serves as the first guess; dphi starts at 1.0 only to let the loop begin.
  double phi = PI_2 - 2.0 * std::atan(ts);
  double dphi = 1.0;
  for (int i = 0; i <= 14 && std::abs(dphi) > 1e-09; ++i) {
    const double con = ECCENT * std::sin(phi);
    // dphi is the change from the last estimate; after 15 passes the latest phi is returned even
    // if it still moves.
    dphi = PI_2 - 2.0 * std::atan(ts * std::pow((1.0 - con) / (1.0 + con), COM)) - phi;
    phi += dphi;
  }
  return RadToDeg(phi);
}

std::array<double, 2> mercator_projection::toPixel(double lon, double lat) { return {lonToX(lon), latToY(lat)}; }

std::array<double, 2> mercator_projection::toGeoCoord(double x, double y) { return {xToLon(x), yToLat(y)}; }

}  // namespace vantorel::game
