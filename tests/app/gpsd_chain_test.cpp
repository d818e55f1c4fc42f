// The whole chain with a real GPS daemon: gpsfake replays an NMEA log through gpsd, the program
// (headless, offline on the bundled region) takes the fix in the location start-up, fetches the box
// around it from the region and the world lays the map. Skipped where gpsd is not installed.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/map/map_file_name.hpp"
#include "tests/app/program_run.hpp"
#include "tests/platform/location/nmea_sentence.hpp"

namespace vantorel::app {
namespace {

namespace fs = std::filesystem;

// Whether a program of that name is on the PATH.
bool installed(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// Whether something accepts TCP connections on the loopback port.
bool listening(int port) {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  const bool connected = connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(s);
  return connected;
}

TEST(gpsd_chain, a_fix_from_gpsd_brings_the_box_around_it_from_the_offline_region_into_the_world) {
  // gpsfake starts gpsd, which Debian keeps in /usr/sbin; a runner's PATH may leave it out.
  const char* path = std::getenv("PATH");
  setenv("PATH", (std::string(path ? path : "/usr/bin:/bin") + ":/usr/sbin:/sbin").c_str(), 1);
  if (!installed("gpsfake") || !installed("gpsd")) GTEST_SKIP() << "gpsd and gpsfake are not installed";

  test::scratch_dir dir("gpsd_chain");
  test::save_returning_player(dir / "data");
  {
    // A 3D fix in Monaco, 43.7384 N 7.4246 E, once a second (gpsfake plays the log again and again).
    std::ofstream log(dir / "monaco.nmea", std::ios::binary);
    for (int s = 0; s < 10; ++s) {
      const std::string t = "12000" + std::to_string(s) + ".00";
      log << test::nmea_sentence("GPRMC," + t + ",A,4344.3040,N,00725.4760,E,0.0,0.0,010524,,,A")
          << test::nmea_sentence("GPGGA," + t + ",4344.3040,N,00725.4760,E,1,08,0.9,40.0,M,48.0,M,,");
    }
  }
  const int port = test::free_loopback_port();
  test::child_process gpsfake({"gpsfake", "-q", "-c", "0.1", "-P", std::to_string(port), (dir / "monaco.nmea").string()},
                              (dir / "gpsfake.log").string());
  for (int i = 0; i < 500 && !listening(port); ++i) usleep(20000);
  ASSERT_TRUE(listening(port)) << test::read_text(dir / "gpsfake.log");

  std::string output;
  ASSERT_EQ(test::play_headless(dir, "wait log \"Built Roads.\" within 60\nquit\n",
                                {"--location", "gpsd:127.0.0.1:" + std::to_string(port)}, output),
            0)
      << output << test::read_text(dir / "gpsfake.log");
  EXPECT_NE(output.find("Playing offline on monaco-2016-extract.osm.pbf"), std::string::npos) << output;
  EXPECT_EQ(output.find("Error Code: 1001"), std::string::npos) << output;
  EXPECT_TRUE(fs::exists(dir / "data" / game::map_file_name(43.7384f, 7.4246f))) << output;
}

}  // namespace
}  // namespace vantorel::app
