#include "platform/location/gpsd_location.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/platform/child_process.hpp"
#include "tests/platform/location/nmea_sentence.hpp"
#include "tests/support/paths.hpp"

namespace vantorel::platform {
namespace {

// Polls until the status is no longer `from` or about ten seconds have passed.
engine::location_status poll_while(gpsd_location& gps, engine::location_status from) {
  for (int i = 0; i < 500 && gps.status() == from; ++i) {
    usleep(20000);
    gps.poll(0.0);
  }
  return gps.status();
}

TEST(gpsd_location, follows_a_replayed_nmea_log_from_no_fix_to_a_3d_fix) {
  test::scratch_dir dir("gpsd");
  {
    // Two seconds without a fix, then a 3D fix at 52.52 N 13.405 E, 34 m above sea level.
    std::ofstream log(dir / "walk.nmea", std::ios::binary);
    for (int s = 0; s < 2; ++s) {
      const std::string t = "12000" + std::to_string(s) + ".00";
      log << test::nmea_sentence("GPRMC," + t + ",V,,,,,,,010524,,,N") << test::nmea_sentence("GPGGA," + t + ",,,,,0,00,,,M,,M,,");
    }
    for (int s = 2; s < 10; ++s) {
      const std::string t = "12000" + std::to_string(s) + ".00";
      log << test::nmea_sentence("GPRMC," + t + ",A,5231.2000,N,01324.3000,E,0.0,0.0,010524,,,A")
          << test::nmea_sentence("GPGGA," + t + ",5231.2000,N,01324.3000,E,1,08,0.9,34.0,M,40.0,M,,");
    }
  }
  // gpsfake starts gpsd, which Debian keeps in /usr/sbin; a runner's PATH may leave it out.
  const char* path = std::getenv("PATH");
  setenv("PATH", (std::string(path ? path : "/usr/bin:/bin") + ":/usr/sbin:/sbin").c_str(), 1);
  const int port = test::free_loopback_port();
  test::child_process gpsfake({"gpsfake", "-q", "-c", "0.05", "-P", std::to_string(port), (dir / "walk.nmea").string()},
                              (dir / "gpsfake.log").string());

  gpsd_location gps("127.0.0.1", std::to_string(port));
  // gpsfake needs a moment before its daemon listens; until then a start fails.
  for (int i = 0; i < 100; ++i) {
    gps.start();
    if (gps.status() != engine::location_status::failed) break;
    usleep(50000);
  }
  ASSERT_EQ(gps.status(), engine::location_status::initializing) << gps.failure();
  ASSERT_EQ(poll_while(gps, engine::location_status::initializing), engine::location_status::running)
      << test::read_text(dir / "gpsfake.log");
  // The first report may come without a time (stamped with the wall clock); the log's own follow.
  // A report may carry the position before the altitude of the same second: wait for the whole fix.
  const auto whole = [&gps] {
    const engine::location_fix f = gps.last_data();
    return std::abs(f.timestamp - 1714564805.0) <= 10.0 && f.altitude != 0.0f;
  };
  for (int i = 0; i < 500 && !whole(); ++i) {
    usleep(20000);
    gps.poll(0.0);
  }
  const engine::location_fix fix = gps.last_data();
  EXPECT_FLOAT_EQ(fix.latitude, 52.52f);
  EXPECT_FLOAT_EQ(fix.longitude, 13.405f);
  EXPECT_FLOAT_EQ(fix.altitude, 34.0f);
  EXPECT_GT(fix.horizontal_accuracy, 0.0f);
  EXPECT_NEAR(fix.timestamp, 1714564805.0, 10.0);  // 2024-05-01 12:00:0x UTC

  gps.stop();
  EXPECT_EQ(gps.status(), engine::location_status::stopped);
}

TEST(gpsd_location, fails_when_no_daemon_listens) {
  gpsd_location gps("127.0.0.1", std::to_string(test::free_loopback_port()));
  gps.start();
  EXPECT_EQ(gps.status(), engine::location_status::failed);
  EXPECT_NE(gps.failure().find("cannot reach gpsd"), std::string::npos);
  gps.poll(0.0);
  EXPECT_EQ(gps.status(), engine::location_status::failed);
}

}  // namespace
}  // namespace vantorel::platform
