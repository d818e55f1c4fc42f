/*
 * Checks the GPX reader in three layers: the text of a track, the ISO 8601 times inside it, and
 * the location source that replays it. The track tests parse small documents held in strings and
 * compare points, duration and interpolated positions, then feed in damaged ones and expect an
 * exception. The replay test hands a parsed track to an engine runtime and steps the frame clock
 * by fixed amounts, so the expected position follows from the time passed and no real waiting is
 * needed. One three-point track serves the parsing, interpolation and replay tests, so a change to
 * its numbers shifts the expected values in all three.
 */
#include "platform/location/gpx_track.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/runtime.hpp"
#include "platform/location/gpx_location.hpp"

namespace vantorel::platform {
namespace {

// The third point sits in a second segment, has no elevation and writes its time with an offset.
// The tests below lean on each of these: segments are joined, the missing elevation reads as 0,
// and the offset is removed before times are compared.
const std::string three_points = R"(<?xml version="1.0"?>
<gpx version="1.1" creator="test" xmlns="http://www.topografix.com/GPX/1/1">
  <trk><trkseg>
    <trkpt lat="52.5200" lon="13.4000"><ele>30</ele><time>2024-05-01T10:00:00Z</time></trkpt>
    <trkpt lat="52.5210" lon="13.4000"><ele>40</ele><time>2024-05-01T10:00:10Z</time></trkpt>
  </trkseg><trkseg>
    <trkpt lat="52.5210" lon="13.4020"><time>2024-05-01T12:00:30+02:00</time></trkpt>
  </trkseg></trk>
</gpx>)";

TEST(gpx_track, reads_points_of_every_segment_with_times_from_the_first) {
  const gpx_track track = gpx_track::parse(three_points);
  ASSERT_EQ(track.points().size(), 3u);
  // Seconds count from the first point's time, not from the epoch: 10:00:10 less 10:00:00 gives
  // 10.
  EXPECT_DOUBLE_EQ(track.points()[1].seconds, 10.0);
  // 12:00:30 at +02:00 is 10:00:30 UTC.
  EXPECT_DOUBLE_EQ(track.points()[2].seconds, 30.0);
  EXPECT_DOUBLE_EQ(track.duration(), 30.0);
  EXPECT_DOUBLE_EQ(track.points()[0].elevation, 30.0);
}

TEST(gpx_track, interpolates_linearly_and_holds_the_ends) {
  const gpx_track track = gpx_track::parse(three_points);
  struct row {
    double seconds, latitude, longitude, elevation;
  };
  // Between two points each value moves in proportion to time. At 2.5 s, a quarter of the way from
  // 0 to 10 s, latitude is 52.5200 + 0.25 * 0.0010 = 52.52025 and elevation 30 + 0.25 * 10 = 32.5.
  // The row at 20 s crosses the gap between the segments, which is interpolated like the rest.
  const row rows[] = {
      {-5.0, 52.5200, 13.4000, 30.0},  // before the track: its first point
      {0.0, 52.5200, 13.4000, 30.0},  {2.5, 52.52025, 13.4000, 32.5}, {10.0, 52.5210, 13.4000, 40.0},
      {20.0, 52.5210, 13.4010, 20.0},  // half-way to a point without elevation (0)
      {30.0, 52.5210, 13.4020, 0.0},  {99.0, 52.5210, 13.4020, 0.0},  // after it: the last
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.seconds);
    const track_point p = track.at(r.seconds);
    EXPECT_NEAR(p.latitude, r.latitude, 1e-9);
    EXPECT_NEAR(p.longitude, r.longitude, 1e-9);
    EXPECT_NEAR(p.elevation, r.elevation, 1e-9);
  }
}

