#include "game/map/osm_way.hpp"

#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vantorel::game {

namespace {

// Compiled once: a way's children are queried for every way of the file.
const pugi::xpath_query& nd_query() {
  static const pugi::xpath_query query("nd");
  return query;
}

const pugi::xpath_query& tag_query() {
  static const pugi::xpath_query query("tag");
  return query;
}

}  // namespace

osm_way::osm_way(const pugi::xml_node& node) {
  pugi::xml_attribute hint = node.first_attribute();
  id_ = GetAttribute<std::uint64_t>("id", node, hint);
  visible_ = GetAttribute<bool>("visible", node, hint);
  const pugi::xpath_node_set nds = nd_query().evaluate_node_set(node);
  node_ids_.reserve(nds.size());
  for (const pugi::xpath_node& nd : nds) node_ids_.push_back(GetAttribute<std::uint64_t>("ref", nd.node()));
  if (node_ids_.size() > 1) is_boundary_ = node_ids_.front() == node_ids_.back();

  for (const pugi::xpath_node& tag : tag_query().evaluate_node_set(node)) {
    const std::string_view k = GetAttribute<std::string_view>("k", tag.node());
    if (k == "building:levels") {
      height_ = GetAttribute<float>("v", tag.node()) * 3.0f;
      // Levels such as 2e38 fit a float; three times them do not.
      if (!std::isfinite(height_)) throw std::runtime_error("building:levels too large");
    } else if (k == "building") {
      is_building_ = GetAttribute<std::string_view>("v", tag.node()) == "yes";
    } else if (k == "highway") {
      is_road_ = true;
    }
  }
}

}  // namespace vantorel::game
