/*
 * Steps round the circle at equal angles and returns the points in order as a closed line.
 */
#include "game/geometry/ring_points.hpp"

#include <cmath>
#include <stdexcept>
#include <string>

namespace vantorel::game::detail {

namespace {

constexpr float two_pi = 6.2831855f;

}  // namespace

std::vector<engine::vector3> ring_points(const engine::vector3& centre, float radius, std::int32_t segments,
                                         float height) {
  if (segments < 3 || segments > 256)
    throw std::out_of_range("a ring has 3 to 256 segments, not " + std::to_string(segments));
  // Negated so that a NaN radius, which fails both comparisons, is refused as well.
  if (!(radius >= 0.1f && radius <= 100.0f))
    throw std::out_of_range("a ring's radius lies in 0.1 to 100, not " + std::to_string(radius));
  // With 4 segments the step is a quarter turn and the 5 points lie at 0, 90, 180, 270 and 360
  // degrees.
  std::vector<engine::vector3> points(static_cast<std::size_t>(segments) + 1);
  const float step = two_pi / static_cast<float>(segments);
  float angle = 0.0f;
  for (engine::vector3& p : points) {
    p = {centre.x + radius * std::cos(angle), height, centre.z + radius * std::sin(angle)};
    angle += step;
  }
  return points;
}

}  // namespace vantorel::game::detail