// With no times at all, the point's index stands in for its second. Two points last 1 s, and at
// 0.25 s the latitude is 1 + 0.25 * (3 - 1) = 1.5.
TEST(gpx_track, a_track_without_times_runs_one_point_a_second) {
  const gpx_track track = gpx_track::parse(
      R"(<gpx><trk><trkseg><trkpt lat="1" lon="2"/><trkpt lat="3" lon="2"/></trkseg></trk></gpx>)");
  EXPECT_DOUBLE_EQ(track.duration(), 1.0);
  EXPECT_NEAR(track.at(0.25).latitude, 1.5, 1e-12);
}

TEST(gpx_track, rejects_what_is_not_a_usable_track) {
  // Times are all or nothing: a track where only some points have one is refused, as is one whose
  // times run backwards. A track with no times at all is accepted, as the test above shows.
  const char* bad[] = {
      "<gpx><trk><trkseg></trkseg></trk></gpx>",                                   // no point
      "<gpx><trk><trkseg><trkpt lat='1'/></trkseg></trk></gpx>",                  // no lon
      "<gpx><trk><trkseg><trkpt lat='1x' lon='2'/></trkseg></trk></gpx>",         // not a number
      "<gpx><trk><trkseg><trkpt lat='95' lon='2'/></trkseg></trk></gpx>",         // off the globe
      "<kml><trk><trkseg><trkpt lat='1' lon='2'/></trkseg></trk></kml>",          // not GPX
      "<gpx><trk><trkseg><trkpt lat='1' lon='2'>",                                // not well-formed
      "<gpx><trk><trkseg><trkpt lat='1' lon='2'><time>2024-05-01T10:00:00Z</time></trkpt>"
      "<trkpt lat='1' lon='3'/></trkseg></trk></gpx>",                            // mixed times
      "<gpx><trk><trkseg><trkpt lat='1' lon='2'><time>2024-05-01T10:00:09Z</time></trkpt>"
      "<trkpt lat='1' lon='3'><time>2024-05-01T10:00:00Z</time></trkpt></trkseg></trk></gpx>",  // backwards
      "<gpx><trk><trkseg><trkpt lat='1' lon='2'><time>yesterday</time></trkpt></trkseg></trk></gpx>",
      "<gpx><trk><trkseg><trkpt lat='nan' lon='nan'/></trkseg></trk></gpx>",                    // not a place
      "<gpx><trk><trkseg><trkpt lat='1e1' lon='2'/></trkseg></trk></gpx>",                      // an exponent
      "<gpx><trk><trkseg><trkpt lat='1' lon='2'><ele>inf</ele></trkpt></trkseg></trk></gpx>",   // endless height
      "<gpx><trk><trkseg><trkpt lat='1' lon='2'><time>2024-01-01T00:00:00Z</time></trkpt>"
      "<trkpt lat='1' lon='3'><time>2024-01-01T00:00:nanZ</time></trkpt></trkseg></trk></gpx>",  // nan seconds
  };
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    // Any exception type passes here; the wording of the messages is checked in the next test.
    EXPECT_ANY_THROW(gpx_track::parse(text));
  }
}

TEST(gpx_track, names_a_bad_number_and_its_line) {
  struct row {
    std::string points, message;
  };
  const row rows[] = {
      {"\n<trkpt lat=\"1e999\" lon=\"2\"/>",
       "GPX line 2: lat must be a decimal number such as -33.865 from -90 to 90, not \"1e999\""},
      {"<trkpt lat=\"1\" lon=\"181\"/>", "GPX line 1: lon must be a decimal number such as -33.865 from -180 to 180, not \"181\""},
      {"<trkpt lat=\"1\" lon=\"2\">\n\n<ele>abc</ele></trkpt>", "GPX line 3: ele must be a decimal number"},
      {"<trkpt lat=\"1\" lon=\"2\">\n<time>2024-01-01T00:00:nanZ</time></trkpt>",
       "GPX line 2: time \"2024-01-01T00:00:nanZ\" is not an ISO 8601 time"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.points);
    try {
      gpx_track::parse("<gpx><trk><trkseg>" + r.points + "</trkseg></trk></gpx>");
      // Reached only when parse accepted the text. It records a failure without throwing, so the
      // remaining rows still run.
      ADD_FAILURE() << "read";
    } catch (const std::exception& e) {
      // rfind with position 0 matches only at the start of the string, which makes this a prefix
      // test. That is why the ele row can stop at "a decimal number" and leave out the rest of the
      // message.
      EXPECT_EQ(std::string(e.what()).rfind(r.message, 0), 0u) << e.what();
    }
  }
}

