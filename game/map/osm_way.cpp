/*
 * Reads a way in three passes over the element's children: one counts the nd children so the id
 * vector need not grow, one fills it in document order, and one takes building, road and height
 * from the tags. Other children and tag keys are ignored.
 */
#include "game/map/osm_way.hpp"

#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vantorel::game {

osm_way::osm_way(const pugi::xml_node& node) {
  pugi::xml_attribute hint = node.first_attribute();
  id_ = GetAttribute<std::uint64_t>("id", node, hint);
  visible_ = GetAttribute<bool>("visible", node, hint);
  std::size_t count = 0;
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
    count += detail::has_name(child.name(), "nd") ? 1 : 0;
  node_ids_.reserve(count);
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
    if (detail::has_name(child.name(), "nd")) node_ids_.push_back(GetAttribute<std::uint64_t>("ref", child));
  // A way with a single node has equal ends too, so the size test keeps it open: 7, 8, 9, 7 is
  // closed, 7 alone is not. It also guards front() and back() on an empty list.
  if (node_ids_.size() > 1) is_boundary_ = node_ids_.front() == node_ids_.back();

  for (pugi::xml_node tag = node.first_child(); tag; tag = tag.next_sibling()) {
    if (!detail::has_name(tag.name(), "tag")) continue;
    const std::string_view k = GetAttribute<std::string_view>("k", tag);
    if (k == "building:levels") {
      height_ = GetAttribute<float>("v", tag) * 3.0f;
      // Levels such as 2e38 fit a float; three times them do not.
      if (!std::isfinite(height_)) throw std::runtime_error("building:levels too large");
    } else if (k == "building") {
      is_building_ = GetAttribute<std::string_view>("v", tag) == "yes";
    } else if (k == "highway") {
      is_road_ = true;
    }
  }
}

}  // namespace vantorel::game
