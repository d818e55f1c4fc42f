// Seconds since 1970-01-01 UTC, for the time stamps of location fixes.
#pragma once

namespace vantorel::platform {

double wall_clock_seconds();

}  // namespace vantorel::platform
