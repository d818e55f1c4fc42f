/*
 * Checks an offline map region that reads OpenStreetMap data and answers bounding boxes with XML,
 * as the OSM API's map call does. A test builds a region from text or a file, asks for a box, and
 * examines the reply either by parsing it with pugixml or by searching its raw text where the
 * escaping itself matters. Several tests read a reply back through the region's own reader, so
 * writer and reader are held to the same format. A small hand-written map supplies exact
 * expectations, and the bundled Monaco extract checks the same behaviour at full size.
 */
#include "platform/osm_region/osm_region.hpp"

#include <gtest/gtest.h>

#include <bzlib.h>
#include <pugixml.hpp>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/paths.hpp"

namespace vantorel::platform {
namespace {

// Four nodes on a line of latitude 0.01 degrees apart, a way across the first three, a way on the
// last alone, a tagged node with text to escape, and a deleted node.
const char* const region_xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<osm version="0.6" generator="test">
 <bounds minlat="43.70" minlon="7.40" maxlat="43.80" maxlon="7.50"/>
 <node id="1" version="2" changeset="9" timestamp="2015-01-02T03:04:05Z" user="ana" uid="7" lat="43.75" lon="7.41"/>
 <node id="2" version="1" changeset="9" timestamp="2015-01-02T03:04:05Z" user="ana" uid="7" lat="43.75" lon="7.42"/>
 <node id="3" version="1" changeset="9" timestamp="2015-01-02T03:04:05Z" user="ana" uid="7" lat="43.75" lon="7.43"/>
 <node id="4" version="1" changeset="9" timestamp="2015-01-02T03:04:05Z" user="ana" uid="7" lat="43.75" lon="7.44"/>
 <node id="5" version="3" changeset="9" timestamp="2015-01-02T03:04:05Z" user="Zoë &amp; co" uid="8" lat="43.751" lon="7.421">
  <tag k="name" v="&lt;Café&gt; &quot;du port&quot;"/>
 </node>
 <node id="6" version="2" visible="false" changeset="9" timestamp="2015-01-02T03:04:05Z" user="ana" uid="7"/>
 <way id="10" version="1" changeset="9" timestamp="2015-01-02T03:04:05Z" user="ana" uid="7">
  <nd ref="1"/><nd ref="2"/><nd ref="3"/>
  <tag k="highway" v="residential"/>
 </way>
 <way id="11" version="1" changeset="9" timestamp="2015-01-02T03:04:05Z" user="ana" uid="7">
  <nd ref="4"/><nd ref="4"/>
 </way>
</osm>
)";

// Parses the text anew on each call, so tests share no region.
osm_region small_region() { return osm_region::read_bytes(region_xml, "xml"); }

// Keeps the order the query yields. Callers compare against ordered lists, so a reply that wrote
// its objects in another order would fail too.
std::vector<std::string> ids(const pugi::xml_document& doc, const char* path) {
  std::vector<std::string> out;
  for (const pugi::xpath_node& n : doc.select_nodes(path)) out.push_back(n.node().attribute("id").value());
  return out;
}

TEST(osm_region, answers_a_box_as_the_map_call_does) {
  const osm_region region = small_region();
  struct row {
    region_box box;
    std::vector<std::string> nodes, ways;
  };
  // Box members run west, south, east, north, so longitude comes first. The first box ends at
  // 7.4205 and 43.7505, just short of node 5 at 7.421, 43.751; the second is wide enough to take
  // it in. Way 11 names node 4 twice, yet the node is expected once.
  const row rows[] = {
      // Node 2 alone lies in the box: its way comes whole, with nodes 1 and 3 outside the box.
      {{7.415, 43.745, 7.4205, 43.7505}, {"1", "2", "3"}, {"10"}},
      {{7.418, 43.745, 7.425, 43.755}, {"1", "2", "3", "5"}, {"10"}},
      {{7.435, 43.745, 7.445, 43.755}, {"4"}, {"11"}},
      // Edges belong to the box.
      {{7.44, 43.75, 7.45, 43.76}, {"4"}, {"11"}},
      {{7.401, 43.701, 7.402, 43.702}, {}, {}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.box.west);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(region.map_xml(r.box).c_str()));
    EXPECT_EQ(ids(doc, "/osm/node"), r.nodes);
    EXPECT_EQ(ids(doc, "/osm/way"), r.ways);
    // The reply's bounds repeat the box asked for, not the extent of the file or of the nodes
    // returned.
    const pugi::xml_node bounds = doc.select_node("/osm/bounds").node();
    EXPECT_DOUBLE_EQ(bounds.attribute("minlon").as_double(), r.box.west);
    EXPECT_DOUBLE_EQ(bounds.attribute("minlat").as_double(), r.box.south);
    EXPECT_DOUBLE_EQ(bounds.attribute("maxlon").as_double(), r.box.east);
    EXPECT_DOUBLE_EQ(bounds.attribute("maxlat").as_double(), r.box.north);
    // The source text gives no visible attribute on these objects, so the writer has to add it.
    for (const pugi::xpath_node& n : doc.select_nodes("/osm/node | /osm/way"))
      EXPECT_STREQ(n.node().attribute("visible").value(), "true");
  }
}

