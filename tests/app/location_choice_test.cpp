/*
 * Checks how a location text is parsed into a choice and how that choice becomes a working source.
 * Tables of texts cover the accepted forms field by field, then the refused ones by exception type
 * and by message. The last test hands parsed choices to make_location and recognises each result
 * by its dynamic type.
 */
#include "app/location_choice.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/location/fixed_location.hpp"
#include "platform/location/gpsd_location.hpp"
#include "platform/location/gpx_location.hpp"
#include "platform/location/key_walking_location.hpp"
#include "tests/support/paths.hpp"

namespace vantorel::app {
namespace {

using source = location_choice::source;

TEST(location_choice, reads_every_form) {
  // One text with every field expected from it; what a form leaves out keeps its default, such as
  // localhost and 2947.
  struct row {
    std::string text;
    source kind;
    std::optional<double> latitude, longitude;
    std::string file, host, port;
  };
  const row rows[] = {
      {"keys", source::keys, {}, {}, "", "localhost", "2947"},
      {"keys:52.52,13.405", source::keys, 52.52, 13.405, "", "localhost", "2947"},
      {"fixed:-33.8688,151.2093", source::fixed, -33.8688, 151.2093, "", "localhost", "2947"},
      {"gpx:walk.gpx", source::gpx, {}, {}, "walk.gpx", "localhost", "2947"},
      {"gpx:C:/tracks/a.gpx", source::gpx, {}, {}, "C:/tracks/a.gpx", "localhost", "2947"},
      {"gpsd", source::gpsd, {}, {}, "", "localhost", "2947"},
      {"gpsd:pi.local", source::gpsd, {}, {}, "", "pi.local", "2947"},
      {"gpsd:127.0.0.1:29470", source::gpsd, {}, {}, "", "127.0.0.1", "29470"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.text);
    const location_choice c = location_choice::parse(r.text);
    EXPECT_EQ(c.kind, r.kind);
    EXPECT_EQ(c.latitude, r.latitude);
    EXPECT_EQ(c.longitude, r.longitude);
    EXPECT_EQ(c.file, r.file);
    EXPECT_EQ(c.host, r.host);
    EXPECT_EQ(c.port, r.port);
  }
}

TEST(location_choice, rejects_malformed_forms) {
  // Latitude stops at 90, longitude at 180 and a port at 65535, with 0 refused. The twenty-digit
  // port overflows an integer and must still end in invalid_argument, not out_of_range.
  for (const char* text : {"", "fixed", "fixed:52.5", "fixed:91,0", "fixed:0,181", "fixed:a,b", "fixed:1,2,3",
                           "keys:", "gpx:", "gpsd:", "gpsd::2947", "gpsd:host:port", "gpsd:host:70000", "walk",
                           "gpsd:host:", "gpsd:host:0", "gpsd:host:99999999999999999999"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(location_choice::parse(text), std::invalid_argument);
  }
}

TEST(location_choice, takes_one_number_form_and_says_which) {
  // The C library's strtod would take several of these, such as 0x1p3 as 8 and 1e1 as 10, so its
  // success alone is not enough to accept a number.
  for (const char* text : {"fixed: 10.78, 106.69", "fixed:10.78 ,106.69", "fixed:0x1p3,0", "fixed:1e1,0", "fixed:+1,0",
                           "fixed:inf,0", "fixed:nan,0", "fixed:.5,0", "fixed:1.,0", "fixed:1,--2", "keys:1,2e0",
                           "fixed:10,5,", "fixed:-,0"}) {
    SCOPED_TRACE(text);
    // Caught by hand because the message matters here, not just the type.
    try {
      location_choice::parse(text);
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find("must be a decimal number such as -33.865 from"), std::string::npos) << e.what();
    }
  }
  const location_choice c = location_choice::parse("fixed:-0.5,7");
  EXPECT_EQ(c.latitude, -0.5);
  EXPECT_EQ(c.longitude, 7.0);
}

TEST(location_choice, makes_the_source_it_names) {
  test::scratch_dir dir("location");
  {
    // The temporary stream closes at the end of the statement, so the track is on disk before it
    // is read.
    std::ofstream(dir / "t.gpx") << "<gpx><trk><trkseg><trkpt lat='1.5' lon='2.5'/></trkseg></trk></gpx>";
  }
  // The two numbers are the position to start from when the text gives none.
  const location_source keys = make_location(location_choice::parse("keys"), 10.78, 106.69);
  ASSERT_NE(keys.walker, nullptr);
  // The walker is the same object the service holds, so it must not be used after the service is
  // gone.
  EXPECT_EQ(keys.walker, keys.service.get());
  EXPECT_DOUBLE_EQ(keys.walker->latitude(), 10.78);  // the map's middle

  const location_source fixed = make_location(location_choice::parse("fixed:1,2"), 10.78, 106.69);
  EXPECT_EQ(fixed.walker, nullptr);
  ASSERT_NE(dynamic_cast<platform::fixed_location*>(fixed.service.get()), nullptr);
  // A position is there straight after construction, with no waiting.
  EXPECT_FLOAT_EQ(fixed.service->last_data().latitude, 1.0f);

  const location_source gpx = make_location(location_choice::parse("gpx:" + (dir / "t.gpx").string()), 0, 0);
  ASSERT_NE(dynamic_cast<platform::gpx_location*>(gpx.service.get()), nullptr);
  EXPECT_FLOAT_EQ(gpx.service->last_data().longitude, 2.5f);
  EXPECT_ANY_THROW(make_location(location_choice::parse("gpx:" + (dir / "none.gpx").string()), 0, 0));

  // No daemon is started here, so only the type is checked.
  const location_source gpsd = make_location(location_choice::parse("gpsd"), 0, 0);
  EXPECT_NE(dynamic_cast<platform::gpsd_location*>(gpsd.service.get()), nullptr);
}

}  // namespace
}  // namespace vantorel::app
