// The points of a flat ring of line segments around a centre, shared by the two ring painters.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/vector.hpp"

namespace vantorel::game::detail {

// segments + 1 points at `height`, starting east of the centre and turning towards north; the last
// point closes the ring on the first (up to float rounding). Throws unless segments lies in 3..256
// and radius in 0.1..100.
std::vector<engine::vector3> ring_points(const engine::vector3& centre, float radius, std::int32_t segments,
                                         float height);

}  // namespace vantorel::game::detail
