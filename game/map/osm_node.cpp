#include "game/map/osm_node.hpp"

#include <cmath>
#include <stdexcept>
#include <string>

#include "game/map/mercator_projection.hpp"

namespace vantorel::game {

osm_node::osm_node(const pugi::xml_node& node) {
  // The API writes id first and lat, lon last: the hint walks the attribute list once.
  pugi::xml_attribute hint = node.first_attribute();
  id_ = GetAttribute<std::uint64_t>("id", node, hint);
  latitude_ = GetAttribute<float>("lat", node, hint);
  longitude_ = GetAttribute<float>("lon", node, hint);
  y_ = static_cast<float>(mercator_projection::latToY(static_cast<double>(latitude_)));
  x_ = static_cast<float>(mercator_projection::lonToX(static_cast<double>(longitude_)));
  // A longitude such as 3e38 fits a float but lies off every plane the world can hold.
  if (!std::isfinite(x_) || !std::isfinite(y_))
    throw std::runtime_error("lat " + std::string(GetAttribute<std::string_view>("lat", node)) +
                             ", lon " + std::string(GetAttribute<std::string_view>("lon", node)) +
                             " does not project to a finite point");
}

}  // namespace vantorel::game
