// Damaged OpenStreetMap files as the offline region reads them (the files a player gives --map):
// each is refused saying what is wrong and where, or read into a region whose replies are XML that
// reads back. Bad coordinates in XML, and PBF files changed byte by byte from a real snippet.
#include "platform/osm_region/osm_region.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "tests/support/paths.hpp"

namespace vantorel::platform {
namespace {

std::string in_osm(const std::string& elements) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<osm version=\"0.6\">\n" + elements + "\n</osm>\n";
}

const std::string good_node = R"( <node id="1" version="1" lat="51.3763859" lon="-0.5311444"/>)";

TEST(damaged_region, a_bad_coordinate_in_xml_is_refused_naming_its_element_and_line) {
  const struct {
    const char* what;
    std::string text;
    const char* message;  // what the refusal says after "cannot read the map: "
  } cases[] = {
      {"a huge exponent", in_osm(R"( <node id="1" lat="1e99999" lon="-0.53"/>)"),
       "line 3: node lat must be a decimal number such as -33.865 from -90 to 90, not \"1e99999\""},
      {"an exponent in the bounds",
       in_osm(R"( <bounds minlat="51.37" minlon="-0.53" maxlat="5e30" maxlon="-0.52"/>)" "\n" + good_node),
       "line 3: bounds maxlat must be a decimal number such as -33.865 from -90 to 90, not \"5e30\""},
      {"a way member's longitude",
       in_osm(good_node + "\n" + R"( <way id="2"><nd ref="1" lat="51.37" lon="1E12345"/></way>)"),
       "line 4: nd lon must be a decimal number such as -33.865 from -180 to 180, not \"1E12345\""},
      {"a longitude past the date line", in_osm(R"( <node id="1" lat="51.37" lon="180.5"/>)"),
       "line 3: node lon must be a decimal number such as -33.865 from -180 to 180, not \"180.5\""},
      {"nan", in_osm(R"( <node id="1" lat="nan" lon="0"/>)"),
       "line 3: node lat must be a decimal number such as -33.865 from -90 to 90, not \"nan\""},
      {"a plus sign", in_osm("\n\n" R"( <node id="1" lat="+51.37" lon="0"/>)"),
       "line 5: node lat must be a decimal number such as -33.865 from -90 to 90, not \"+51.37\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      osm_region::read_bytes(c.text, "xml");
      ADD_FAILURE() << "read";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), std::string("cannot read the map: ") + c.message);
    }
  }
}

TEST(damaged_region, a_damaged_pbf_file_is_refused_or_read_into_replies_that_read_back) {
  const std::filesystem::path dir = test::source_dir() / "tests" / "data" / "damaged-pbf";
  const struct {
    const char* file;
    const char* message;  // the refusal's end; empty when the file reads
  } cases[] = {
      {"block-without-a-type.osm.pbf", "block 1 of the PBF file names no type"},
      {"tag-with-a-zero-byte.osm.pbf", "holds a zero byte"},
      {"tag-value-not-utf8.osm.pbf", ""},
      // Two node ids whose difference leaves 64 bits, as the block stores it.
      {"ids-out-of-range.osm.pbf", "block 2 of the PBF file holds a number out of range"},
      // A latitude far past 64 bits once scaled, behind a damaged list of the nodes' times.
      {"dense-latitude-out-of-range.osm.pbf", "block 2 of the PBF file holds a number out of range"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string message = c.message;
    try {
      const osm_region region = osm_region::read_file(dir / c.file);
      EXPECT_EQ(message, "") << "read";
      // A string that is no UTF-8 goes out as the replacement character, so the reply reads back.
      const std::string reply = region.map_xml(region.extent());
      std::size_t nodes = 0;
      for (std::size_t at = reply.find("<node "); at != std::string::npos; at = reply.find("<node ", at + 1)) ++nodes;
      EXPECT_GT(nodes, 0u);
      EXPECT_EQ(osm_region::read_bytes(reply, "xml").node_count(), nodes);
      EXPECT_NE(reply.find("\xEF\xBF\xBD"), std::string::npos);
    } catch (const std::runtime_error& e) {
      ASSERT_NE(message, "") << e.what();
      const std::string what = e.what();
      EXPECT_EQ(what.substr(what.size() - std::min(what.size(), message.size())), message) << what;
    }
  }
}

}  // namespace
}  // namespace vantorel::platform
