/*
 * Runs a region_http_client over a tiny map held in memory and checks that it behaves like a real
 * transfer. get() hands back an unfinished request, poll() settles it, and only then are the
 * status, error text and output file looked at. One test drives a table of URLs through a single
 * client, the other cancels before the poll. Both write into a scratch directory, so what lies
 * there afterwards is what the client left.
 */
#include "platform/osm_region/region_http_client.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "tests/support/paths.hpp"

namespace vantorel::platform {
namespace {

// The good boxes lie inside these bounds and hold node 1, while the box at longitude 13.4,
// latitude 52.515 lies outside them.
const char* const region_xml = R"(<osm version="0.6">
 <bounds minlat="43.70" minlon="7.40" maxlat="43.80" maxlon="7.50"/>
 <node id="1" lat="43.75" lon="7.45"/>
</osm>)";

TEST(region_http_client, serves_the_map_call_into_the_file_and_fails_like_the_api_otherwise) {
  test::scratch_dir dir("region");
  region_http_client client(std::make_shared<const osm_region>(osm_region::read_bytes(region_xml, "xml")), "town.osm");
  struct row {
    std::string url;
    long code;
    std::string error_part;  // empty: a success
  };
  // Boxes run west, south, east, north. The outside box comes twice because each row checks one
  // fragment of the message.
  const row rows[] = {
      {"https://api.openstreetmap.org/api/0.6/map?bbox=7.445,43.745,7.455,43.755", 200, ""},
      // The host does not matter: the region stands in for whichever server was asked.
      {"https://maps.test/api/0.6/map?bbox=7.445,43.745,7.455,43.755&other=1", 200, ""},
      {"https://maps.test/api/0.6/map?bbox=13.4,52.515,13.41,52.525", 400,
       "outside the offline map town.osm, which covers latitudes 43.7000 to 43.8000 and longitudes 7.4000 to 7.5000"},
      {"https://maps.test/api/0.6/map?bbox=13.4,52.515,13.41,52.525", 400, "--osm-api"},
      {"https://maps.test/api/0.6/map?bbox=7.455,43.745,7.445,43.755", 400, "minima must be less than the maxima"},
      {"https://maps.test/api/0.6/map?bbox=seven", 400, "must be of the form"},
      {"https://maps.test/api/0.6/notes?bbox=7.445,43.745,7.455,43.755", 404, "answers only the map call"},
  };
  int n = 0;
  for (const row& r : rows) {
    SCOPED_TRACE(r.url);
    // A name per row, key.0.txt onwards, keeps exists() from seeing an earlier row's file.
    const std::filesystem::path file = dir / ("key." + std::to_string(n++) + ".txt");
    const auto request = client.get(r.url, file);
    EXPECT_FALSE(request->is_done()) << "answered at the next poll, as a transfer would be";
    client.poll();
    ASSERT_TRUE(request->is_done());
    EXPECT_EQ(request->response_code(), r.code);
    EXPECT_EQ(request->succeeded(), r.error_part.empty());
    EXPECT_NE(request->error().find(r.error_part), std::string::npos) << request->error();
    EXPECT_EQ(std::filesystem::exists(file), r.error_part.empty());
    if (r.error_part.empty()) {
      // The source has no visible attribute, so finding it shows the answer is not a plain copy of
      // region_xml.
      EXPECT_NE(test::read_text(file).find("<node id=\"1\" visible=\"true\""), std::string::npos);
      EXPECT_EQ(request->bytes_received(), std::filesystem::file_size(file));
    }
  }
  // Nothing but the answered files is left behind.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) files += entry.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 2);
}

TEST(region_http_client, a_cancelled_request_leaves_no_file) {
  test::scratch_dir dir("region");
  region_http_client client(std::make_shared<const osm_region>(osm_region::read_bytes(region_xml, "xml")), "town.osm");
  const auto request = client.get("https://maps.test/api/0.6/map?bbox=7.445,43.745,7.455,43.755", dir / "key.txt");
  // The same URL succeeds in the table above, so the missing file is down to the cancel.
  request->cancel();
  client.poll();
  EXPECT_TRUE(request->is_done());
  EXPECT_FALSE(request->succeeded());
  EXPECT_FALSE(std::filesystem::exists(dir / "key.txt"));
}

}  // namespace
}  // namespace vantorel::platform
