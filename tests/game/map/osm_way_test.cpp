/*
 * Checks what a way element yields: its ordered node ids, whether it closes on itself, and the
 * height, building and road facts drawn from its tags. Each row is wrapped into a full element by
 * the way helper and parsed afresh. The last test lists input that makes construction throw.
 */
#include "game/map/osm_way.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/game/map/xml_snippet.hpp"

namespace {

using vantorel::game::osm_way;
using vantorel::test::xml_snippet;

// The default attributes are valid, so a row that passes only children tests those alone.
std::string way(const std::string& children, const std::string& attributes = R"(id="7" visible="true")") {
  return "<way " + attributes + ">" + children + "</way>";
}

TEST(osm_way, node_ids_and_closure) {
  struct row {
    const char* children;
    std::vector<std::uint64_t> ids;
    bool closed;
  };
  // A way is closed when its first and last ids match and it has at least two: {1, 1} is closed,
  // {1} is not, and an empty way has no ends to compare. 18446744073709551615 is the largest
  // 64-bit id.
  const row rows[] = {
      {R"(<nd ref="1"/><nd ref="2"/><nd ref="3"/><nd ref="1"/>)", {1, 2, 3, 1}, true},
      {R"(<nd ref="1"/><nd ref="2"/><nd ref="3"/>)", {1, 2, 3}, false},
      {R"(<nd ref="1"/>)", {1}, false},
      {R"(<nd ref="1"/><nd ref="1"/>)", {1, 1}, true},
      {"", {}, false},
      // Only direct nd children count, in document order, whatever else lies between them.
      {R"(<nd ref="5"/><tag k="a" v="b"/><nd ref="18446744073709551615"/><x><nd ref="9"/></x>)",
       {5, 18446744073709551615u}, false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.children);
    const xml_snippet xml(way(r.children));
    const osm_way w(xml.element());
    EXPECT_EQ(w.node_ids(), r.ids);
    EXPECT_EQ(w.is_boundary(), r.closed);
  }
}

TEST(osm_way, facts_from_tags) {
  struct row {
    const char* tags;
    float height;
    bool building;
    bool road;
  };
  // Height is 3 per level, so 2.5 levels give 7.5, and 3 is also the value without a levels tag. A
  // repeated key takes its last value: 4 then 1 gives 3. Only the exact lower-case "yes" makes a
  // building, whereas the highway key alone makes a road.
  const row rows[] = {
      {"", 3.0f, false, false},
      {R"(<tag k="building:levels" v="4"/>)", 12.0f, false, false},
      {R"(<tag k="building:levels" v="2.5"/>)", 7.5f, false, false},
      {R"(<tag k="building:levels" v="4"/><tag k="building:levels" v="1"/>)", 3.0f, false, false},
      {R"(<tag k="height" v="20"/>)", 3.0f, false, false},
      {R"(<tag k="building" v="yes"/>)", 3.0f, true, false},
      {R"(<tag k="building" v="house"/>)", 3.0f, false, false},
      {R"(<tag k="building" v="Yes"/>)", 3.0f, false, false},
      {R"(<tag k="building" v="yes"/><tag k="building" v="no"/>)", 3.0f, false, false},
      {R"(<tag k="building" v="no"/><tag k="building" v="yes"/>)", 3.0f, true, false},
      {R"(<tag k="highway" v="residential"/><tag k="building" v="yes"/>)", 3.0f, true, true},
      {R"(<tag k="highway"/>)", 3.0f, false, true},  // the highway value is never read
      {R"(<tag k="Building" v="yes"/><tag k="highway:lanes" v="2"/>)", 3.0f, false, false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.tags);
    const xml_snippet xml(way(R"(<nd ref="1"/>)" + std::string(r.tags)));
    const osm_way w(xml.element());
    // Exact comparison works because 3, 7.5 and 12 have exact float forms.
    EXPECT_EQ(w.height(), r.height);
    EXPECT_EQ(w.is_building(), r.building);
    EXPECT_EQ(w.is_road(), r.road);
  }
}

TEST(osm_way, id_and_visible) {
  // Upper case is accepted for visible, while "yes" is refused in the test below.
  const xml_snippet xml(way("", R"(id="1464602838" visible="FALSE" version="3")"));
  const osm_way w(xml.element());
  EXPECT_EQ(w.id(), 1464602838u);
  EXPECT_FALSE(w.visible());
}

TEST(osm_way, cannot_be_built) {
  // A value is required where it is read, so building and building:levels fail without v although
  // highway does not. "2;3" is a list, not one number, and is not cut down to 2.
  const std::string snippets[] = {
      way("", R"(visible="true")"),
      way("", R"(id="7")"),
      way("", R"(id="7" visible="yes")"),
      way(R"(<nd/>)"),
      way(R"(<nd ref="x"/>)"),
      way(R"(<tag v="yes"/>)"),
      way(R"(<tag k="building:levels" v="2;3"/>)"),
      way(R"(<tag k="building:levels"/>)"),
      way(R"(<tag k="building"/>)"),
  };
  for (const std::string& text : snippets) {
    SCOPED_TRACE(text);
    const xml_snippet xml(text);
    EXPECT_THROW(osm_way{xml.element()}, std::runtime_error);
  }
}

}  // namespace
