#include "game/map/osm_node.hpp"

#include "game/map/mercator_projection.hpp"

namespace vantorel::game {

osm_node::osm_node(const pugi::xml_node& node)
    : id_(GetAttribute<std::uint64_t>("id", node)),
      latitude_(GetAttribute<float>("lat", node)),
      longitude_(GetAttribute<float>("lon", node)),
      x_(static_cast<float>(mercator_projection::lonToX(static_cast<double>(longitude_)))),
      y_(static_cast<float>(mercator_projection::latToY(static_cast<double>(latitude_)))) {}

}  // namespace vantorel::game
