// The --location option parser on any text: a choice whose position is finite and on the globe and
// whose gpsd port is a port, or std::invalid_argument with a message, never another failure.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "app/location_choice.hpp"
#include "fuzz/fuzz_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using vantorel::app::location_choice;
  location_choice choice;
  try {
    choice = location_choice::parse(std::string(reinterpret_cast<const char*>(data), size));
  } catch (const std::invalid_argument& e) {
    FUZZ_CHECK(std::string(e.what()).size() > 0);
    return 0;
  }
  FUZZ_CHECK(choice.latitude.has_value() == choice.longitude.has_value());
  if (choice.latitude) {
    FUZZ_CHECK(*choice.latitude >= -90.0 && *choice.latitude <= 90.0);
    FUZZ_CHECK(*choice.longitude >= -180.0 && *choice.longitude <= 180.0);
  }
  if (choice.kind == location_choice::source::gpsd) {
    FUZZ_CHECK(!choice.host.empty());
    const int port = std::stoi(choice.port);
    FUZZ_CHECK(port >= 1 && port <= 65535);
  }
  if (choice.kind == location_choice::source::gpx) FUZZ_CHECK(!choice.file.empty());
  return 0;
}
