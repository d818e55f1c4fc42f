/*
 * Checks that a node element yields its id, its position in degrees and its projected ground
 * position, and that a missing or malformed attribute makes construction throw.
 */
#include "game/map/osm_node.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "game/map/mercator_projection.hpp"
#include "tests/game/map/xml_snippet.hpp"

namespace {

using vantorel::engine::vector3;
using vantorel::game::mercator_projection;
using vantorel::game::osm_node;
using vantorel::test::xml_snippet;

TEST(osm_node, reads_and_projects_in_single_precision) {
  const xml_snippet xml(R"(<node id="13451788922" visible="true" version="2" lat="52.5200000" lon="13.4050000"/>)");
  const osm_node node(xml.element());
  // This id is above 4294967295, so it would not fit in 32 bits.
  EXPECT_EQ(node.id(), 13451788922u);
  EXPECT_EQ(node.latitude(), 52.52f);
  EXPECT_EQ(node.longitude(), 13.405f);
  // The projection is taken of the float attribute, widened, and narrowed again.
  EXPECT_EQ(node.x(), static_cast<float>(mercator_projection::lonToX(static_cast<double>(13.405f))));
  EXPECT_EQ(node.y(), static_cast<float>(mercator_projection::latToY(static_cast<double>(52.52f))));
  // The implicit conversion lays the node flat: the projected y goes into the vector's z, and
  // height is 0.
  const vector3 ground = node;
  EXPECT_TRUE(ground.exactly({node.x(), 0.0f, node.y()}));
}

TEST(osm_node, equator_and_meridian) {
  const xml_snippet xml(R"(<node id="1" lat="0" lon="0"/>)");
  const osm_node node(xml.element());
  EXPECT_EQ(node.x(), 0.0f);
  // Latitude 0 does not project to exactly 0, because tan(pi/4) rounds to just below 1. A float
  // still holds the tiny remainder, so an exact test for zero would fail.
  EXPECT_EQ(node.y(), static_cast<float>(7.081154551613622e-10));
  EXPECT_NE(node.y(), 0.0f);
}

TEST(osm_node, attribute_order_does_not_matter) {
  const xml_snippet xml(R"(<node lon="13.405" user="x" lat="52.52" id="9"/>)");
  const osm_node node(xml.element());
  EXPECT_EQ(node.id(), 9u);
  EXPECT_EQ(node.latitude(), 52.52f);
  EXPECT_EQ(node.longitude(), 13.405f);
}

TEST(osm_node, cannot_be_built_without_its_attributes) {
  // One row for each missing attribute, then a negative id, which must not wrap to a large
  // unsigned number, a decimal comma and a word.
  const char* snippets[] = {
      R"(<node lat="1" lon="2"/>)",
      R"(<node id="1" lon="2"/>)",
      R"(<node id="1" lat="1"/>)",
      R"(<node id="-5" lat="1" lon="2"/>)",
      R"(<node id="1" lat="1,5" lon="2"/>)",
      R"(<node id="1" lat="1" lon="east"/>)",
  };
  for (const char* text : snippets) {
    SCOPED_TRACE(text);
    const xml_snippet xml(text);
    EXPECT_THROW(osm_node{xml.element()}, std::runtime_error);
  }
}

}  // namespace