TEST(parse_iso8601, reads_utc_offsets_and_fractions) {
  EXPECT_DOUBLE_EQ(parse_iso8601("1970-01-01T00:00:00Z"), 0.0);
  EXPECT_DOUBLE_EQ(parse_iso8601("2024-05-01T10:00:00.5Z"), 1714557600.5);
  // The offset is subtracted to reach UTC: 12:00 less two hours is 10:00. The negative offset on
  // the next row is added instead, 09:30 plus 30 minutes, and lands on the same second.
  EXPECT_DOUBLE_EQ(parse_iso8601("2024-05-01T12:00:00+02:00"), 1714557600.0);
  EXPECT_DOUBLE_EQ(parse_iso8601("2024-05-01T09:30:00-00:30"), 1714557600.0);
  // The day is checked against its month, leap year or not, and a time without Z or an offset is
  // refused rather than taken as local.
  EXPECT_ANY_THROW(parse_iso8601("2024-02-30T10:00:00Z"));
  EXPECT_ANY_THROW(parse_iso8601("2024-05-01T10:00:00"));
  // Second 60 is accepted and counts as the first second of the next day, 2017-01-01T00:00:00Z.
  // Second 61 is in the refused list below.
  EXPECT_DOUBLE_EQ(parse_iso8601("2016-12-31T23:59:60Z"), 1483228800.0);  // a leap second
  for (const char* bad : {"2024-05-01T10:00:nanZ", "2024-05-01T10:00:1e1Z", "2024-05-01T10:00:00.Z", " 2024-05-01T10:00:00Z",
                          "2024-5-01T10:00:00Z", "2024-05-01T10:00:00+2:00", "2024-05-01T10:00:00+02:00x",
                          "2024-05-01T24:00:00Z", "2024-05-01T10:00:61Z", "2024-05-01"}) {
    SCOPED_TRACE(bad);
    EXPECT_ANY_THROW(parse_iso8601(bad));
  }
}

TEST(gpx_location, replays_the_track_on_the_frame_clock_from_its_first_start) {
  engine::runtime rt;
  // The runtime takes ownership of the source, so this reference is good only while rt lives.
  auto& source = rt.set_location(std::make_unique<gpx_location>(gpx_track::parse(three_points)));
  rt.run_frames(4, 0.5f);  // not started yet: the first point, whatever the clock says
  EXPECT_FLOAT_EQ(source.last_data().latitude, 52.52f);
  source.start();
  EXPECT_EQ(source.status(), engine::location_status::running);
  rt.run_frames(10, 0.5f);  // 5 s into the track
  EXPECT_NEAR(source.last_data().latitude, 52.5205, 1e-5);
  EXPECT_NEAR(source.last_data().altitude, 35.0, 1e-4);
  // A map reset stops and starts the service: the walk goes on where it was.
  source.stop();
  // The track's clock keeps running while the source is stopped. These 5 s bring it to 10 s, the
  // second point; a clock that paused would still give 52.5205 after the restart.
  rt.run_frames(10, 0.5f);
  source.start();
  // A step of zero length runs a frame without adding time, so the position is still the one for
  // 10 s.
  rt.step(0.0f);
  EXPECT_NEAR(source.last_data().latitude, 52.5210, 1e-5);
  EXPECT_NEAR(source.last_data().longitude, 13.4000, 1e-5);
}

}  // namespace
}  // namespace vantorel::platform
