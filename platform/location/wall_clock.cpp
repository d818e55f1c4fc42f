/*
 * Converts the system clock's time since its epoch to fractional seconds.
 */
#include "platform/location/wall_clock.hpp"

#include <chrono>

namespace vantorel::platform {

double wall_clock_seconds() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace vantorel::platform
