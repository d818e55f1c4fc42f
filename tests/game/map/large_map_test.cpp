// A map text many times larger than the slice it is read in reads like a small one: the same
// records, and a damaged one fails with the reason a small one gives, whichever damage comes first.
#include <gtest/gtest.h>

#include <charconv>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/map/map_reader.hpp"
#include "game/map/osm_children.hpp"
#include "tests/game/map/map_world.hpp"

namespace {

using vantorel::game::map_reader;
using vantorel::test::berlin_bounds;
using vantorel::test::map_text;

// `count` nodes from id 1 on, about 100 bytes each, with one way through the first three.
std::string nodes(int count) {
  std::string body;
  for (int i = 1; i <= count; ++i)
    body += " <node id=\"" + std::to_string(i) + "\" visible=\"true\" version=\"1\" lat=\"52.51" +
            std::to_string(i % 10) + "\" lon=\"13.40" + std::to_string(i % 5) + "\"/>\n";
  return body;
}
float latitude(int i) {
  const std::string text = "52.51" + std::to_string(i % 10);
  float value = 0.0f;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}
const int many = 3 * static_cast<int>(vantorel::game::osm_slice_bytes) / 100;
const std::string way = " <way id=\"7\" visible=\"true\"><nd ref=\"1\"/><nd ref=\"2\"/><nd ref=\"3\"/></way>\n";

TEST(large_map, reads_every_node_and_way_and_the_bounds_wherever_they_stand) {
  struct good {
    const char* what;
    std::string text;
  };
  const std::vector<good> goods = {
      {"bounds first", map_text(berlin_bounds, nodes(many) + way)},
      {"bounds last", "<osm>\n" + nodes(many) + way + " <bounds " + berlin_bounds + "/>\n</osm>\n"},
  };
  for (const good& g : goods) {
    SCOPED_TRACE(g.what);
    ASSERT_GT(g.text.size(), 2 * vantorel::game::osm_slice_bytes);
    map_reader r;
    r.chart_file(g.text);
    EXPECT_EQ(r.nodes.size(), static_cast<std::size_t>(many));
    EXPECT_EQ(r.nodes.at(static_cast<std::uint64_t>(many)).latitude(), latitude(many));
    ASSERT_EQ(r.ways.size(), 1u);
    EXPECT_EQ(r.ways[0].node_ids(), (std::vector<std::uint64_t>{1, 2, 3}));
    EXPECT_EQ(r.bounds.max_lon(), 13.405f);
  }
}

TEST(large_map, a_bad_element_far_into_the_file_is_named_with_its_byte) {
  const std::string text = map_text(berlin_bounds, nodes(many) + " <node id=\"99999\" lon=\"13.40\"/>\n");
  // The byte the parser gives for the element's name, as for a small file.
  const std::size_t byte = text.find("<node id=\"99999\"") + 1;
  map_reader r;
  try {
    r.chart_file(text);
    ADD_FAILURE() << "read without complaint";
  } catch (const std::runtime_error& failure) {
    EXPECT_NE(std::string(failure.what()).find("node 99999 at byte " + std::to_string(byte) + ":"), std::string::npos)
        << failure.what();
  }
}

TEST(large_map, a_damaged_map_fails_with_the_reason_of_the_first_damage_that_counts) {
  struct bad {
    const char* what;
    std::string text;
    const char* reason;
  };
  const std::string bad_node = " <node id=\"99999\" lon=\"13.40\"/>\n";
  const std::string bad_way = " <way id=\"8\"><nd ref=\"1\"/></way>\n";
  const std::string whole = map_text(berlin_bounds, bad_node + nodes(many) + way);
  const std::vector<bad> bads = {
      // Not being XML wins over any record, however early that record comes.
      {"a bad node early and the end cut off", whole.substr(0, whole.size() - 50), "not well-formed XML"},
      {"a bad way early and the bounds missing", "<osm>\n" + bad_way + nodes(many) + "</osm>\n", "no /osm/bounds element"},
      {"a bad way early and a bad node late", map_text(berlin_bounds, bad_way + nodes(many) + bad_node),
       "without attribute lat"},
      {"a bad way late", map_text(berlin_bounds, nodes(many) + way + bad_way), "without attribute visible"},
  };
  for (const bad& b : bads) {
    SCOPED_TRACE(b.what);
    map_reader r;
    try {
      r.chart_file(b.text);
      ADD_FAILURE() << "read without complaint";
    } catch (const std::runtime_error& failure) {
      EXPECT_NE(std::string(failure.what()).find(b.reason), std::string::npos) << failure.what();
    }
    EXPECT_TRUE(r.nodes.empty());
  }
}

}  // namespace