TEST(osm_region, writes_every_attribute_and_tag_of_the_objects) {
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(small_region().map_xml({7.418, 43.745, 7.425, 43.755}).c_str()));
  const pugi::xml_node cafe = doc.select_node("/osm/node[@id='5']").node();
  // Coordinates are padded to seven decimals: 43.751 in the source comes out as 43.7510000.
  EXPECT_STREQ(cafe.attribute("lat").value(), "43.7510000");
  EXPECT_STREQ(cafe.attribute("lon").value(), "7.4210000");
  EXPECT_STREQ(cafe.attribute("user").value(), "Zoë & co");
  EXPECT_STREQ(cafe.attribute("uid").value(), "8");
  EXPECT_STREQ(cafe.attribute("version").value(), "3");
  EXPECT_STREQ(cafe.attribute("timestamp").value(), "2015-01-02T03:04:05Z");
  // The parser has undone the escaping here, so this shows that the text survived the trip, not
  // how it was written. The next test looks at the raw form.
  EXPECT_STREQ(cafe.select_node("tag[@k='name']").node().attribute("v").value(), "<Café> \"du port\"");
  const pugi::xml_node way = doc.select_node("/osm/way[@id='10']").node();
  std::vector<std::string> refs;
  for (const pugi::xpath_node& nd : way.select_nodes("nd")) refs.push_back(nd.node().attribute("ref").value());
  // Members keep the way's own order, since that order is what draws the line.
  EXPECT_EQ(refs, (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_STREQ(way.select_node("tag[@k='highway']").node().attribute("v").value(), "residential");
}

TEST(osm_region, writes_degrees_to_seven_places_and_escapes_what_an_attribute_cannot_hold) {
  // The values sit at the edges of the number format. -0.005 has a whole part of zero, so its sign
  // must be written separately from it, and 0.0000001 is the smallest step seven decimals can
  // show. The line break, tab and carriage return are given as character references because an XML
  // reader turns the bare characters in an attribute into spaces.
  const osm_region region = osm_region::read_bytes(
      R"(<osm version="0.6"><bounds minlat="-34" minlon="-1" maxlat="1" maxlon="1"/>)"
      R"(<node id="1" lat="-33.8688" lon="-0.005" user="a&lt;b&gt;" uid="2"><tag k="note" v="one&#10;two&#9;three&#13; &amp; 'four'"/></node>)"
      R"(<node id="2" lat="0.0000001" lon="-0.0000001"/>)"
      R"(<way id="9"><nd ref="1"/><nd ref="2"/></way></osm>)",
      "xml");
  // This box holds only node 1 and the next one only node 2. Way 9 joins them, so each reply must
  // carry both nodes, which is why node 2's coordinates are looked for in the southern reply.
  const std::string south = region.map_xml({-0.01, -33.87, 0.0, -33.86});
  const std::string middle = region.map_xml({-0.001, -0.001, 0.001, 0.001});
  for (const std::string& expected :
       {std::string(R"(user="a&lt;b&gt;" uid="2" lat="-33.8688000" lon="-0.0050000">)"),
        std::string(R"(<tag k="note" v="one&#10;two&#9;three&#13; &amp; &apos;four&apos;"/>)"),
        std::string(R"(lat="0.0000001" lon="-0.0000001"/>)"), std::string(R"(<nd ref="1"/>)")}) {
    SCOPED_TRACE(expected);
    // Searches the raw reply, because parsing it would hide whether a character was written as a
    // reference.
    EXPECT_NE(south.find(expected), std::string::npos) << south;
  }
  // The way of a node in the box brings the other one along.
  EXPECT_NE(middle.find(R"(lat="-33.8688000")"), std::string::npos) << middle;
}

TEST(osm_region, leaves_out_a_time_the_file_does_not_give_so_the_reply_reads_back) {
  // Elements without a time, as a player's own file may hold them.
  const osm_region region = osm_region::read_bytes(
      "<osm version=\"0.6\"><bounds minlat=\"43.7\" minlon=\"7.4\" maxlat=\"43.8\" maxlon=\"7.5\"/>"
      "<node id=\"1\" lat=\"43.75\" lon=\"7.45\"/>"
      "<node id=\"2\" lat=\"43.76\" lon=\"7.46\"/></osm>",
      "xml");
  const std::string reply = region.map_xml({7.4, 43.7, 7.5, 43.8});
  EXPECT_EQ(reply.find("timestamp=\"\""), std::string::npos) << reply;
  // The region's own reader is the judge here: it must accept the reply and count both nodes
  // again.
  EXPECT_EQ(osm_region::read_bytes(reply, "xml").node_count(), 2u);
}

TEST(osm_region, refuses_boxes_the_api_refuses) {
  const osm_region region = small_region();
  struct row {
    region_box box;
    const char* reason;
  };
  // The second row has south equal to north, so a box without height is refused as well as one
  // turned round. The last spans 1 by 1 degree, an area of 1 against the limit of 0.25, though its
  // coordinates are otherwise valid.
  const row rows[] = {
      {{7.43, 43.74, 7.42, 43.75}, "minima must be less than the maxima"},
      {{7.42, 43.75, 7.43, 43.75}, "minima must be less than the maxima"},
      {{-181.0, 43.74, 7.42, 43.75}, "longitudes between -180 and 180"},
      {{7.42, 43.74, 7.43, 91.0}, "latitudes must be between -90 and 90"},
      {{7.0, 43.0, 8.0, 44.0}, "maximum bbox size is 0.25"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.reason);
    try {
      region.map_xml(r.box);
      ADD_FAILURE() << "answered";
    } catch (const bad_box& refused) {
      EXPECT_NE(std::string(refused.what()).find(r.reason), std::string::npos) << refused.what();
    }
  }
}

TEST(osm_region, reads_the_bbox_text_of_the_request) {
  const region_box box = parse_bbox("7.415,43.735,7.425,43.745");
  EXPECT_DOUBLE_EQ(box.west, 7.415);
  EXPECT_DOUBLE_EQ(box.south, 43.735);
  EXPECT_DOUBLE_EQ(box.east, 7.425);
  EXPECT_DOUBLE_EQ(box.north, 43.745);
  // Negative numbers are accepted in the text form; the west and south edges here lie on either
  // side of zero.
  EXPECT_DOUBLE_EQ(parse_bbox("-0.205,5.095,-0.195,5.105").west, -0.205);
  // The format is strict: exactly four plain decimals separated by commas. Exponents, a leading
  // space and an empty field are refused, even where a lenient number parser would read them.
  for (const char* bad : {"", "1,2,3", "1,2,3,4,5", "1,2,3,x", "1e1,2,3,4", " 1,2,3,4", "1,,2,3"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(parse_bbox(bad), bad_box);
  }
}

TEST(osm_region, takes_its_extent_from_the_file_else_from_its_nodes_and_refuses_what_is_no_map) {
  const osm_region with_bounds = small_region();
  // The southernmost node is at 43.75, so 43.70 can only have come from the bounds element.
  EXPECT_DOUBLE_EQ(with_bounds.extent().south, 43.70);
  EXPECT_DOUBLE_EQ(with_bounds.extent().east, 7.50);
  EXPECT_EQ(with_bounds.node_count(), 5u) << "the deleted node is not kept";
  EXPECT_EQ(with_bounds.way_count(), 2u);

  // Without bounds the extent is the smallest box round the nodes: latitudes 1.25 to 1.5 and
  // longitudes 2.5 to 3.
  const osm_region without = osm_region::read_bytes(
      R"(<osm version="0.6"><node id="1" lat="1.5" lon="2.5"/><node id="2" lat="1.25" lon="3"/></osm>)", "xml");
  EXPECT_DOUBLE_EQ(without.extent().south, 1.25);
  EXPECT_DOUBLE_EQ(without.extent().north, 1.5);
  EXPECT_DOUBLE_EQ(without.extent().west, 2.5);
  EXPECT_DOUBLE_EQ(without.extent().east, 3.0);

  // Well-formed but empty: with neither bounds nor nodes there is nothing to take an extent from.
  // The cases below are a document cut short, bytes that are no PBF, and a file that does not
  // exist.
  EXPECT_THROW(osm_region::read_bytes("<osm version=\"0.6\"></osm>", "xml"), std::runtime_error);
  EXPECT_THROW(osm_region::read_bytes("<osm version=\"0.6\"><node id=\"1\"", "xml"), std::runtime_error);
  EXPECT_THROW(osm_region::read_bytes("not a pbf at all", "pbf"), std::runtime_error);
  EXPECT_THROW(osm_region::read_file(test::source_dir() / "assets" / "maps" / "missing.osm.pbf"), std::runtime_error);
}

TEST(osm_region, takes_the_format_from_the_first_bytes_before_the_name) {
  test::scratch_dir dir("region");
  const std::string xml = "<osm version=\"0.6\"><node id=\"1\" lat=\"1.5\" lon=\"2.5\"/></osm>";
  // XML under a PBF name. The stream is a temporary that closes at the end of the statement, so
  // the file is complete before it is read.
  std::ofstream(dir / "town.osm.pbf") << xml;
  // A byte order mark and a line break come before the first tag, and the name says nothing of the
  // format; the reader has to look past both.
  std::ofstream(dir / "town.txt") << "\xEF\xBB\xBF\n" << xml;
  // The reverse case, PBF bytes under an XML name. Reading the full node count shows that the
  // contents decided.
  std::filesystem::copy_file(test::source_dir() / "assets" / "maps" / "monaco-2016-extract.osm.pbf", dir / "monaco.osm");
  EXPECT_EQ(osm_region::read_file(dir / "town.osm.pbf").node_count(), 1u);
  EXPECT_EQ(osm_region::read_file(dir / "town.txt").node_count(), 1u);
  EXPECT_EQ(osm_region::read_file(dir / "monaco.osm").node_count(), 180118u);
}

TEST(osm_region, reads_an_extract_packed_with_gzip_or_bzip2) {
  test::scratch_dir dir("region");
  const std::string xml = region_xml;
  {
    gzFile out = gzopen((dir / "town.osm.gz").c_str(), "wb");
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(gzwrite(out, xml.data(), static_cast<unsigned>(xml.size())), static_cast<int>(xml.size()));
    // Closing writes out the last compressed data, so it must come before the file is read.
    gzclose(out);
  }
  {
    // Compression can make short input longer. bzip2 asks for the input size plus one percent and
    // 600 bytes, so twice the size plus 600 is ample.
    std::string packed(xml.size() * 2 + 600, '\0');
    // Goes in as the room available and comes back as the bytes used.
    unsigned packed_size = static_cast<unsigned>(packed.size());
    ASSERT_EQ(BZ2_bzBuffToBuffCompress(packed.data(), &packed_size, const_cast<char*>(xml.data()),
                                       static_cast<unsigned>(xml.size()), 9, 0, 0),
              BZ_OK);
    // Cuts off the unused rest of the buffer, which would otherwise follow the compressed stream
    // into the file as zero bytes.
    packed.resize(packed_size);
    std::ofstream(dir / "town.osm.bz2", std::ios::binary) << packed;
  }
  for (const char* name : {"town.osm.gz", "town.osm.bz2"}) {
    SCOPED_TRACE(name);
    const osm_region region = osm_region::read_file(dir / name);
    EXPECT_EQ(region.node_count(), small_region().node_count());
    // Compares whole replies as text, so a difference in an attribute, a tag or the order of
    // objects shows up, not just a wrong count.
    EXPECT_EQ(region.map_xml(region.extent()), small_region().map_xml(small_region().extent()));
  }
}

TEST(osm_region, reads_the_bundled_monaco_extract) {
  const osm_region monaco = osm_region::read_file(test::source_dir() / "assets" / "maps" / "monaco-2016-extract.osm.pbf");
  // Exact counts tie the test to this one bundled file; replacing the extract means updating them
  // here and in the format test above.
  EXPECT_EQ(monaco.node_count(), 180118u);
  EXPECT_EQ(monaco.way_count(), 27377u);
  EXPECT_DOUBLE_EQ(monaco.extent().south, 43.71);
  EXPECT_DOUBLE_EQ(monaco.extent().west, 7.349);
  EXPECT_NEAR(monaco.middle_latitude(), 43.74, 1e-9);
  EXPECT_NEAR(monaco.middle_longitude(), 7.42, 1e-9);
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(monaco.map_xml({7.415, 43.735, 7.425, 43.745}).c_str()));
  // The lower limits only show that a box of 0.01 by 0.01 degrees in the town returns a dense map;
  // they are not exact counts.
  EXPECT_GT(doc.select_nodes("/osm/way[tag/@k='building']").size(), 1000u);
  EXPECT_GT(doc.select_nodes("/osm/way[tag/@k='highway']").size(), 100u);
  // Every way's nodes are in the reply.
  std::vector<std::string> node_ids = ids(doc, "/osm/node");
  // The ids are sorted as text, not as numbers, and the search below compares text too. Both must
  // use the same order for binary_search to work.
  std::sort(node_ids.begin(), node_ids.end());
  for (const pugi::xpath_node& nd : doc.select_nodes("/osm/way/nd")) {
    const std::string ref = nd.node().attribute("ref").value();
    // ASSERT ends the test at the first missing node, so a broken reply does not print a failure
    // for each reference.
    ASSERT_TRUE(std::binary_search(node_ids.begin(), node_ids.end(), ref)) << ref;
  }
}

}  // namespace
}  // namespace vantorel::platform
